/*
 * Asks for a global shortcut in a modal dialog and returns its portable text, "none" for no
 * shortcut, or an empty string when cancelled. A key press meets OneKeyFilter before the field:
 * Esc and Enter on their own go to the dialog, and a new combination first empties the field.
 * Enter and the OK button both run confirm, which closes the dialog for a key that parses and is
 * not the other shortcut's. Storing and grabbing the result is left to the caller.
 */
#include "ShortcutDialog.h"

#include "GlobalShortcut.h"
#include "ScreenCursor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The field takes one combination: each new one replaces the last (QKeySequenceEdit would
// gather up to four). Esc and Enter on their own are the dialog's (cancel, confirm), never the
// shortcut.
class OneKeyFilter : public QObject {
public:
    OneKeyFilter(QKeySequenceEdit* edit, QDialog* dialog, std::function<void()> confirm)
        : QObject(edit), edit_(edit), dialog_(dialog), confirm_(std::move(confirm)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier; with that masked out it counts as Enter on
        // its own too.
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (held == Qt::NoModifier && key->key() == Qt::Key_Escape) {
            dialog_->reject();
            // True keeps the press from the field, which would otherwise record Esc as the
            // shortcut.
            return true;
        }
        if (held == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            confirm_();
            return true;
        }
        const bool modifierOnly = key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift ||
                                  key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta ||
                                  key->key() == Qt::Key_AltGr;
        // Pressing Ctrl alone must not wipe the shortcut shown, so the field is emptied when the
        // combination's real key arrives. The repeats of a held key do not empty it again.
        if (!modifierOnly && !key->isAutoRepeat()) edit_->clear();
        // The field still gets the press and records it, now as its first combination.
        return false;
    }

private:
    QKeySequenceEdit* edit_;
    QDialog* dialog_;
    std::function<void()> confirm_;
};
} // namespace

QString askForShortcut(QWidget* parent, const QString& current, const QString& otherKey,
                       ShortcutOf other) {
    const ScreenCursor::Suspended ownPointers;
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("OptionsMenu", "Shortcut"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QCoreApplication::translate("OptionsMenu",
                                    "The global shortcut that starts or ends whiteboard mode "
                                    "(press the keys; Enter keeps them, Esc cancels):"),
        &dialog));
    // "none" is shown as an empty field. PortableText is the stored form, the same in each
    // language.
    auto* edit = new QKeySequenceEdit(
        QKeySequence::fromString(current == QLatin1String("none") ? QString() : current,
                                 QKeySequence::PortableText),
        &dialog);
    layout->addWidget(edit);
    auto* why = new QLabel(&dialog);
    why->setObjectName(QStringLiteral("why"));
    why->setWordWrap(true);
    layout->addWidget(why);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // A button with ResetRole does not close the dialog itself; its handler below sets the answer
    // and accepts.
    QPushButton* none = buttons->addButton(
        QCoreApplication::translate("OptionsMenu", "No shortcut"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    QString chosen;
    // Captures this function's locals by reference, which holds because the dialog runs and ends
    // inside it.
    auto confirm = [&] {
        const QKeySequence seq = edit->keySequence();
        const QString name =
            seq.isEmpty() ? QString() : QKeySequence(seq[0]).toString(QKeySequence::PortableText);
        QString reason;
        // A failed parse leaves its own reason; after a good one reason is what
        // checkShortcutsApart says. Empty therefore means that the key can be taken.
        if (GlobalShortcut::parse(name, &reason))
            reason = checkShortcutsApart(name, otherKey, other);
        if (!reason.isEmpty()) {
            why->setText(
                QCoreApplication::translate("OptionsMenu", "%1 cannot be the shortcut: %2.")
                    .arg(name.isEmpty() ? QCoreApplication::translate("OptionsMenu", "No key")
                                        : name,
                         reason));
            // The dialog stays open with the reason shown, so another key can be tried.
            return;
        }
        chosen = name;
        dialog.accept();
    };
    edit->installEventFilter(new OneKeyFilter(edit, &dialog, confirm));
    // The complaint is about the key it was raised for, so it goes as soon as the field changes.
    QObject::connect(edit, &QKeySequenceEdit::keySequenceChanged, why, [why] { why->clear(); });
    QObject::connect(none, &QPushButton::clicked, &dialog, [&] {
        chosen = QStringLiteral("none");
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK is tied to confirm and not to accept, so it cannot pass by the checks.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, confirm);
    if (dialog.exec() != QDialog::Accepted) return {};
    return chosen;
}
