/*
 * Finds out from the session whether see-through ink can appear over the running screen and
 * whether it is to be full screen, and sets which part of a window takes the pointer. The
 * functions share no state and ask afresh at each call; the input region is set over the X11
 * connection and is left alone without one.
 */
#include "LiveSurface.h"

#include "ScreenGeometry.h"
#include "X11Connection.h"

#include <QByteArray>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/shape.h>

bool liveInkCanBeShown() {
    xcb_connection_t* c = x11Connection();
    if (!c || isWaylandSession()) return true; // a Wayland compositor blends every window
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const QByteArray d(display);
        const qsizetype dot = d.lastIndexOf('.');
        // A dot counts only after the colon: ":0.1" means screen 1, while ":0" and "my.host:0"
        // mean screen 0.
        if (dot > d.lastIndexOf(':')) screen = d.mid(dot + 1).toInt();
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false; // nobody ever named it
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr),
        &std::free);
    // The name can outlast the compositing manager that used it; only a current owner of the
    // selection shows that one is running.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool liveInkFullScreen() {
    if (!isWaylandSession()) return false;
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP"); // "GNOME", "ubuntu:GNOME" ...
    for (const QByteArray& d : desktops.split(':'))
        if (d.compare("GNOME", Qt::CaseInsensitive) == 0) return true;
    return false;
}

void setInputRegion(const QWindow& window, const QRegion& devicePixels) {
    xcb_connection_t* c = x11Connection();
    // Asking for winId() would create the native window, so a window without one is left as it is.
    if (!c || !window.handle()) return;
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : devicePixels)
        rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                         static_cast<std::uint16_t>(r.width()),
                         static_cast<std::uint16_t>(r.height())});
    // Replaces the earlier region. An empty one sends no rectangles, and the pointer then passes
    // through the whole window.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         static_cast<xcb_window_t>(window.winId()), 0, 0,
                         static_cast<std::uint32_t>(rects.size()), rects.data());
    // Requests wait in xcb's buffer until it is flushed.
    xcb_flush(c);
}
