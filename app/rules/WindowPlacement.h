#pragma once
// Where the toolbar window goes, worked out from the screens' rectangles alone (logical
// pixels of the desktop), so that the rules hold whatever the window system does.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The rest place: the window's right edge on the screen's right edge, restTop below its top.
QPoint restPlaceOn(const QRect& screen, QSize window);

// Whether a window of this geometry meets any of the screens.
bool meetsAnyScreen(const QRect& window, const QList<QRect>& screens);

// Where the window may lie, wanted at windowPos, so that its panel (panelInWindow, in window
// coordinates) lies wholly on a screen: held at the edges of the screen nearest to the panel's
// centre. Without screens the wanted place stands.
QPoint keepPanelOnScreen(QPoint windowPos, const QRect& panelInWindow, const QList<QRect>& screens);
