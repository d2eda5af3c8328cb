/*
 * Shows one short text over a view, in a label built on first use and then reused; a single-shot
 * timer takes it away by calling show again with an empty text.
 */
#include "Note.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

Note::Note(QWidget& view) : QObject(&view), view_(view) {}

void Note::show(const QString& text, int hideAfterMs) {
    // A countdown left from the previous note would hide this one too early.
    if (timer_) timer_->stop();
    if (hideAfterMs > 0) {
        if (!timer_) {
            timer_ = new QTimer(this);
            timer_->setSingleShot(true);
            connect(timer_, &QTimer::timeout, this, [this] { show({}); });
        }
        timer_->start(hideAfterMs);
    }
    if (text.isEmpty()) {
        if (label_) label_->hide();
        return;
    }
    if (!label_) make();
    label_->setText(text);
    // Sized before the move, which needs the new height: a 50 px label in a 1000 px view lands at
    // y = 934.
    label_->adjustSize();
    // Bottom left, away from the toolbar in the top-right corner.
    label_->move(16, view_.height() - label_->height() - 16);
    label_->show();
    label_->raise();
}

void Note::make() {
    label_ = new QLabel(&view_);
    label_->setObjectName(QStringLiteral("note"));
    // Presses on the note go through to the view beneath.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without this the label would not paint its Window colour.
    label_->setAutoFillBackground(true);
    QPalette pal = label_->palette();
    pal.setColor(QPalette::Window, QColor(32, 32, 32));
    pal.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(pal);
    label_->setMargin(12);
    QFont big = label_->font();
    big.setPixelSize(20); // read from across a room
    label_->setFont(big);
}
