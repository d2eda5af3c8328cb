/*
 * Holds the keys of whiteboard mode in one constant table and reads it in both directions: from a
 * key press to its action, and from an action to the printable name of its key. The key list for
 * the help is built from the same rows, so a new key needs no second entry there. Both lookups
 * scan from the top and stop at the first match, so row order matters where an action has several
 * keys.
 */
#include "BoardKeys.h"

#include "Board.h"

#include <QKeySequence>
#include <array>

namespace {
struct KeyEntry {
    int key;
    Qt::KeyboardModifiers modifiers;
    BoardKeyAction action;
    const char* meaning; // for the help
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// The enum travels as a plain int in the action's argument, as in the page rows; whoever takes the
// action casts it back.
BoardKeyAction tool(Tool t) {
    return {BoardKey::Tool, static_cast<int>(t)};
}

// The declared size has to follow the rows: more than 32 do not compile, fewer leave zeroed
// entries that boardKeyList would still print. A key with its modifiers may stand here once, since
// a second such row would never be reached.
const std::array<KeyEntry, 32> keyTable = {{
    // clang-format off
    {Qt::Key_E, none,  tool(Tool::Eraser),          "eraser"},
    {Qt::Key_P, none,  tool(Tool::Pen),             "pen"},
    {Qt::Key_L, none,  tool(Tool::Line),            "line"},
    {Qt::Key_R, none,  tool(Tool::Rectangle),       "rectangle"},
    {Qt::Key_R, shift, tool(Tool::FilledRectangle), "filled rectangle"},
    {Qt::Key_O, none,  tool(Tool::Ellipse),         "ellipse"},
    {Qt::Key_O, shift, tool(Tool::FilledEllipse),   "filled ellipse"},
    {Qt::Key_A, none,  tool(Tool::Arrow),           "arrow"},
    {Qt::Key_A, shift, tool(Tool::DoubleArrow),     "double arrow"},
    {Qt::Key_T, none,  tool(Tool::Text),            "text"},
    {Qt::Key_1, none,  {BoardKey::Thickness, 1},    "thinnest line"},
    {Qt::Key_2, none,  {BoardKey::Thickness, 2},    "second thickness"},
    {Qt::Key_3, none,  {BoardKey::Thickness, 3},    "third thickness"},
    {Qt::Key_4, none,  {BoardKey::Thickness, 4},    "thickest line"},
    {Qt::Key_5, none,  {BoardKey::Colour, 1},       "red"},
    {Qt::Key_6, none,  {BoardKey::Colour, 2},       "yellow"},
    {Qt::Key_7, none,  {BoardKey::Colour, 3},       "green"},
    {Qt::Key_8, none,  {BoardKey::Colour, 4},       "cyan"},
    {Qt::Key_9, none,  {BoardKey::Colour, 5},       "blue"},
    {Qt::Key_W, none,  {BoardKey::Page, int(Board::Page::White)}, "a white page; again, the frozen screen"},
    {Qt::Key_K, none,  {BoardKey::Page, int(Board::Page::Black)}, "a black page; again, the frozen screen"},
    {Qt::Key_Plus, none, {BoardKey::Zoom, 1},       "zoom in around the pointer"},
    {Qt::Key_Plus, shift, {BoardKey::Zoom, 1},      "zoom in around the pointer"},
    {Qt::Key_Equal, none, {BoardKey::Zoom, 1},      "zoom in around the pointer"},
    {Qt::Key_Minus, none, {BoardKey::Zoom, -1},     "zoom out around the pointer"},
    {Qt::Key_0, none,  {BoardKey::Zoom, 0},         "back to 1x"},
    {Qt::Key_S, ctrl,  {BoardKey::Save},            "save the picture, as \"存\""},
    {Qt::Key_Z, ctrl,  {BoardKey::Undo},            "undo the last stroke"},
    {Qt::Key_Z, ctrl | shift, {BoardKey::Redo},     "redo it"},
    {Qt::Key_Y, ctrl,  {BoardKey::Redo},            "redo it"},
    {Qt::Key_C, ctrl,  {BoardKey::Copy},            "copy the picture to the clipboard"},
    {Qt::Key_Escape, none, {BoardKey::End},         "end whiteboard mode (press twice when the drawing is not saved)"},
    // clang-format on
}};

QString textOf(const KeyEntry& e) {
    return QKeySequence(QKeyCombination(e.modifiers, static_cast<Qt::Key>(e.key)))
        .toString(QKeySequence::PortableText);
}
} // namespace

BoardKeyAction boardKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    // A digit or sign from the number pad arrives with KeypadModifier set; without clearing it,
    // keypad 5 would match no row.
    modifiers &= ~Qt::KeypadModifier;
    for (const KeyEntry& e : keyTable)
        if (e.key == key && e.modifiers == modifiers) return e.action;
    return {};
}

// Redo has two rows and gives Ctrl+Shift+Z, which stands above Ctrl+Y. An action without a row
// gives an empty string.
QString boardKeyText(BoardKeyAction action) {
    for (const KeyEntry& e : keyTable)
        if (e.action == action) return textOf(e);
    return {};
}

QString boardKeyList() {
    QString out;
    // The key is padded on the right to 16 characters, so "Ctrl+Z" gets ten spaces; a longer name
    // is not cut. An action with several keys gets a line for each.
    for (const KeyEntry& e : keyTable)
        out += QStringLiteral("  %1%2\n").arg(textOf(e), -16).arg(QString::fromUtf8(e.meaning));
    return out;
}
