#pragma once
// What the program asks of the desktop's window system beyond Qt: the global shortcuts, the
// keyboard of the program it was started from (noted and given back), live mode's ink window
// (whether it can be blended over the screen, how it is shown, where it takes the pointer) and
// the window's activation. One implementation per window system, chosen once at the start
// (makeWindowSystem): X11 (X11WindowSystem.h), a Wayland desktop through XWayland
// (WaylandWindowSystem.h); the tests use one that records what was asked.

#include <QKeyCombination>
#include <QObject>
#include <QRegion>
#include <QString>
#include <QWindow>
#include <cstdint>
#include <memory>

// The window that had the keyboard: an X11 window's id, 0 when none is known.
struct KeyboardOwner {
    std::uint32_t window = 0;
    bool known() const { return window != 0; }
};

class WindowSystem : public QObject {
    Q_OBJECT
public:
    // The two global shortcuts: whiteboard mode's and live mode's.
    enum class Shortcut { Whiteboard, Live };

    // What came of a key grab: had; refused (why says why, for the user); or not offered on
    // this desktop at all, which the user knows from --help and the README (its own shortcut
    // settings run "tavrel-whiteboard --toggle").
    struct KeyGrab {
        enum class Outcome { Had, Refused, NotOffered };
        Outcome outcome = Outcome::NotOffered;
        QString why;
    };

    // How live mode's ink window is shown: bypassing the window manager (so that no frame of
    // its own takes the pointer where the ink lets it through), and full screen (to cover the
    // monitor where the compositor keeps a managed window below its panel otherwise).
    struct InkWindow {
        bool bypassWindowManager = false;
        bool fullScreen = false;
    };

    using QObject::QObject;

    // ---- The global shortcuts
    // Whether keys can be grabbed here at all; where not, grabKey answers NotOffered.
    virtual bool offersKeyGrabs() = 0;
    // Takes key from every program for which (letting go of the key it had); pressed, it
    // emits shortcutPressed.
    virtual KeyGrab grabKey(Shortcut which, QKeyCombination key) = 0;
    virtual void releaseKey(Shortcut which) = 0;

    // ---- The keyboard of another program
    // The window that has the keyboard now, unless it is (in) ownWindow.
    virtual KeyboardOwner keyboardOwner(WId ownWindow) = 0;
    // Gives the keyboard back to owner, if it is still on the screen.
    virtual void giveKeyboardTo(KeyboardOwner owner) = 0;

    // ---- Live mode's ink window
    // Whether windows with an alpha channel are blended over the screen here.
    virtual bool blendsWindows() = 0;
    virtual InkWindow inkWindow() = 0;
    // The window's input region (where the pointer reaches it), in its own device pixels.
    virtual void setInputRegion(QWindow& window, const QRegion& devicePixels) = 0;

    // ---- Activation
    // Makes the shown window the active one. Answered later: the window system may take its
    // time, or drop the first requests; a later call for the same window takes over.
    virtual void activate(QWindow& window) = 0;

signals:
    void shortcutPressed(WindowSystem::Shortcut which);
};

// The window system the program runs on.
std::unique_ptr<WindowSystem> makeWindowSystem();
