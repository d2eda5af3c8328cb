#pragma once
// The dialog of the menu's "Shortcut…" and "Live mode shortcut…": a global shortcut, as a key
// combination, or none.

#include "KeptOptions.h"

#include <QString>

class QWidget;

// The shortcut chosen ("Ctrl+Alt+B", or "none" for no shortcut), or empty when the dialog was
// cancelled. A combination the global shortcut cannot take is refused in the dialog, with the
// reason; so is the key the other shortcut has (otherKey, the shortcut of other).
QString askForShortcut(QWidget* parent, const QString& current, const QString& otherKey = {},
                       ShortcutOf other = ShortcutOf::Live);
