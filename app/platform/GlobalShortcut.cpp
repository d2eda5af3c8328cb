#include "GlobalShortcut.h"

#include "BoardKeys.h"

#include "ScreenGeometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X keysym of a key the shortcut may use, or 0.
quint32 keysymOf(Qt::Key key) {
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
    for (int i = 0; i < count; ++i)
        if (perCode > 0 && syms[static_cast<std::ptrdiff_t>(i) * perCode] == keysym)
            return static_cast<quint8>(setup->min_keycode + i);
    return 0;
}

} // namespace

// Keys that programs everywhere use for their own commands: taken by a global shortcut, they
// would freeze the screen in every program instead (Ctrl+A selecting all, say).
bool GlobalShortcut::everyProgramUses(QKeyCombination key) {
    const Qt::KeyboardModifiers m = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const int k = key.key();
    if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Select all, copy, paste, cut, undo, redo, save, print, find, new, open, close, quit,
        // new tab (and with Shift: redo, reopen, a terminal's copy and paste).
        static constexpr int letters[] = {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z,
                                          Qt::Key_Y, Qt::Key_S, Qt::Key_P, Qt::Key_F, Qt::Key_N,
                                          Qt::Key_O, Qt::Key_W, Qt::Key_Q, Qt::Key_T};
        for (int l : letters)
            if (k == l) return true;
    }
    // Close a window, close a tab.
    return k == Qt::Key_F4 && (m == Qt::AltModifier || m == Qt::ControlModifier);
}

std::optional<QKeyCombination> GlobalShortcut::parse(const QString& name, QString* why) {
    auto fail = [why](const QString& reason) -> std::optional<QKeyCombination> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QKeySequence seq = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown)
        return fail(QCoreApplication::translate("GlobalShortcut",
                                                "not a key name (such as Ctrl+Alt+B or F9)"));
    const QKeyCombination key = seq[0];
    if (keysymOf(key.key()) == 0)
        return fail(QCoreApplication::translate("GlobalShortcut",
                                                "the key must be a letter, a digit or F1-F24"));
    const bool function = key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F24;
    const Qt::KeyboardModifiers held =
        key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!function && held == Qt::NoModifier)
        return fail(QCoreApplication::translate("GlobalShortcut",
                                                "a letter or digit needs Ctrl, Alt or Meta"));
    if (everyProgramUses(key))
        return fail(QCoreApplication::translate(
            "GlobalShortcut", "every program uses it (select all, copy, undo, close …)"));
    // The grab takes the key from every window, the whiteboard's own too.
    if (const char* use = boardKeyHelp(key.key(), key.keyboardModifiers()))
        return fail(QCoreApplication::translate("GlobalShortcut", "whiteboard mode uses it to %1")
                        .arg(QCoreApplication::translate("BoardKeys", use)));
    return key;
}

GlobalShortcut::GlobalShortcut(QObject* parent) : QObject(parent) {}

GlobalShortcut::~GlobalShortcut() {
    ungrab();
}

bool GlobalShortcut::grab(QKeyCombination key) {
    ungrab();
    xcb_connection_t* c = isWaylandSession() ? nullptr : x11Connection();
    if (!c) {
        error_ = QCoreApplication::translate("GlobalShortcut", "no X11 display to grab it on");
        return false;
    }
    keycode_ = keycodeOf(c, keysymOf(key.key()));
    if (keycode_ == 0) {
        error_ = QCoreApplication::translate("GlobalShortcut", "the keyboard has no such key");
        return false;
    }
    modifiers_ = x11Modifiers(key.keyboardModifiers());
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    bool taken = false;
    for (quint16 lock : lockMasks) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            c, 1, root_, modifiers_ | lock, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
            taken = true;
            free(e);
        }
    }
    if (taken) {
        ungrab();
        error_ = QCoreApplication::translate("GlobalShortcut", "another program holds the key");
        return false;
    }
    qApp->installNativeEventFilter(this);
    error_.clear();
    return true;
}

void GlobalShortcut::ungrab() {
    if (keycode_ == 0 || root_ == 0) return;
    if (xcb_connection_t* c = x11Connection()) {
        for (quint16 lock : lockMasks)
            xcb_ungrab_key(c, keycode_, root_, modifiers_ | lock);
        xcb_flush(c);
    }
    if (qApp) qApp->removeNativeEventFilter(this);
    keycode_ = 0;
}

bool GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || keycode_ == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->detail != keycode_ || (key->state & meaningfulMasks) != modifiers_) return false;
    emit activated();
    return true;
}
