#pragma once
// Drives a Board as the window would: pointer events on the edit layer, and a board in
// whiteboard mode over a capture with a tool, thickness and colour chosen.

#include "Board.h"
#include "FormLayout.h"
#include "TestPictures.h"

#include <initializer_list>

namespace testboard {

// One pointer event on the edit layer.
struct Event {
    enum Kind { Press, Move, Release } kind;
    QPoint at;
};
inline Event press(int x, int y) {
    return {Event::Press, {x, y}};
}
inline Event move(int x, int y) {
    return {Event::Move, {x, y}};
}
inline Event release(int x, int y) {
    return {Event::Release, {x, y}};
}

// A board in whiteboard mode over a capture.
struct BoardOverCapture {
    Board board{1, formLayout::restLayers()}; // as the window makes it
    QImage capture;
    explicit BoardOverCapture(const QImage& picture) : capture(picture) {
        board.setLayerSize(picture.size());
        board.start(picture, PixelFormat::trueColour());
    }
    void use(Tool tool, int thickness = 1, std::uint32_t rrggbb = 0xFF0000) {
        board.chooseTool(tool, 10000);
        board.chooseThickness(thickness);
        board.pickColour(colorFromRgbHex(rrggbb));
    }
    void run(std::initializer_list<Event> events) {
        for (const Event& e : events) {
            if (e.kind == Event::Press)
                board.press(e.at);
            else if (e.kind == Event::Move)
                board.move(e.at);
            else
                board.release(e.at);
        }
    }
    TPenMode penMode() const { return board.editCanvas()->Pen.Mode(); }
};

} // namespace testboard
