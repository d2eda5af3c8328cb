#include "GlobalShortcut.h"

#include "BoardKeys.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {
// The keys a shortcut may be on: a letter, a digit, F1-F24.
bool isShortcutKey(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
           (key >= Qt::Key_F1 && key <= Qt::Key_F24);
}
} // namespace

// Keys that programs everywhere use for their own commands: taken by a global shortcut, they
// would freeze the screen in every program instead (Ctrl+A selecting all, say).
bool GlobalShortcut::everyProgramUses(QKeyCombination key) {
    // The keypad flag only tells where the key sits, so it must not hide a match.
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
    if (!isShortcutKey(key.key()))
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
