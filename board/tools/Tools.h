#pragma once
// The tools and the four thicknesses as data, in one table: what a tool does on the edit layer
// (which the stroke engine reads, handing the stroke to the tool object of its kind), and how
// it is reached: its key, its button on the toolbar (hint, picture, name) or its entry in the
// right-click menu. The key table, the toolbar and the menu read their rows from here. Nothing
// else decides by tool number.
//
// A new tool is a row here, an entry of the Tool enum, and (for a new kind of stroke) a tool
// object in this folder.

#include "PenMode.h"

#include <Qt>
#include <QtGlobal>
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
    Select,
    StrokeEraser,
};

// The tools with a button on the toolbar (the first rows of the table).
inline constexpr int buttonTools = 10;

// What a press, the moves and the release of a stroke do.
enum class StrokeKind {
    Erase,      // restores the capture in a square above and left of each position
    Freehand,   // a polyline through every position
    Line,       // rubber band, then committed from the press to the last move
    Rectangle,  // the same with a rectangle
    Ellipse,    // the same with an ellipse
    Text,       // the press opens the text box; moves and the release do nothing
    Highlight,  // a broad polyline through every position, mixed so that it never darkens itself
    Pointer,    // nothing on the layer: the window shows a laser dot and its trail
    Mark,       // the press places the page's next number in a filled circle
    Select,     // picks strokes up: a click, a rubber rectangle; drags move and resize them
    EraseWhole, // every stroke the eraser's square touches goes whole
};

// What a stroke is drawn on: each takes its own pen mode (the table below).
enum class Surface { Screen, WhitePage, BlackPage, LiveInk };

// The brush every press sets: clear (outlines, text without background), or solid in the pen
// colour.
enum class PressBrush { Clear, PenColour };

// Where a tool without a button has its entry.
enum class ToolMenu { None, Presenter, Edit };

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

    // How it is reached.
    int key;            // its key in whiteboard and live mode (a Qt::Key),
    bool shift;         // with Shift held
    const char* help;   // what the key does, for --help (translated in context "BoardKeys")
    bool button;        // a button on the toolbar's tool row (the rows' order is the buttons')
    const char* hint;   // the button's hint, as the toolbar shows it
    const char* icon;   // its picture (resources/icons): on its button, or where it is shown
    const char* name;   // the button's object name
    ToolMenu menu;      // or an entry in that submenu,
    const char* entry;  // named so (translated in context "OptionsMenu"),
    const char* detail; // with this tooltip

    TPenMode modeOn(Surface s) const { return modes[static_cast<std::size_t>(s)]; }
};

inline constexpr TPenMode copy = TPenMode::pmCopy, mask = TPenMode::pmMask,
                          merge = TPenMode::pmMerge;

