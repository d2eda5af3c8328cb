// The panel's pointer events: the move of the window (or, in whiteboard mode, of the panel over
// the picture) by a drag of the bare surface, the pointer shapes over the controls, a press on
// the palette, a click on "字" and the menu of options.

#include "ToolbarPanel.h"

#include "LongPress.h"
#include "ScreenCursor.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <utility>

// ---------------------------------------------------------------------------------------
// The bare surface. Events a child left unhandled come up to the panel too: only presses
// and moves where no child lies count as the surface's (and every event while the panel
// follows the pointer by hand).

void TToolbarPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The right button opens the options menu (contextMenuEvent): a move begun by the window
    // system would take the pointer first, and the menu would never come.
    if (event->button() == Qt::RightButton && !moveByHand_) return;
    if (moveByHand_ || !childAt(event->position().toPoint())) Panel1MouseDown(event);
}

// The second press of a double click is a press.
void TToolbarPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TToolbarPanel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (draggedOverPicture_ && (event->buttons() & Qt::LeftButton)) {
        dragOverPictureTo(event->globalPosition().toPoint());
        return;
    }
    if (!moveByHand_ && childAt(event->position().toPoint())) return;
    if (moveByHand_ && event->buttons())
        emit moveByHandTo(event->globalPosition().toPoint() - moveGrab_);
    Panel1MouseMove();
}

void TToolbarPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    moveByHand_ = false;
    draggedOverPicture_ = false;
}

void TToolbarPanel::setWhiteboardMode(bool on) {
    whiteboardMode_ = on;
    draggedOverPicture_ = false;
}

void TToolbarPanel::dragOverPictureTo(QPoint global) {
    const QWidget* over = parentWidget();
    if (!over) return;
    const QPoint wanted = over->mapFromGlobal(global) - moveGrab_;
    move(std::clamp(wanted.x(), 0, std::max(0, over->width() - width())),
         std::clamp(wanted.y(), 0, std::max(0, over->height() - height())));
}

void TToolbarPanel::Panel1MouseDown(QMouseEvent* event) {
    if (whiteboardMode_) {
        // The window covers the screen: the panel itself moves, over the picture (which it
        // never enters: it is the window's, not the picture's).
        if (event->button() != Qt::LeftButton) return;
        draggedOverPicture_ = true;
        moveGrab_ = event->position().toPoint();
        return;
    }
    QWindow* w = window()->windowHandle();
    if (w && w->startSystemMove()) return;
    // The window system cannot move it: follow the pointer until the button is released.
    moveByHand_ = true;
    moveGrab_ = event->globalPosition().toPoint() - window()->pos();
}

void TToolbarPanel::Panel1MouseMove() {
    ScreenCursor::SetCursor(crSizeAll);
}

void TToolbarPanel::ToolBar1MouseMove() {
    ScreenCursor::SetCursor(crDefault);
}

void TToolbarPanel::imgColorMouseMove() {
    ScreenCursor::SetCursor(crCross);
}

// ---------------------------------------------------------------------------------------
// The controls' pointer events

bool TToolbarPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The second press of a double click is a press.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (watched == imgColor) {
        // The palette's own pixel, at any size: picked at the press of a mouse (or a pen), at
        // the release of a finger's, so that a finger's long press (LongPress.h) can open the
        // menu instead.
        if (press) {
            const auto* m = static_cast<QMouseEvent*>(event);
            const QPointF at = m->position() / factor_;
            palettePressed_ = QPoint(qFloor(at.x()), qFloor(at.y()));
            palettePress_ = m->deviceType() == QInputDevice::DeviceType::TouchScreen;
            if (!palettePress_) emit colourPressed(palettePressed_);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            if (std::exchange(palettePress_, false) && !longPress_->fired())
                emit colourPressed(palettePressed_);
            return true;
        }
        if (type == QEvent::MouseMove) imgColorMouseMove();
        return false;
    }
    if (watched == lbFont) { // no pointer handler: over the label the pointer stays as it was
        if (type == QEvent::ContextMenu) {
            emit menuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (type != QEvent::MouseButtonRelease) return false;
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && lbFont->rect().contains(m->position().toPoint()))
            emit fontLabelClicked();
        return false;
    }
    // What is left: the toolbars, their buttons, "开始", "存" and "关".
    if (type == QEvent::MouseMove) ToolBar1MouseMove();
    if (type == QEvent::ContextMenu) {
        emit menuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}

// Wherever the right button means nothing else: the bare surface, the bars and their buttons,
// "开始", "存", "关" and "字". The palette takes the right button's press as a pick.
void TToolbarPanel::contextMenuEvent(QContextMenuEvent* event) {
    if (childAt(event->pos()) == imgColor) return;
    emit menuRequested(event->globalPos());
}
