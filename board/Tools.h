#pragma once
// The ten tools and the four thicknesses as data: what a tool does on the edit layer, which
// the stroke engine reads. How their buttons look is the window's (ToolLook.h). Nothing else
// decides by tool number.

#include "PenMode.h"

#include <array>

// The tool numbers are the tool buttons' tags, 1 to 10.
enum class Tool : int {
    Eraser = 1,
    Pen,
    Line,
    Rectangle,
    FilledRectangle,
    Ellipse,
    FilledEllipse,
    Arrow,
    DoubleArrow,
    Text,
};

// What a press, the moves and the release of a stroke do.
enum class StrokeKind {
    Erase,     // restores the capture in a square above and left of each position
    Freehand,  // a polyline through every position
    Line,      // rubber band, then committed from the press to the last move
    Rectangle, // the same with a rectangle
    Ellipse,   // the same with an ellipse
    Text,      // the press opens the text box; moves and the release do nothing
};

// The brush every press sets: clear (outlines, text without background), or solid in the pen
// colour.
enum class PressBrush { Clear, PenColour };

struct ToolRow {
    Tool tag;
    StrokeKind kind;
    PressBrush brush;
    // The mode the stroke paints in on the frozen screen (the pen's line, a figure's commit)
    // and on the blank pages; it stays in force after the stroke. A rubber band always paints
    // in pmNotXor.
    TPenMode commitMode;
    TPenMode blankPageMode;
    bool filled;        // figures: the commit fills with the pen colour
    int arrowHeads;     // lines: 0, 1 (at the last move), 2 (there, then at the press)
    bool closesTextBox; // choosing the tool drops the text being typed
};

inline constexpr std::array<ToolRow, 10> toolTable = {{
    // clang-format off
    // Rectangles and ellipses filter the frozen screen (pmMask: text under a yellow filled
    // rectangle stays readable); on the blank pages they paint in their colour, as on black
    // pmMask would paint nothing.
    // tag                   kind                   brush                  commit mode       blank pages       filled heads closes
    {Tool::Eraser,          StrokeKind::Erase,     PressBrush::PenColour, TPenMode::pmCopy, TPenMode::pmCopy, false, 0, false},
    {Tool::Pen,             StrokeKind::Freehand,  PressBrush::PenColour, TPenMode::pmCopy, TPenMode::pmCopy, false, 0, true},
    {Tool::Line,            StrokeKind::Line,      PressBrush::PenColour, TPenMode::pmCopy, TPenMode::pmCopy, false, 0, true},
    {Tool::Rectangle,       StrokeKind::Rectangle, PressBrush::Clear,     TPenMode::pmMask, TPenMode::pmCopy, false, 0, true},
    {Tool::FilledRectangle, StrokeKind::Rectangle, PressBrush::PenColour, TPenMode::pmMask, TPenMode::pmCopy, true,  0, true},
    {Tool::Ellipse,         StrokeKind::Ellipse,   PressBrush::Clear,     TPenMode::pmMask, TPenMode::pmCopy, false, 0, true},
    {Tool::FilledEllipse,   StrokeKind::Ellipse,   PressBrush::PenColour, TPenMode::pmMask, TPenMode::pmCopy, true,  0, true},
    {Tool::Arrow,           StrokeKind::Line,      PressBrush::PenColour, TPenMode::pmCopy, TPenMode::pmCopy, false, 1, true},
    {Tool::DoubleArrow,     StrokeKind::Line,      PressBrush::PenColour, TPenMode::pmCopy, TPenMode::pmCopy, false, 2, true},
    {Tool::Text,            StrokeKind::Text,      PressBrush::Clear,     TPenMode::pmCopy, TPenMode::pmCopy, false, 0, false},
    // clang-format on
}};

constexpr const ToolRow& toolRow(Tool tool) {
    return toolTable[static_cast<std::size_t>(tool) - 1];
}

constexpr bool isFigure(StrokeKind kind) {
    return kind == StrokeKind::Line || kind == StrokeKind::Rectangle || kind == StrokeKind::Ellipse;
}

// Pen width per thickness index 1..4 (there is no entry 0).
inline constexpr std::array<int, 5> PenWidths = {0, 1, 3, 6, 9};

// The eraser square is six pen widths on each side.
constexpr int eraserSizeFor(int penWidth) {
    return 6 * penWidth;
}
