/*
 * Serves the WindowSystem interface over the X11 connection, which each method fetches when
 * called. Shortcuts go to one of two key grabs, whose callbacks emit shortcutPressed; keyboard
 * questions go to x11Keyboard; blending and input regions are handled here with xcb. A caller
 * notes keyboardOwner first and passes the result to giveKeyboardTo later.
 */
#include "X11WindowSystem.h"

#include "X11Keyboard.h"

#include <QByteArray>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/shape.h>

// The callbacks capture this; the grabs are members, so they are destroyed before the base part
// that emits.
X11WindowSystem::X11WindowSystem(QObject* parent)
    : WindowSystem(parent), whiteboard_([this] { emit shortcutPressed(Shortcut::Whiteboard); }),
      live_([this] { emit shortcutPressed(Shortcut::Live); }) {}

X11WindowSystem::~X11WindowSystem() {
    if (activation_) activation_->cancel(); // it would report to this
}

bool X11WindowSystem::offersKeyGrabs() {
    return true; // without a connection, each grab says why not
}

WindowSystem::KeyGrab X11WindowSystem::grabKey(Shortcut which, QKeyCombination key) {
    QString why;
    if (grabOf(which).grab(connection(), key, &why)) return {KeyGrab::Outcome::Had, {}};
    return {KeyGrab::Outcome::Refused, why};
}

void X11WindowSystem::releaseKey(Shortcut which) {
    grabOf(which).release();
}

KeyboardOwner X11WindowSystem::keyboardOwner(WId ownWindow) {
    return {x11Keyboard::owner(connection(), static_cast<std::uint32_t>(ownWindow))};
}

void X11WindowSystem::giveKeyboardTo(KeyboardOwner owner) {
    xcb_connection_t* c = connection();
    // The window may have closed or been unmapped since it was noted, and X refuses the focus to a
    // window that is not viewable.
    if (x11Keyboard::onScreen(c, owner.window)) x11Keyboard::giveTo(c, owner.window);
}

bool X11WindowSystem::blendsWindows() {
    xcb_connection_t* c = connection();
    if (!c) return true; // not on X11: the platform's own compositor
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const QByteArray d(display);
        const qsizetype dot = d.lastIndexOf('.');
        // Only a dot after the last colon starts a screen number: ":0.1" gives 1, while ":0" and
        // "a.b:0" keep 0.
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
    // The atom outlives the compositor that named it, so only a present owner shows that one runs
    // now.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

WindowSystem::InkWindow X11WindowSystem::inkWindow() {
    return {.bypassWindowManager = true, .fullScreen = false};
}

void X11WindowSystem::setInputRegion(QWindow& window, const QRegion& devicePixels) {
    xcb_connection_t* c = connection();
    // Without this check, winId() below would create the platform window; a region set too early
    // is dropped.
    if (!c || !window.handle()) return;
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : devicePixels)
        rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                         static_cast<std::uint16_t>(r.width()),
                         static_cast<std::uint16_t>(r.height())});
    // SO_SET replaces the previous input shape. An empty region sends no rectangles, and the
    // pointer then goes to what lies beneath.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         static_cast<xcb_window_t>(window.winId()), 0, 0,
                         static_cast<std::uint32_t>(rects.size()), rects.data());
    xcb_flush(c);
}

void X11WindowSystem::activate(QWindow& window) {
    // One request at a time: the older one is cancelled so that it does not report for its window
    // as well.
    if (activation_) activation_->cancel();
    activation_ = ActivationRequest::start(window, [this](QWindow& w) { activated(w); });
}

void X11WindowSystem::activated(QWindow&) {}
