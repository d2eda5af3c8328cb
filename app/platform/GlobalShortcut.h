#pragma once
// The global shortcut that starts and ends whiteboard mode whichever window has the keyboard
// (and live mode's): which keys it may be. The window system grabs it (WindowSystem.h): on X11
// a key grab on the root window. Wayland lets no program grab keys; there the desktop's own
// shortcut settings run "tavrel-whiteboard --toggle" instead.

#include <QKeyCombination>
#include <QString>
#include <optional>

class GlobalShortcut {
public:
    // The default: Ctrl+Alt+B (B for 白板).
    static QString defaultKey() { return QStringLiteral("Ctrl+Alt+B"); }

    // The key a name such as "Ctrl+Alt+B" or "F9" stands for, or why it cannot be one: a
    // letter, a digit or F1-F24, with Ctrl, Alt, Shift or Meta; letters and digits need Ctrl,
    // Alt or Meta, so that typing never sets it off; and none that every program uses for its
    // own commands (Ctrl+A, Ctrl+C, Alt+F4 …).
    static std::optional<QKeyCombination> parse(const QString& name, QString* why = nullptr);
    static bool everyProgramUses(QKeyCombination key);
};
