#include "WaylandWindowSystem.h"

#include "SwayFocus.h"
#include "X11Keyboard.h"

#include <QByteArray>
#include <cstdio>

WaylandWindowSystem::WaylandWindowSystem(QObject* parent) : X11WindowSystem(parent) {}

bool WaylandWindowSystem::offersKeyGrabs() {
    return false;
}

WindowSystem::KeyGrab WaylandWindowSystem::grabKey(Shortcut which, QKeyCombination) {
    releaseKey(which);
    return {KeyGrab::Outcome::NotOffered, {}};
}

// sway is asked first, while the program's window is as it was: sway configures the window it
// takes the keyboard from at the size it knows, and would undo the window's own change of size
// that came before (a full-screen window leaving full screen would stay that large).
void WaylandWindowSystem::giveKeyboardTo(KeyboardOwner owner) {
    xcb_connection_t* c = connection();
    if (!x11Keyboard::onScreen(c, owner.window)) return; // gone meanwhile
    const QString sway = swayFocus::socketPath();
    static bool told = false;
    if (!sway.isEmpty() && !swayFocus::focusX11Window(sway, owner.window) && !told) {
        told = true;
        std::fprintf(stderr,
                     "tavrel-whiteboard: sway did not give the keyboard back to the window that "
                     "had it (through %s)\n",
                     qPrintable(sway));
    }
    x11Keyboard::giveTo(c, owner.window);
}

bool WaylandWindowSystem::blendsWindows() {
    return true;
}

WindowSystem::InkWindow WaylandWindowSystem::inkWindow() {
    bool gnome = false;
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP"); // "GNOME", "ubuntu:GNOME" ...
    for (const QByteArray& d : desktops.split(':'))
        if (d.compare("GNOME", Qt::CaseInsensitive) == 0) gnome = true;
    return {.bypassWindowManager = false, .fullScreen = gnome};
}

void WaylandWindowSystem::activated(QWindow& window) {
    const QString sway = swayFocus::socketPath();
    const auto id = static_cast<std::uint32_t>(window.winId());
    if (!sway.isEmpty() && swayFocus::focusedX11Window(sway) != id)
        swayFocus::focusX11Window(sway, id);
}
