#pragma once
// The options of this run and the menu a right click on the toolbar's bare surface opens to
// change them: the blank pages (their commands' actions), the screen to freeze, the picture
// format and folder, the pictures folder opened, the toolbar kept on top, how each device's ink
// is drawn, the global shortcut (grabbed as the options say) and About. Changes are kept through
// the OptionsKeeper.

#include "KeptOptions.h"
#include "WindowSystem.h"

#include <QObject>
#include <QPoint>
#include <functional>

class Commands;
class QMenu;
class QWidget;

class OptionsMenu : public QObject {
    Q_OBJECT
public:
    // window: the toolbar's window, the menu's and the dialogs' parent.
    OptionsMenu(QWidget& window, Commands& commands);

    // The options of this run; without a keeper, the defaults.
    const KeptOptions& options() const;
    // The options follow keeper from now on; the toolbar stays on top as they say.
    void useOptions(OptionsKeeper* keeper);
    OptionsKeeper* keeper() const { return keeper_; }
    // The global shortcuts (whiteboard mode's and live mode's) are grabbed through the window
    // system from now on, and changed as the options say.
    void useShortcutsOf(WindowSystem* windowSystem);
    // Whiteboard mode's shortcut grabbed again, as the options say now (the old key let go).
    void grabShortcut();

    void fill(QMenu& menu);
    void show(QPoint global);

signals:
    // The menu's entry for live mode.
    void liveRequested();
    // "大按钮" as kept, at the start and whenever it is chosen.
    void bigButtonsChosen(bool on);
    // How the pen and touch, and the mouse, draw: as kept, at the start and at each change.
    void inkChosen(InkOptions penAndTouch, InkOptions mouse);
    // Why the shortcut could not be had, for the toolbar's tooltip; empty when it was.
    void shortcutTrouble(const QString& text);
    // The global shortcut that works now ("Ctrl+Alt+B"), or empty: none, or not had.
    void shortcutInUse(const QString& key);

private:
    void grabLiveShortcut();
    void chooseLiveShortcut();
    void fillPresenterTools(QMenu& menu);
    void fillEditTools(QMenu& menu);
    void fillInk(QMenu& menu);
    void changeOptions(const std::function<void(KeptOptions&)>& change);
    void chooseFolder();
    void openPictureFolder();
    void chooseShortcut();
    void showAbout();

    QWidget& window_;
    Commands& commands_;
    OptionsKeeper* keeper_ = nullptr;
    WindowSystem* windowSystem_ = nullptr; // grabs the shortcuts, once given
};
