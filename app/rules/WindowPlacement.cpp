/*
 * Works out window positions from rectangles alone: the rest place, whether a window is visible,
 * and the shift that brings its panel back onto the nearest screen.
 */
#include "WindowPlacement.h"

#include "FormLayout.h"

#include <algorithm>

QPoint restPlaceOn(const QRect& screen, QSize window) {
    return {screen.x() + screen.width() - window.width(), screen.y() + formLayout::restTop};
}

bool meetsAnyScreen(const QRect& window, const QList<QRect>& screens) {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QRect& s) { return s.intersects(window); });
}

QPoint keepPanelOnScreen(QPoint windowPos, const QRect& panelInWindow,
                         const QList<QRect>& screens) {
    const QRect panel = panelInWindow.translated(windowPos);
    const QRect* nearest = nullptr;
    // Negative means no screen measured yet; on a tie the earlier screen stays.
    qint64 best = -1;
    for (const QRect& g : screens) {
        // How far the panel's centre lies outside the screen (0 when inside), squared.
        const QPoint c = panel.center();
        const qint64 dx = std::max({0, g.left() - c.x(), c.x() - g.right()});
        const qint64 dy = std::max({0, g.top() - c.y(), c.y() - g.bottom()});
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &g;
        }
    }
    if (!nearest) return windowPos;
    const QRect& g = *nearest;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires:
    // a panel wider than the screen is held at its left edge. On a screen from 0 to 1919, a 468
    // wide panel goes no further than 1452.
    const int x =
        std::clamp(panel.x(), g.left(), std::max(g.left(), g.right() + 1 - panel.width()));
    const int y =
        std::clamp(panel.y(), g.top(), std::max(g.top(), g.bottom() + 1 - panel.height()));
    return windowPos + QPoint(x - panel.x(), y - panel.y());
}
