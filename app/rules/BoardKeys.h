#pragma once
// The keys of whiteboard mode as data. Each does what a click on its control does:
//   tools        E eraser, P pen, L line, R rectangle, Shift+R filled rectangle, O ellipse,
//                Shift+O filled ellipse, A arrow, Shift+A double arrow, T text,
//                H highlighter, Shift+P laser pointer, N numbered marks
//   presenting   S spotlight (on and off), Delete clear the page
//   thicknesses  1, 2, 3, 4
//   colours      5 red, 6 yellow, 7 green, 8 cyan, 9 blue (the palette's first row)
//   pages        W a white page, K a black page (again: back to the frozen screen),
//                PageDown the next page (past the last, a new blank one), PageUp the one before
//   zoom         + and - (also =) zoom in and out around the pointer, 0 back to 1x; the
//                wheel zooms too, and the middle button (or Space with the left) drags
//   editing    with strokes selected (V): Delete or Backspace deletes them, Ctrl+D duplicates,
//                Ctrl+X cuts, Ctrl+C copies them, Ctrl+V pastes, Ctrl+A selects all, the arrows
//                move them 1 pixel (with Shift 10)
//   lesson       Ctrl+Shift+L save the lesson as a file, Insert a new page after the one shown,
//                Ctrl+Delete remove it, Ctrl+PageUp/Ctrl+PageDown move it, Home and End the
//                first and the last page
//   Ctrl+S save ("存"), Ctrl+Shift+S every page as one PDF, Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y
//   redo, Ctrl+C copy the picture, Esc end whiteboard mode (twice when something drawn is not
//   saved; a selection goes first).
// Exactly these modifiers: with Alt or Ctrl added, or Shift added where the table has none,
// a key means nothing here. Where the key lies (the keypad) plays no part.

#include <QString>
#include <Qt>
#include <vector>

enum class BoardKey {
    None,
    Undo,
    Redo,
    Copy,
    Save,
    SaveAll,
    Tool,
    Thickness,
    Colour,
    Page,
    TurnPage,
    Zoom,
    End,
    Spotlight,
    ClearPage,
    // Editing what was drawn (the selection tool, V)
    SelectAll,
    DeleteSelection,
    Duplicate,
    Cut,
    Paste,
    Nudge,
    // The lesson and its pages
    SaveLesson,
    InsertPage,
    RemovePage,
    MovePage, // arg: -1 a place earlier, 1 later
    GoToPage, // arg: 0 the first, -1 the last
};

struct BoardKeyAction {
    BoardKey kind = BoardKey::None;
    int arg = 0; // the tool's or thickness's tag, the palette column (row 1), the page, the
                 // pages to turn (1 on, -1 back), the zoom's steps (0: back to 1x), or a
                 // nudge's way (nudgeLeft … nudgeDown; with Shift held 10 pixels)
    bool operator==(const BoardKeyAction&) const = default;
};

inline constexpr int nudgeLeft = 0, nudgeRight = 1, nudgeUp = 2, nudgeDown = 3;

BoardKeyAction boardKeyOf(int key, Qt::KeyboardModifiers modifiers);
// What the key does, as the help says it (untranslated, context "BoardKeys"), or nothing.
const char* boardKeyHelp(int key, Qt::KeyboardModifiers modifiers);

// The key that does the action, as written in tooltips and the help ("Shift+R"), or empty.
QString boardKeyText(BoardKeyAction action);

// Every key and what it does, one line each, for --help.
QString boardKeyList();
