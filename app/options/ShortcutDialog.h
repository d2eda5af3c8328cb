#pragma once
// The dialog of the menu's "Shortcut…": the global shortcut that starts or ends whiteboard
// mode, as a key combination, or none.

#include <QString>

class QWidget;

// The shortcut chosen ("Ctrl+Alt+B", or "none" for no shortcut), or empty when the dialog was
// cancelled. A combination the global shortcut cannot take is refused in the dialog, with the
// reason.
QString askForShortcut(QWidget* parent, const QString& current);
