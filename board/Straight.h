#pragma once
// Shift held while a figure is drawn: a line (or arrow) turns to the nearest multiple of 15°
// around its press point, keeping its length; a rectangle becomes a square and an ellipse a
// circle, as large as the longer side of the box dragged, towards the pointer's quadrant.

#include "Tools.h"

#include <QPoint>

QPoint straightened(StrokeKind kind, QPoint from, QPoint to);
