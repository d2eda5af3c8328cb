/*
 * Turns a Qt key combination into an X11 key grab on the root window and calls a callback at each
 * matching press. Grabbing first drops the key held before, looks up the keycode, asks the server
 * for the key under each lock state, and only then installs the native event filter that
 * recognises presses. Keycode, modifiers and root window are shared by grabbing, releasing and
 * filtering; a zero keycode means nothing is held.
 */
#include "X11KeyGrab.h"

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// The X keysym of a key the shortcut may use (GlobalShortcut::parse), or 0.
quint32 keysymOf(Qt::Key key) {
    // Lower-case letters, because keycodeOf compares with the unshifted symbol: Key_C gives 'a' +
    // 2, which is 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0xffbe + (key - Qt::Key_F1);
    return 0;
}

// Lock (Caps Lock) and Mod2 (Num Lock) are on or off whatever the user means: the key is
// grabbed with each of them.
constexpr quint16 lockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                 XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint16 meaningfulMasks =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Sets only bits that are in meaningfulMasks, so the filter's comparison can match.
quint16 x11Modifiers(Qt::KeyboardModifiers m) {
    quint16 mask = 0;
    if (m & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (m & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (m & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    if (m & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
    return mask;
}

// The keycode that gives the keysym without Shift, or 0.
quint8 keycodeOf(xcb_connection_t* c, quint32 keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> reply(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<quint8>(count)),
            nullptr),
        &free);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    // The reply holds perCode symbols for each keycode in a row; the first is the unshifted one.
    // With min_keycode 8 and perCode 7, i = 2 reads syms[14] and stands for keycode 10.
    for (int i = 0; i < count; ++i)
        if (perCode > 0 && syms[static_cast<std::ptrdiff_t>(i) * perCode] == keysym)
            return static_cast<quint8>(setup->min_keycode + i);
    return 0;
}

} // namespace

X11KeyGrab::X11KeyGrab(std::function<void()> pressed) : pressed_(std::move(pressed)) {}

X11KeyGrab::~X11KeyGrab() {
    release();
}

bool X11KeyGrab::grab(xcb_connection_t* c, QKeyCombination key, QString* why) {
    release();
    auto fail = [why](const char* reason) {
        if (why) *why = QCoreApplication::translate("GlobalShortcut", reason);
        return false;
    };
    if (!c) return fail(QT_TRANSLATE_NOOP("GlobalShortcut", "no X11 display to grab it on"));
    keycode_ = keycodeOf(c, keysymOf(key.key()));
    if (keycode_ == 0)
        return fail(QT_TRANSLATE_NOOP("GlobalShortcut", "the keyboard has no such key"));
    modifiers_ = x11Modifiers(key.keyboardModifiers());
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    bool taken = false;
    for (quint16 lock : lockMasks) {
        // The checked form lets xcb_request_check wait for the server's verdict, so a refusal is
        // known here and not later as a stray error.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            c, 1, root_, modifiers_ | lock, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
            taken = true;
            free(e);
        }
    }
    if (taken) {
        // Some of the four grabs may have succeeded; this gives them back, so a refusal leaves no
        // partial grab.
        release();
        return fail(QT_TRANSLATE_NOOP("GlobalShortcut", "another program holds the key"));
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void X11KeyGrab::release() {
    if (keycode_ == 0 || root_ == 0) return;
    if (xcb_connection_t* c = x11Connection()) {
        for (quint16 lock : lockMasks)
            xcb_ungrab_key(c, keycode_, root_, modifiers_ | lock);
        // xcb buffers requests; without the flush the key could stay grabbed until something else
        // is sent.
        xcb_flush(c);
    }
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    keycode_ = 0;
}

bool X11KeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || keycode_ == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Lock and button bits are dropped first: Ctrl+Alt with Num Lock arrives as 0x1c, and 0x1c &
    // 0x4d is 0x0c, the stored modifiers.
    if (key->detail != keycode_ || (key->state & meaningfulMasks) != modifiers_) return false;
    if (pressed_) pressed_();
    return true;
}
