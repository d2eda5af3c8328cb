#pragma once
// What a whiteboard session asks of the window it runs in. The session knows the order of
// things (out of view, the wait, the capture, over the screen, back to rest); the window knows
// how each is done with its widgets.

#include "ModePolicy.h"

#include <QSize>
#include <QString>

class QScreen;

class SessionWindow {
public:
    virtual ~SessionWindow() = default;

    // The mode shown, as its policy says: "开始" or "退出" on the start button, the view's keys
    // on or off and its presenter, the commands the mode allows; no note.
    virtual void showMode(const ModePolicy& mode) = 0;
    // Out of view at once, where the window system has taken it in; its place at rest kept.
    virtual void goOutOfView() = 0;
    // Still out of view: over the monitor, at its size, full screen, the panel in its top-right
    // corner, so that showing it is all that is left.
    virtual void placeOverScreen(QScreen* frozen) = 0;
    // In the wait: the memory it paints the screen-sized picture into, had at its full size
    // (its size in device pixels, empty when it has none), then every page of it touched.
    virtual QSize beginPaintMemory() = 0;
    virtual void finishPaintMemory() = 0;
    // Shown over the screen; painted by the next events it handles, once the picture is in.
    virtual void showOverScreen() = 0;
    // The picture is in: shown active, the keyboard on the view.
    virtual void showFrozen(QScreen* frozen) = 0;
    // Back at its place at rest and shown; waiting: "开始" says that it waits (the desktop
    // asks the user whether the program may take screenshots).
    virtual void showAtRest(bool waiting) = 0;
    // Whiteboard mode is starting from another program (a key, --toggle): the window that has
    // the keyboard now is noted, for showEnded to give it back.
    virtual void rememberKeyboard() = 0;
    // Whiteboard or live mode has ended (an ink window is the toolbar again): the text box gone,
    // the keyboard on "开始", or with keyboardBack given back to the window noted at the start.
    virtual void showEnded(bool keyboardBack) = 0;
    // The note in the bottom-left corner (never in the picture); empty takes it away.
    virtual void showNote(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;

    // ---- Live mode
    // Why live mode cannot be shown here (no compositing manager to blend the ink over the
    // screen), or empty.
    virtual QString liveUnavailable() = 0;
    // Over the monitor as transparent ink, the panel in its top-right corner, taking the
    // pointer and the keyboard.
    virtual void showLive(QScreen* screen) = 0;
    // Passing through: the pointer reaches the windows below everywhere but on the panel, and
    // the keyboard goes back to the window noted by rememberKeyboard; or the ink window takes
    // both again.
    virtual void passThrough(bool passing) = 0;
    // The panel (and whatever else is shown over the ink, not in it) out of the picture for a
    // capture of the screen, or back.
    virtual void hidePanel(bool hidden) = 0;
};
