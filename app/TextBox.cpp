#include "TextBox.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>

TTextBox::TTextBox(QWidget* parent) : QLineEdit(parent) {
    setTextMargins(1, 1, 1, 1);
}

void TTextBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TTextBox::endComposition() {
    // The input method of whatever has the keyboard: it may commit its composition there.
    QGuiApplication::inputMethod()->reset();
    // The box's own composition, in case the keyboard was elsewhere.
    QInputMethodEvent none;
    QLineEdit::inputMethodEvent(&none);
}

void TTextBox::clearForNewText() {
    endComposition();
    clear();
}

void TTextBox::tellInputMethodWhereItIs() {
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

void TTextBox::inputMethodEvent(QInputMethodEvent* event) {
    // Input methods may keep their cursor at the start of the composition (fcitx5 does): the
    // box would then keep the composition's start in sight and let its end run out of the
    // box. The cursor goes to the composition's end, where the typing is.
    const QString preedit = event->preeditString();
    if (preedit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QList<QInputMethodEvent::Attribute> attributes;
    for (const QInputMethodEvent::Attribute& a : event->attributes())
        if (a.type != QInputMethodEvent::Cursor) attributes << a;
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor,
                                               static_cast<int>(preedit.size()), 1);
    QInputMethodEvent atEnd(preedit, attributes);
    atEnd.setCommitString(event->commitString(), event->replacementStart(),
                          event->replacementLength());
    QLineEdit::inputMethodEvent(&atEnd);
    event->accept();
}
