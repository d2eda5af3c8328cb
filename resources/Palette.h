#pragma once
// The palette picture of the toolbar: 216 x 84 pixels, a grid of 7 rows by 18 columns of
// 12 x 12 cells. Each cell's top pixel row is a grid line (grey 909090 in row 1, black
// below), its right pixel column a black line, and the other 11 x 11 pixels its colour.
// Row 7, columns 15 to 18 are a plain grey area D6D6D6 below the line y = 72.

#include "Color.h"

#include <QImage>

namespace palette {

constexpr int rows = 7;
constexpr int columns = 18;
constexpr int cellSize = 12;
constexpr int width = columns * cellSize; // 216
constexpr int height = rows * cellSize;   // 84

// The colour of cell (row, column), both counted from 1, as RRGGBB.
std::uint32_t cellRgb(int row, int column);

// The palette picture, 24-bit colours in the display's 32-bit format.
QImage picture();

} // namespace palette
