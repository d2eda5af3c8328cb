#pragma once
// A window system that does nothing but note what it was asked and answer as a test tells it:
// the window's tests see what the window asks of the desktop at each change of its mode.

#include "WindowSystem.h"

#include <QStringList>
#include <functional>

class FakeWindowSystem : public WindowSystem {
    Q_OBJECT
public:
    // What was asked, in order, one line each:
    //   "grab whiteboard Ctrl+Alt+B", "release live", "keyboard owner", "keyboard to 42",
    //   "input region 332,0 468x84", "activate".
    QStringList asked;
    // Told of each line as it is asked (for what the window looks like at that moment).
    std::function<void(const QString&)> log;

    // The answers.
    bool offersGrabs = true;
    QString refusal;         // not empty: every grab is refused for this reason
    KeyboardOwner owner{42}; // the window that has the keyboard
    bool blends = true;      // whether a compositing manager runs
    InkWindow ink;           // how the ink window is shown
    QRegion inputRegion;     // the last one set

    // The user presses a grabbed key.
    void press(Shortcut which) { emit shortcutPressed(which); }
    // The asked lines that start with start.
    QStringList askedFor(const QString& start) const;

    bool offersKeyGrabs() override { return offersGrabs; }
    KeyGrab grabKey(Shortcut which, QKeyCombination key) override;
    void releaseKey(Shortcut which) override;
    KeyboardOwner keyboardOwner(WId ownWindow) override;
    void giveKeyboardTo(KeyboardOwner to) override;
    bool blendsWindows() override { return blends; }
    InkWindow inkWindow() override { return ink; }
    void setInputRegion(QWindow& window, const QRegion& devicePixels) override;
    // Qt's request alone: the offscreen platform grants it at once.
    void activate(QWindow& window) override;

private:
    void note(const QString& line);
};
