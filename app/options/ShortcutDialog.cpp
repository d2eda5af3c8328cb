#include "ShortcutDialog.h"

#include "GlobalShortcut.h"
#include "ScreenCursor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString askForShortcut(QWidget* parent, const QString& current) {
    const ScreenCursor::Suspended ownPointers;
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("OptionsMenu", "Shortcut"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QCoreApplication::translate(
                       "OptionsMenu", "The global shortcut that starts or ends whiteboard mode:"),
                   &dialog));
    auto* edit = new QKeySequenceEdit(
        QKeySequence::fromString(current == QLatin1String("none") ? QString() : current,
                                 QKeySequence::PortableText),
        &dialog);
    layout->addWidget(edit);
    auto* why = new QLabel(&dialog);
    layout->addWidget(why);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* none = buttons->addButton(
        QCoreApplication::translate("OptionsMenu", "No shortcut"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    QString chosen;
    QObject::connect(none, &QPushButton::clicked, &dialog, [&] {
        chosen = QStringLiteral("none");
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QKeySequence seq = edit->keySequence();
        const QString name =
            seq.isEmpty() ? QString() : QKeySequence(seq[0]).toString(QKeySequence::PortableText);
        QString reason;
        if (!GlobalShortcut::parse(name, &reason)) {
            why->setText(reason);
            return;
        }
        chosen = name;
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    return chosen;
}
