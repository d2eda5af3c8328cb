#pragma once
// The tools and the four thicknesses as data: what a tool does on the edit layer, which the
// stroke engine reads. How their buttons look is the window's (ToolLook.h). Nothing else
// decides by tool number.

#include "PenMode.h"

#include <array>

// The tool numbers 1 to 10 are the tool buttons' tags; the presenter's tools after them have
// keys and menu entries, no buttons.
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
    Highlighter,
    Laser,
    NumberedMark,
};

// The tools with a button on the toolbar.
inline constexpr int buttonTools = 10;

// What a press, the moves and the release of a stroke do.
enum class StrokeKind {
    Erase,     // restores the capture in a square above and left of each position
    Freehand,  // a polyline through every position
    Line,      // rubber band, then committed from the press to the last move
    Rectangle, // the same with a rectangle
    Ellipse,   // the same with an ellipse
    Text,      // the press opens the text box; moves and the release do nothing
    Highlight, // a broad polyline through every position, mixed so that it never darkens itself
    Pointer,   // nothing on the layer: the window shows a laser dot and its trail
    Mark,      // the press places the page's next number in a filled circle
};

// What a stroke is drawn on: each takes its own pen mode (the table below).
enum class Surface { Screen, WhitePage, BlackPage, LiveInk };

// The brush every press sets: clear (outlines, text without background), or solid in the pen
// colour.
enum class PressBrush { Clear, PenColour };

struct ToolRow {
    Tool tag;
    StrokeKind kind;
    PressBrush brush;
    // The mode the stroke paints in on each surface (the pen's line, a figure's commit); it
    // stays in force after the stroke. A rubber band always paints in pmNotXor.
    std::array<TPenMode, 4> modes; // by Surface
    bool filled;                   // figures: the commit fills with the pen colour
    int arrowHeads;                // lines: 0, 1 (at the last move), 2 (there, then at the press)
    bool closesTextBox;            // choosing the tool drops the text being typed

    TPenMode modeOn(Surface s) const { return modes[static_cast<std::size_t>(s)]; }
};

inline constexpr TPenMode copy = TPenMode::pmCopy, mask = TPenMode::pmMask,
                          merge = TPenMode::pmMerge;

inline constexpr std::array<ToolRow, 13> toolTable = {{
    // clang-format off
    // Rectangles and ellipses filter the frozen screen (pmMask: text under a yellow filled
    // rectangle stays readable); on the blank pages and the live ink they paint in their colour,
    // as on black pmMask would paint nothing. The highlighter filters the screen and the white
    // page (white turns to its colour, black text stays black) and lights the black page up
    // (pmMerge: black turns to its colour, white chalk stays white); over the live ink it
    // filters the ink in its translucent colour (LiveInk.h). Marks are opaque everywhere.
    // tag                   kind                   brush                  screen white black live   filled heads closes
    {Tool::Eraser,          StrokeKind::Erase,     PressBrush::PenColour, {copy, copy, copy,  copy}, false, 0, false},
    {Tool::Pen,             StrokeKind::Freehand,  PressBrush::PenColour, {copy, copy, copy,  copy}, false, 0, true},
    {Tool::Line,            StrokeKind::Line,      PressBrush::PenColour, {copy, copy, copy,  copy}, false, 0, true},
    {Tool::Rectangle,       StrokeKind::Rectangle, PressBrush::Clear,     {mask, copy, copy,  copy}, false, 0, true},
    {Tool::FilledRectangle, StrokeKind::Rectangle, PressBrush::PenColour, {mask, copy, copy,  copy}, true,  0, true},
    {Tool::Ellipse,         StrokeKind::Ellipse,   PressBrush::Clear,     {mask, copy, copy,  copy}, false, 0, true},
    {Tool::FilledEllipse,   StrokeKind::Ellipse,   PressBrush::PenColour, {mask, copy, copy,  copy}, true,  0, true},
    {Tool::Arrow,           StrokeKind::Line,      PressBrush::PenColour, {copy, copy, copy,  copy}, false, 1, true},
    {Tool::DoubleArrow,     StrokeKind::Line,      PressBrush::PenColour, {copy, copy, copy,  copy}, false, 2, true},
    {Tool::Text,            StrokeKind::Text,      PressBrush::Clear,     {copy, copy, copy,  copy}, false, 0, false},
    {Tool::Highlighter,     StrokeKind::Highlight, PressBrush::PenColour, {mask, mask, merge, mask}, false, 0, true},
    {Tool::Laser,           StrokeKind::Pointer,   PressBrush::Clear,     {copy, copy, copy,  copy}, false, 0, true},
    {Tool::NumberedMark,    StrokeKind::Mark,      PressBrush::PenColour, {copy, copy, copy,  copy}, true,  0, true},
    // clang-format on
}};

constexpr const ToolRow& toolRow(Tool tool) {
    return toolTable[static_cast<std::size_t>(tool) - 1];
}

// The eraser (its marker) and the laser (its dot) stand in for the pointer over the layers.
constexpr bool hidesPointer(StrokeKind kind) {
    return kind == StrokeKind::Erase || kind == StrokeKind::Pointer;
}

// Strokes that may change the layer, and so are recorded for undo (the text's step is its
// commit; the laser changes nothing).
constexpr bool isRecorded(StrokeKind kind) {
    return kind != StrokeKind::Text && kind != StrokeKind::Pointer;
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

// The highlighter is four pen widths broad, and at least 8 pixels: 8, 12, 24, 36.
constexpr int highlighterWidthFor(int penWidth) {
    return penWidth * 4 > 8 ? penWidth * 4 : 8;
}

// The width of the pen (or the highlighter) of the given width under a tablet pen's pressure
// p, 0 to 1: w(p) = lo + (hi - lo) p^0.7, rounded half up, with lo a quarter of the width (at
// least 1 pixel) and hi twice it. The power below 1 lets a light touch already draw a usable
// line; the widths of successive moves differ little, and each piece of the stroke has round
// ends of its own width, so the pieces join without gaps or blobs.
int pressedWidth(int width, double pressure);

// A numbered mark's circle: 28, 36, 48 and 60 pixels across by the thickness.
constexpr int markDiameterFor(int penWidth) {
    return 24 + 4 * penWidth;
}
