/*
 * Filters the mouse events of the watched widgets through one shared single-shot timer. A lone
 * left press records the widget and the point and starts the timer; moving too far, another button
 * or the release stops it. If it runs out first, fire() sets fired_, and the filter then swallows
 * the next release.
 */
#include "LongPress.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

LongPress::LongPress(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(holdMs);
    connect(timer_, &QTimer::timeout, this, &LongPress::fire);
}

void LongPress::watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool LongPress::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton || m->buttons() != Qt::LeftButton) {
            timer_->stop();
            return false;
        }
        pressed_ = qobject_cast<QWidget*>(watched);
        from_ = m->globalPosition().toPoint();
        fired_ = false;
        timer_->start();
        return false;
    }
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // The distance is across plus down: 5 and 4 pixels make 9, over the slack of 8.
        if (timer_->isActive() && (m->globalPosition().toPoint() - from_).manhattanLength() > slack)
            timer_->stop();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        timer_->stop();
        if (!fired_) return false;
        fired_ = false;
        return true; // the long press's own release: no click
    }
    default:
        return false;
    }
}

void LongPress::fire() {
    fired_ = true;
    // A widget destroyed during the hold leaves pressed_ null; the signal still goes out.
    if (auto* button = qobject_cast<QAbstractButton*>(pressed_.data())) button->setDown(false);
    emit held(from_);
}
