#include "TextBox.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTransform>
#include <algorithm>

TTextBox::TTextBox(QWidget* parent) : QLineEdit(parent) {
    setTextMargins(1, 1, 1, 1);
    connect(this, &QLineEdit::textChanged, this, &TTextBox::contentChanged);
}

void TTextBox::fitWidth(int minWidth, int maxWidth) {
    // The text's advance, the margins and border on both sides, and room for the cursor.
    constexpr int besideText = 2 * (1 + 1 + 2) + 2;
    const int wanted = fontMetrics().horizontalAdvance(text() + preedit_) + besideText;
    const int w = std::max(minWidth, std::min(wanted, maxWidth));
    if (w != width()) resize(w, height());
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

// Keys, and the input method's queries, go to the box once it is the focus object of the
// window that has the keyboard. Qt moves the input method's idea of where the box lies only
// when the box receives focus, and right after the window came back from the capture it may
// hold the keyboard while Qt does not count it as active: the box then had the keys without
// a focus event, and the candidates opened where the box had been when it last had one. The
// box's place is therefore given here, as Qt itself gives it on focus.
void TTextBox::tellInputMethodWhereItIs() {
    if (QGuiApplication::focusObject() != this) return;
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    const QPoint inWindow = mapTo(window(), QPoint(0, 0));
    inputMethod->setInputItemTransform(QTransform::fromTranslate(inWindow.x(), inWindow.y()));
    inputMethod->setInputItemRectangle(rect());
    inputMethod->update(Qt::ImQueryAll);
}

void TTextBox::inputMethodEvent(QInputMethodEvent* event) {
    // Input methods may keep their cursor at the start of the composition (fcitx5 does): the
    // box would then keep the composition's start in sight and let its end run out of the
    // box. The cursor goes to the composition's end, where the typing is.
    const QString preedit = event->preeditString();
    if (preedit != preedit_) {
        preedit_ = preedit;
        emit contentChanged();
    }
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

void TTextBox::focusInEvent(QFocusEvent* event) {
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&plain);
}
