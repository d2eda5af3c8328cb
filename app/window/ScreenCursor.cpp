/*
 * Keeps the wanted shape and mirrors it as at most one entry on Qt's stack of override cursors,
 * which apply pushes, changes or pops depending on which side is crDefault. While a Suspended
 * lives, SetCursor only records the shape, and the last one to go puts the latest shape back.
 */
#include "ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

TCursor ScreenCursor::current_ = crDefault;
int ScreenCursor::changes_ = 0;
int ScreenCursor::suspended_ = 0;

namespace {
Qt::CursorShape shapeOf(TCursor c) {
    switch (c) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    case crDefault:
        break;
    }
    return Qt::ArrowCursor;
}
} // namespace

void ScreenCursor::SetCursor(TCursor cursor) {
    if (cursor == current_) return;
    const TCursor previous = current_;
    current_ = cursor;
    ++changes_;
    if (suspended_ == 0) apply(previous, cursor);
}

void ScreenCursor::apply(TCursor from, TCursor to) {
    if (to == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (from == crDefault)
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(to)));
    else
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(to)));
}

ScreenCursor::Suspended::Suspended() {
    // Only the outermost one lifts the override; under crDefault there is none to pop.
    if (suspended_++ == 0 && current_ != crDefault) apply(current_, crDefault);
}

ScreenCursor::Suspended::~Suspended() {
    if (--suspended_ == 0 && current_ != crDefault) apply(crDefault, current_);
}
