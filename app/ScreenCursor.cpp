/*
 * Keeps one application-wide pointer shape and mirrors it in Qt's stack of override cursors. The
 * state is static, so all callers share it.
 */
#include "ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

TCursor ScreenCursor::current_ = crDefault;
int ScreenCursor::changes_ = 0;

namespace {
Qt::CursorShape shapeOf(TCursor c) {
    switch (c) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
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
    // The stack holds at most one entry of ours: crCross pushes it, crSizeAll then replaces it,
    // and crDefault pops it. Pushing twice would leave a shape behind after the single restore.
    if (cursor == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (previous == crDefault)
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
    else
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(cursor)));
}