inline constexpr std::array<ToolRow, 15> toolTable = {{
    // clang-format off
    // Rectangles and ellipses filter the frozen screen (pmMask: text under a yellow filled
    // rectangle stays readable); on the blank pages and the live ink they paint in their colour,
    // as on black pmMask would paint nothing. The highlighter filters the screen and the white
    // page (white turns to its colour, black text stays black) and lights the black page up
    // (pmMerge: black turns to its colour, white chalk stays white); over the live ink it
    // filters the ink in its translucent colour (LiveInk.h). Marks are opaque everywhere.
    // tag                   kind                   brush                  screen white black live   filled heads closes
    {Tool::Eraser,          StrokeKind::Erase,     PressBrush::PenColour, {copy, copy, copy,  copy}, false, 0, false,
     Qt::Key_E, false, QT_TRANSLATE_NOOP("BoardKeys", "eraser"),
     true, "橡皮擦", "eraser", "SchwammBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::Pen,             StrokeKind::Freehand,  PressBrush::PenColour, {copy, copy, copy,  copy}, false, 0, true,
     Qt::Key_P, false, QT_TRANSLATE_NOOP("BoardKeys", "pen"),
     true, "笔", "pen", "StiftBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::Line,            StrokeKind::Line,      PressBrush::PenColour, {copy, copy, copy,  copy}, false, 0, true,
     Qt::Key_L, false, QT_TRANSLATE_NOOP("BoardKeys", "line"),
     true, "直线", "line", "LinieBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::Rectangle,       StrokeKind::Rectangle, PressBrush::Clear,     {mask, copy, copy,  copy}, false, 0, true,
     Qt::Key_R, false, QT_TRANSLATE_NOOP("BoardKeys", "rectangle"),
     true, "矩形", "rectangle", "RechteckBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::FilledRectangle, StrokeKind::Rectangle, PressBrush::PenColour, {mask, copy, copy,  copy}, true,  0, true,
     Qt::Key_R, true, QT_TRANSLATE_NOOP("BoardKeys", "filled rectangle"),
     true, "填充矩形", "filled-rectangle", "RechteckGefuelltBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::Ellipse,         StrokeKind::Ellipse,   PressBrush::Clear,     {mask, copy, copy,  copy}, false, 0, true,
     Qt::Key_O, false, QT_TRANSLATE_NOOP("BoardKeys", "ellipse"),
     true, "椭圆", "ellipse", "EllipseBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::FilledEllipse,   StrokeKind::Ellipse,   PressBrush::PenColour, {mask, copy, copy,  copy}, true,  0, true,
     Qt::Key_O, true, QT_TRANSLATE_NOOP("BoardKeys", "filled ellipse"),
     true, "填充椭圆", "filled-ellipse", "EllipseGefuelltBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::Arrow,           StrokeKind::Line,      PressBrush::PenColour, {copy, copy, copy,  copy}, false, 1, true,
     Qt::Key_A, false, QT_TRANSLATE_NOOP("BoardKeys", "arrow"),
     true, "箭头", "arrow", "PfeilBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::DoubleArrow,     StrokeKind::Line,      PressBrush::PenColour, {copy, copy, copy,  copy}, false, 2, true,
     Qt::Key_A, true, QT_TRANSLATE_NOOP("BoardKeys", "double arrow"),
     true, "双向箭头", "double-arrow", "DoppelpfeilBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::Text,            StrokeKind::Text,      PressBrush::Clear,     {copy, copy, copy,  copy}, false, 0, false,
     Qt::Key_T, false, QT_TRANSLATE_NOOP("BoardKeys", "text"),
     true, "文本", "text", "TextBtn", ToolMenu::None, nullptr, nullptr},
    {Tool::Highlighter,     StrokeKind::Highlight, PressBrush::PenColour, {mask, mask, merge, mask}, false, 0, true,
     Qt::Key_H, false, QT_TRANSLATE_NOOP("BoardKeys", "highlighter"),
     false, nullptr, nullptr, nullptr, ToolMenu::Presenter,
     QT_TRANSLATE_NOOP("OptionsMenu", "Highlighter"),
     QT_TRANSLATE_NOOP("OptionsMenu", "A broad translucent marker: what is under it stays readable")},
    {Tool::Laser,           StrokeKind::Pointer,   PressBrush::Clear,     {copy, copy, copy,  copy}, false, 0, true,
     Qt::Key_P, true, QT_TRANSLATE_NOOP("BoardKeys", "laser pointer (leaves nothing)"),
     false, nullptr, nullptr, nullptr, ToolMenu::Presenter,
     QT_TRANSLATE_NOOP("OptionsMenu", "Laser pointer"),
     QT_TRANSLATE_NOOP("OptionsMenu", "A bright dot with a fading trail; it leaves nothing on the page")},
    {Tool::NumberedMark,    StrokeKind::Mark,      PressBrush::PenColour, {copy, copy, copy,  copy}, true,  0, true,
     Qt::Key_N, false, QT_TRANSLATE_NOOP("BoardKeys", "numbered marks 1, 2, 3 …"),
     false, nullptr, nullptr, nullptr, ToolMenu::Presenter,
     QT_TRANSLATE_NOOP("OptionsMenu", "Numbered marks"),
     QT_TRANSLATE_NOOP("OptionsMenu", "Each click places the next number; undo takes the last")},
    // The selection tool and the stroke eraser change the page's strokes, not its pixels: the
    // board draws the page again from them (Replay.h).
    {Tool::Select,          StrokeKind::Select,    PressBrush::Clear,     {copy, copy, copy,  copy}, false, 0, true,
     Qt::Key_V, false, QT_TRANSLATE_NOOP("BoardKeys", "select strokes, then move, resize or change them"),
     false, nullptr, nullptr, nullptr, ToolMenu::Edit,
     QT_TRANSLATE_NOOP("OptionsMenu", "Select"),
     QT_TRANSLATE_NOOP("OptionsMenu", "Pick strokes up to move, resize, recolour, delete or copy them")},
    {Tool::StrokeEraser,    StrokeKind::EraseWhole, PressBrush::PenColour, {copy, copy, copy,  copy}, false, 0, false,
     Qt::Key_E, true, QT_TRANSLATE_NOOP("BoardKeys", "stroke eraser (erases whole strokes)"),
     false, nullptr, nullptr, nullptr, ToolMenu::Edit,
     QT_TRANSLATE_NOOP("OptionsMenu", "Erase strokes"),
     QT_TRANSLATE_NOOP("OptionsMenu", "Every stroke the eraser touches goes whole, as one undo step")},
    // clang-format on
}};

constexpr const ToolRow& toolRow(Tool tool) {
    return toolTable[static_cast<std::size_t>(tool) - 1];
}

// The eraser (its marker) and the laser (its dot) stand in for the pointer over the layers.
constexpr bool hidesPointer(StrokeKind kind) {
    return kind == StrokeKind::Erase || kind == StrokeKind::EraseWhole ||
           kind == StrokeKind::Pointer;
}

// The tools whose square marker follows the pointer.
constexpr bool showsEraserMarker(StrokeKind kind) {
    return kind == StrokeKind::Erase || kind == StrokeKind::EraseWhole;
}

// Strokes that may change the layer, and so are recorded for undo (the text's step is its
// commit; the laser changes nothing).
constexpr bool isRecorded(StrokeKind kind) {
    return kind != StrokeKind::Text && kind != StrokeKind::Pointer && kind != StrokeKind::Select &&
           kind != StrokeKind::EraseWhole;
}

// The tools that change the page's strokes rather than draw one.
constexpr bool editsStrokes(StrokeKind kind) {
    return kind == StrokeKind::Select || kind == StrokeKind::EraseWhole;
}

// The tools whose dot and fading trail the window shows over the picture as the pointer moves.
constexpr bool showsLaserDot(StrokeKind kind) {
    return kind == StrokeKind::Pointer;
}

// The tools whose press opens the text box: a press elsewhere paints what was typed first.
constexpr bool typesText(StrokeKind kind) {
    return kind == StrokeKind::Text;
}

// The tools that pick strokes up: a double click on a text opens it again in the text box.
constexpr bool picksStrokes(StrokeKind kind) {
    return kind == StrokeKind::Select;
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
