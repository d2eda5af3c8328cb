#pragma once
// Replay: a page's picture drawn again from its base and its strokes, through the same stroke
// engine and canvas that drew them, so that every pixel is what it was when they were drawn.
//
// Each stroke is drawn with the canvas state, the tool's settings and the points its record
// holds. A rubber-band figure is drawn from its press to its last move: every band before that
// was drawn twice in NOT-XOR, which gives each pixel back, so the last band and the commit are
// all that shows. Erasers and palms are not drawn again: what they took is given back by the
// strokes they took it from (Stroke.h, Erasure), and what they took from the base is nothing.
// A clearing hides every stroke before it, so the replay begins after the last one.

#include "Bitmap.h"
#include "Stroke.h"

#include <QImage>
#include <QTransform>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class StrokeEngine;

// Draws one stroke through engine on the edit canvas it draws on (what a record is drawn by).
// Erasers and palms draw their squares too (from the engine's source); clearings nothing.
void drawStroke(StrokeEngine& engine, TCanvas& canvas, const Stroke& stroke);

// Every square an eraser or palm record restores, in order, cut at the page's left and top
// edges as the eraser cuts them: visit(TRect).
void forEachSquare(const Stroke& eraser, const std::function<void(const TRect&)>& visit);
// The box around all of them (empty for a record that erases nothing).
QRect squaresBounds(const Stroke& eraser);

// Which erasers took from which stroke, over a list of records: erasers anywhere in the list.
class ErasureIndex {
public:
    explicit ErasureIndex(const std::vector<StrokeRef>& strokes, std::size_t first = 0);
    struct Taken {
        const Stroke* eraser;
        QTransform placed; // the stroke's placement when it was erased
    };
    std::vector<Taken> takenFrom(std::uint64_t stroke) const;

private:
    std::multimap<std::uint64_t, Taken> byStroke_;
};

// Draws a drawn stroke through engine, then gives back what its erasers took from it: the pixels
// under their squares (carried to the stroke's placement now) as they were before it.
void drawWithErasures(StrokeEngine& engine, TCanvas& canvas, const Stroke& stroke,
                      const ErasureIndex& erasures);

// The page's picture: its base with strokes drawn over it; the canvas left in state. A page
// without strokes shares its base's pixels.
std::unique_ptr<TBitmap> replayPage(const QImage& base, const PixelFormat& format,
                                    const std::vector<StrokeRef>& strokes,
                                    const CanvasState& state);

// Where the replay begins: after the last clearing.
std::size_t firstShownStroke(const std::vector<StrokeRef>& strokes);
