/*
 * Turns a key with its modifiers into a board action or a help text, and an action back into the
 * text of its key. All of it reads one table, built on first use from the tools' rows followed by
 * otherKeys. The lookups scan it from the top and take the first match, so the order of rows
 * decides which key a tooltip names. The help list also relies on that order, since it joins only
 * neighbouring rows that share an action.
 */
#include "BoardKeys.h"

#include "Board.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

namespace {
// One key of the table. Several rows may lead to the same action, as the two for Redo do; they
// should stand next to each other and carry the same meaning, because the help list prints the
// first row's meaning for the whole group.
struct KeyEntry {
    int key;
    // Compared for equality, not tested as a mask, so a row for S does not answer to Shift+S.
    Qt::KeyboardModifiers modifiers;
    BoardKeyAction action;
    const char* meaning; // for the help
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// The tool travels as a plain int in arg, so whoever carries out the action has to cast it back to
// Tool.
BoardKeyAction tool(Tool t) {
    return {BoardKey::Tool, static_cast<int>(t)};
}

// The keys of everything but the tools (the tools' keys are in their table, Tools.h).
const std::array<KeyEntry, 47> otherKeys = {{
    // clang-format off
    {Qt::Key_1, none,  {BoardKey::Thickness, 1},    QT_TRANSLATE_NOOP("BoardKeys", "thinnest line")},
    {Qt::Key_2, none,  {BoardKey::Thickness, 2},    QT_TRANSLATE_NOOP("BoardKeys", "second thickness")},
    {Qt::Key_3, none,  {BoardKey::Thickness, 3},    QT_TRANSLATE_NOOP("BoardKeys", "third thickness")},
    {Qt::Key_4, none,  {BoardKey::Thickness, 4},    QT_TRANSLATE_NOOP("BoardKeys", "thickest line")},
    {Qt::Key_5, none,  {BoardKey::Colour, 1},       QT_TRANSLATE_NOOP("BoardKeys", "red")},
    {Qt::Key_6, none,  {BoardKey::Colour, 2},       QT_TRANSLATE_NOOP("BoardKeys", "yellow")},
    {Qt::Key_7, none,  {BoardKey::Colour, 3},       QT_TRANSLATE_NOOP("BoardKeys", "green")},
    {Qt::Key_8, none,  {BoardKey::Colour, 4},       QT_TRANSLATE_NOOP("BoardKeys", "cyan")},
    {Qt::Key_9, none,  {BoardKey::Colour, 5},       QT_TRANSLATE_NOOP("BoardKeys", "blue")},
    {Qt::Key_W, none,  {BoardKey::Page, int(Board::Page::White)}, QT_TRANSLATE_NOOP("BoardKeys", "a white page; again, the frozen screen")},
    {Qt::Key_K, none,  {BoardKey::Page, int(Board::Page::Black)}, QT_TRANSLATE_NOOP("BoardKeys", "a black page; again, the frozen screen")},
    {Qt::Key_PageDown, none, {BoardKey::TurnPage, 1}, QT_TRANSLATE_NOOP("BoardKeys", "the next page; past the last one, a new blank page")},
    {Qt::Key_PageUp, none, {BoardKey::TurnPage, -1}, QT_TRANSLATE_NOOP("BoardKeys", "the page before")},
    {Qt::Key_Insert, none, {BoardKey::InsertPage},  QT_TRANSLATE_NOOP("BoardKeys", "a blank page after the one shown")},
    {Qt::Key_Delete, ctrl, {BoardKey::RemovePage},  QT_TRANSLATE_NOOP("BoardKeys", "remove the page shown (one undo step)")},
    {Qt::Key_PageUp, ctrl, {BoardKey::MovePage, -1}, QT_TRANSLATE_NOOP("BoardKeys", "move the page shown one place earlier")},
    {Qt::Key_PageDown, ctrl, {BoardKey::MovePage, 1}, QT_TRANSLATE_NOOP("BoardKeys", "move the page shown one place later")},
    {Qt::Key_Home, none, {BoardKey::GoToPage, 0},   QT_TRANSLATE_NOOP("BoardKeys", "the first page")},
    {Qt::Key_End, none, {BoardKey::GoToPage, -1},   QT_TRANSLATE_NOOP("BoardKeys", "the last page")},
    {Qt::Key_Plus, none, {BoardKey::Zoom, 1},       QT_TRANSLATE_NOOP("BoardKeys", "zoom in around the pointer")},
    {Qt::Key_Plus, shift, {BoardKey::Zoom, 1},      QT_TRANSLATE_NOOP("BoardKeys", "zoom in around the pointer")},
    {Qt::Key_Equal, none, {BoardKey::Zoom, 1},      QT_TRANSLATE_NOOP("BoardKeys", "zoom in around the pointer")},
    {Qt::Key_Minus, none, {BoardKey::Zoom, -1},     QT_TRANSLATE_NOOP("BoardKeys", "zoom out around the pointer")},
    {Qt::Key_0, none,  {BoardKey::Zoom, 0},         QT_TRANSLATE_NOOP("BoardKeys", "back to 1x")},
    {Qt::Key_S, none,  {BoardKey::Spotlight},       QT_TRANSLATE_NOOP("BoardKeys", "spotlight on the pointer, on and off (wheel, + and - size it)")},
    {Qt::Key_Delete, none, {BoardKey::ClearPage},   QT_TRANSLATE_NOOP("BoardKeys", "clear the page (one undo step); with strokes selected, delete them")},
    {Qt::Key_Backspace, none, {BoardKey::DeleteSelection}, QT_TRANSLATE_NOOP("BoardKeys", "delete the strokes selected")},
    {Qt::Key_D, ctrl,  {BoardKey::Duplicate},       QT_TRANSLATE_NOOP("BoardKeys", "duplicate the strokes selected")},
    {Qt::Key_X, ctrl,  {BoardKey::Cut},             QT_TRANSLATE_NOOP("BoardKeys", "cut the strokes selected")},
    {Qt::Key_V, ctrl,  {BoardKey::Paste},           QT_TRANSLATE_NOOP("BoardKeys", "paste strokes where they were")},
    {Qt::Key_A, ctrl,  {BoardKey::SelectAll},       QT_TRANSLATE_NOOP("BoardKeys", "select every stroke of the page")},
    {Qt::Key_Left, none, {BoardKey::Nudge, nudgeLeft}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected left 1 pixel (with Shift 10)")},
    {Qt::Key_Left, shift, {BoardKey::Nudge, nudgeLeft}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected left 1 pixel (with Shift 10)")},
    {Qt::Key_Right, none, {BoardKey::Nudge, nudgeRight}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected right 1 pixel (with Shift 10)")},
    {Qt::Key_Right, shift, {BoardKey::Nudge, nudgeRight}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected right 1 pixel (with Shift 10)")},
    {Qt::Key_Up, none, {BoardKey::Nudge, nudgeUp}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected up 1 pixel (with Shift 10)")},
    {Qt::Key_Up, shift, {BoardKey::Nudge, nudgeUp}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected up 1 pixel (with Shift 10)")},
    {Qt::Key_Down, none, {BoardKey::Nudge, nudgeDown}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected down 1 pixel (with Shift 10)")},
    {Qt::Key_Down, shift, {BoardKey::Nudge, nudgeDown}, QT_TRANSLATE_NOOP("BoardKeys", "move the strokes selected down 1 pixel (with Shift 10)")},
    {Qt::Key_S, ctrl,  {BoardKey::Save},            QT_TRANSLATE_NOOP("BoardKeys", "save the picture, as \"存\"")},
    {Qt::Key_S, ctrl | shift, {BoardKey::SaveAll},  QT_TRANSLATE_NOOP("BoardKeys", "save every page as one PDF")},
    {Qt::Key_L, ctrl | shift, {BoardKey::SaveLesson}, QT_TRANSLATE_NOOP("BoardKeys", "save the lesson (every page and its strokes) as a file")},
    {Qt::Key_Z, ctrl,  {BoardKey::Undo},            QT_TRANSLATE_NOOP("BoardKeys", "undo the last stroke")},
    {Qt::Key_Z, ctrl | shift, {BoardKey::Redo},     QT_TRANSLATE_NOOP("BoardKeys", "redo it")},
    {Qt::Key_Y, ctrl,  {BoardKey::Redo},            QT_TRANSLATE_NOOP("BoardKeys", "redo it")},
    {Qt::Key_C, ctrl,  {BoardKey::Copy},            QT_TRANSLATE_NOOP("BoardKeys", "copy the picture to the clipboard; with strokes selected, them")},
    {Qt::Key_Escape, none, {BoardKey::End},         QT_TRANSLATE_NOOP("BoardKeys", "end whiteboard mode (press twice when the drawing is not saved); a selection, then the spotlight first")},
    // clang-format on
}};

// The tools' keys first, in their table's order, then the others.
const std::vector<KeyEntry>& keys() {
    // Built once, on the first call; later calls return the same vector, so references and the
    // meaning pointers taken from it stay good.
    static const std::vector<KeyEntry> table = [] {
        std::vector<KeyEntry> all;
        all.reserve(std::size(toolTable) + otherKeys.size());
        // A tool's key is either bare or with Shift; this table has no way to give a tool a Ctrl
        // key.
        for (const ToolRow& t : toolTable)
            all.push_back({t.key, t.shift ? shift : none, tool(t.tag), t.help});
        all.insert(all.end(), otherKeys.begin(), otherKeys.end());
        return all;
    }();
    return table;
}

// The text and spaces after it up to columns, as a terminal shows it: a CJK character takes
// two columns.
QString padded(const QString& text, int columns) {
    // Counts terminal columns, not characters: two Chinese characters use 4, so with columns at 22
    // they get 18 spaces. The loop sees UTF-16 units, and a character stored as a surrogate pair
    // counts 1 for each half, 2 in all.
    int used = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        used += (u >= 0x1100 &&
                 (u <= 0x115F || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
                  (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
                  (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6)))
                    ? 2
                    : 1;
    }
    // At least one space follows even when the text fills the column or overruns it, so that it
    // does not run into the meaning. "Ctrl+Shift+Z, Ctrl+Y" is 20 wide and gets 2.
    return text + QString(std::max(1, columns - used), u' ');
}

// PortableText writes the same names on every platform and in every language, such as
// "Ctrl+Shift+Z", where the native form could use symbols or translated names.
QString textOf(const KeyEntry& e) {
    return QKeySequence(QKeyCombination(e.modifiers, static_cast<Qt::Key>(e.key)))
        .toString(QKeySequence::PortableText);
}
} // namespace

BoardKeyAction boardKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    // Qt marks keys of the number pad with this modifier. It has to go before the exact
    // comparison, or the keypad's + would match no row.
    modifiers &= ~Qt::KeypadModifier;
    for (const KeyEntry& e : keys())
        if (e.key == key && e.modifiers == modifiers) return e.action;
    // An unknown combination gives the default action, kind BoardKey::None with arg 0.
    return {};
}

// Matches just as boardKeyOf does, so the help and the action come from the same row. The result
// is null for a key without a row, and the caller must allow for that.
const char* boardKeyHelp(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    for (const KeyEntry& e : keys())
        if (e.key == key && e.modifiers == modifiers) return e.meaning;
    return nullptr;
}

// Where several keys share an action, the first row wins: Redo gives "Ctrl+Shift+Z", not "Ctrl+Y".
// Both kind and arg must match, so Zoom 1 and Zoom -1 find different keys.
QString boardKeyText(BoardKeyAction action) {
    for (const KeyEntry& e : keys())
        if (e.action == action) return textOf(e);
    return {};
}

// One line an action, its keys together ("Ctrl+Shift+Z, Ctrl+Y"). Shift with a key that is
// not a letter is how that key is typed on some layouts ("+"), not a key of its own: not
// written twice (Shift with an arrow is a key of its own). Then the pointer's ways to zoom and pan.
QString boardKeyList() {
    QString out;
    // Fetched before the loop, because the list named keys inside it hides the function.
    const std::vector<KeyEntry>& keyTable = keys();
    for (std::size_t i = 0; i < keyTable.size();) {
        QStringList keys;
        std::size_t next = i;
        // Starts at i itself, which equals its own action, so next moves on by at least one row
        // and the outer loop ends. Rows with the same action that are not neighbours would get
        // separate lines.
        for (; next < keyTable.size() && keyTable[next].action == keyTable[i].action; ++next) {
            const KeyEntry& e = keyTable[next];
            // Key_Escape is where Qt's codes for keys without a character begin, and the arrows
            // lie above it. So Shift with + is left out and zooming in reads "+, =", while "Left,
            // Shift+Left" keeps both, as does a letter such as Shift+R.
            const bool typedWithShift = e.modifiers == shift && e.key < Qt::Key_Escape &&
                                        (e.key < Qt::Key_A || e.key > Qt::Key_Z);
            if (!typedWithShift) keys << textOf(e);
        }
        // Both strings go into a single arg call, which fills the places in one pass; a percent
        // sign within a translation is not taken for a place.
        out += QStringLiteral("  %1%2\n")
                   .arg(padded(keys.join(QStringLiteral(", ")), 22),
                        QCoreApplication::translate("BoardKeys", keyTable[i].meaning));
        i = next;
    }
    // The pointer's gestures have no rows in the table, so these three entries are written by hand
    // and need changing here when the gestures change. Their left column is translated too, which
    // is where padded's wide characters matter.
    out += QStringLiteral("  %1%2\n")
               .arg(padded(QCoreApplication::translate("BoardKeys", "wheel"), 22),
                    QCoreApplication::translate("BoardKeys", "zoom in or out around the pointer"));
    out += QStringLiteral("  %1%2\n")
               .arg(padded(QCoreApplication::translate("BoardKeys", "middle button"), 22),
                    QCoreApplication::translate(
                        "BoardKeys",
                        "drag the zoomed picture (also Space held with the left button)"));
    out += QStringLiteral("  %1%2\n")
               .arg(padded(QCoreApplication::translate("BoardKeys", "Shift held"), 22),
                    QCoreApplication::translate(
                        "BoardKeys", "lines and arrows in 15° steps, squares and circles"));
    return out;
}
