#pragma once
// Where every part of the window lies, in pixels at 100 %: one table for the window and its
// toolbar, as the tool table is for the tools. Rectangles of the window's own parts are in
// window coordinates; those of the toolbar panel's controls in the panel's. On a scaled
// screen the window's parts are laid out in logical pixels (Qt scales them); the layers and
// the eraser marker, which hold device pixels, scale their sizes themselves (see Board.h).

#include "Board.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace formLayout {

// ---- The window's own parts, bottom to top
// The layers at rest, beneath the panel: only the window's margins show them.
inline constexpr QRect imgBack{0, 0, 289, 289};
inline constexpr QRect imgEdit{0, 0, 209, 257};
// The eraser marker where it waits before its first use.
inline constexpr QRect shSchwamm{333, 128, 12, 12};
// The same, as the Board takes them.
inline RestLayers restLayers() {
    return {imgBack.size(), imgEdit.size(), shSchwamm};
}
// The toolbar panel at rest; in whiteboard mode it lies in the screen's top-right corner.
inline constexpr QRect Panel1{5, 0, 468, 84};
// The text box before its first use. Its width stays; its height is the font's character
// height plus this.
inline constexpr QRect etIn{32, 168, 137, 18};
inline constexpr int etInHeightOverFont = 6;

// ---- The window at rest: the panel with 5 pixels beside it on either side and below, its
// right edge on the screen's right edge, this far below the screen's top.
inline constexpr QSize restSize{Panel1.width() + 10, Panel1.height() + 5};
inline constexpr int restTop = 30;

// ---- On the panel, bottom to top
// The label "字": right-justified, its right edge stays here whatever its font.
inline constexpr QPoint lbFont{431, 37};
inline constexpr int lbFontRight = 459;
// The palette picture, at its own size.
inline constexpr QPoint imgColor{0, 0};
inline constexpr QRect btnStart{319, 35, 46, 30};
// The tool buttons' bar reaches past the panel's right edge; only its buttons show.
inline constexpr QRect ToolBar1{216, 0, 361, 33};
inline constexpr QRect btnClose{396, 35, 25, 30};
// The thickness buttons' bar covers the bottom row of the tool bar and the two left columns
// of "开始".
inline constexpr QRect ToolBar2{216, 32, 105, 33};
inline constexpr QRect btnSave{367, 35, 25, 30};

// ---- With "大按钮" (the toolbar at twice its size) only: a second row below the panel's, of
// buttons as large as the bars', for what has a key and a menu entry but no button of the
// design; the panel grows by its height.
inline constexpr QRect ToolBar3{0, Panel1.height(), 11 * 25, 33};
// The tool chosen by a key or the menu that has no button, shown on the bare surface below
// the thickness buttons (nothing shows there otherwise).
inline constexpr QRect chosenTool{ToolBar2.x() + 4, ToolBar2.y() + ToolBar2.height() + 1, 18, 18};

// ---- On each bar: the button of position n (1, 2 …) at x = 25 (n - 1).
inline constexpr QSize barButton{25, 30};
inline constexpr int barButtonTop = 2;
inline constexpr QSize barIcon{18, 18};
constexpr QRect barButtonAt(int position) {
    return {barButton.width() * (position - 1), barButtonTop, barButton.width(),
            barButton.height()};
}

} // namespace formLayout
