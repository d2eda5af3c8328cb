#pragma once
// The window system in a Wayland session, where the program runs on XWayland (main.cpp chooses
// it): an X server, but the compositor is the window manager, and what differs from X11 is
// here.
// - No global shortcut: a key grab on XWayland's root window sees only the keys pressed while
//   one of XWayland's windows has the keyboard, never those of Wayland's own windows; the
//   desktop's shortcut settings run "tavrel-whiteboard --toggle" instead (--help, the README).
// - The keyboard's owner is known only among XWayland's windows. On sway, which takes a
//   client's _NET_ACTIVE_WINDOW request only as a wish (by its default
//   focus_on_window_activation "urgent" it marks the window urgent), sway's IPC socket is asked
//   to focus it too, and first (SwayFocus.h).
// - The compositor blends every window; the ink window is a managed window (a Wayland
//   compositor gives the keyboard only to windows it manages), full screen on GNOME Shell,
//   which keeps a managed window of the monitor's size below its top bar. Not elsewhere: sway
//   shows nothing beneath a full-screen window (the ink would hide the screen), KWin takes
//   either.
// - Activation is asked for as on X11; sway may not grant it while Qt believes it did: sway is
//   asked what it did, and asked to do it.

#include "X11WindowSystem.h"

class WaylandWindowSystem : public X11WindowSystem {
    Q_OBJECT
public:
    explicit WaylandWindowSystem(QObject* parent = nullptr);

    bool offersKeyGrabs() override;
    KeyGrab grabKey(Shortcut which, QKeyCombination key) override;
    void giveKeyboardTo(KeyboardOwner owner) override;
    bool blendsWindows() override;
    InkWindow inkWindow() override;

protected:
    void activated(QWindow& window) override;
};
