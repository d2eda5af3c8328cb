/*
 * Keeps the toolbar's window reachable and its position stored. Each window move restarts a timer,
 * whose timeout first corrects the position and then stores it. A change in the screens sends a
 * resting window that meets none of them back to its rest place. Nothing is stored until useKept
 * has supplied a keeper.
 */
#include "ToolbarPlace.h"

#include "FormLayout.h"
#include "KeptOptions.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
QList<QRect> screenRects() {
    QList<QRect> rects;
    for (const QScreen* s : QGuiApplication::screens())
        rects << s->geometry();
    return rects;
}
} // namespace

ToolbarPlace::ToolbarPlace(QWidget& window, const QWidget& panel, std::function<bool()> atRest,
                           std::function<bool()> movingByHand)
    : QObject(&window), window_(window), panel_(panel), atRest_(std::move(atRest)),
      movingByHand_(std::move(movingByHand)) {
    moveSettled_ = new QTimer(this);
    moveSettled_->setSingleShot(true);
    // Starting a running timer restarts its countdown, so moves 10 ms apart give one timeout, 150
    // ms after the last.
    moveSettled_->setInterval(moveEndsAfterMs);
    connect(moveSettled_, &QTimer::timeout, this, [this] {
        const QPoint kept = keepPanelOnScreen(window_.pos());
        if (kept != window_.pos()) window_.move(kept);
        remember();
    });
    watchScreens();
}

QPoint ToolbarPlace::restPlace() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Adds the design's margins to the panel's present size, so the result also fits an enlarged
    // panel.
    const QSize size = panel_.size() + (formLayout::restSize - formLayout::Panel1.size());
    return restPlaceOn(s ? s->geometry() : QRect(0, 0, 1920, 1080), size);
}

QPoint ToolbarPlace::keepPanelOnScreen(QPoint windowPos) const {
    // The leading :: is needed: without it the name finds this one-argument member and the call
    // fails to compile.
    return ::keepPanelOnScreen(windowPos, panel_.geometry(), screenRects());
}

void ToolbarPlace::moved() {
    // The check waits for the move's end.
    if (window_.isVisible() && !movingByHand_()) moveSettled_->start();
}

// Screens come and go, and change, while the program runs.
void ToolbarPlace::watchScreens() {
    // Captured by value below, because the screenAdded handler outlives this function.
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &ToolbarPlace::keepOnScreen);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        keepOnScreen();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ToolbarPlace::keepOnScreen);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &ToolbarPlace::keepOnScreen);
}

void ToolbarPlace::keepOnScreen() {
    if (!atRest_()) return; // whiteboard mode keeps the screen it started on
    if (!meetsAnyScreen(window_.geometry(), screenRects())) window_.move(restPlace());
}

void ToolbarPlace::remember() {
    // Outside rest the window's position is the covered screen's corner, which must not replace
    // the toolbar's.
    if (!keeper_ || !atRest_() || !window_.isVisible()) return;
    const QPoint here = window_.pos();
    const std::optional<QPoint> kept = keeper_->current().toolbarPlace;
    // With a place already kept, a return to the rest place is stored too; otherwise the old place
    // would come back next run.
    if ((here == restPlace() && !kept) || kept == here) return;
    keeper_->change([here](KeptOptions& o) { o.toolbarPlace = here; });
}

void ToolbarPlace::useKept(OptionsKeeper* keeper) {
    keeper_ = keeper;
    // Where the user left the toolbar, when that place still lies on a screen.
    if (const auto place = keeper ? keeper->current().toolbarPlace : std::nullopt)
        if (meetsAnyScreen(QRect(*place, window_.size()), screenRects()))
            window_.move(keepPanelOnScreen(*place));
}
