#pragma once
// A smoothed stroke on a picture: drawn point by point while it is drawn, then in its final form
// at the release, or at once from its record (the replay). It draws on the picture's pixels
// directly (Format_RGB32: the edit layer's picture, or live mode's layer) and says which areas
// it changed, for the history and the repaint, as the canvas's TakeChanges does: every pixel
// it changes lies in the areas it gives (they may hold unchanged pixels too).
//
// While drawn, each point is filtered and the curve grows (InkCurve.h); the pieces known for
// good are added to the stroke's mask and the tail is drawn anew. At the release the record's
// points are fitted once more and the stroke is drawn in that form alone: its pixels are then
// exactly those that paint() gives for the same points, which is what the replay draws.
//
//   painter.add(point, changed)        at the press and every move (and the release's point)
//   painter.finish(changed)            at the release: the final form
//   InkPainter::paint(...)             a recorded stroke, drawn at once

#include "InkCoverage.h"
#include "InkCurve.h"
#include "InkMix.h"
#include "Stroke.h"

#include <QImage>
#include <QRect>
#include <vector>

// How a stroke is drawn: the tool's width (the pen's or the highlighter's, at the screen's
// scale), the colour it paints in, its mix (InkMix.h) and the screen's scale.
struct InkStyle {
    int width = 1;
    TColor colour = clBlack;
    InkMix mix = InkMix::Colour;
    double scale = 1;
};

class InkPainter {
public:
    // The picture must outlive the painter and must not change otherwise while it draws.
    InkPainter(QImage& picture, const InkStyle& style);

    // The next point of the stroke (the first: its press); the areas changed are appended.
    void add(const StrokePoint& point, std::vector<QRect>& changed);
    // The release: the stroke in its final form, fitted from every point added.
    void finish(std::vector<QRect>& changed);
    // The stroke taken back: every pixel as it was before it.
    void cancel(std::vector<QRect>& changed);

    const std::vector<StrokePoint>& points() const { return points_; }
    // The stroke's coverage of a pixel, 0 to 255, as drawn now.
    unsigned coverage(int x, int y) const { return mask_.coverage(x, y); }

    // A recorded stroke in its final form, on the picture.
    static void paint(QImage& picture, const InkStyle& style,
                      const std::vector<StrokePoint>& points, std::vector<QRect>& changed);
    // A centre line already fitted (InkCurve.h: fitInk, inkThrough), as one stroke.
    static void paintNodes(QImage& picture, const InkStyle& style,
                           const std::vector<InkNode>& nodes, std::vector<QRect>& changed);

private:
    InkStyle style_;
    InkMixer mixer_;
    InkCoverage mask_;
    LiveInkCurve curve_;
    std::vector<StrokePoint> points_;
    QRect lastTail_; // the tail's area as last drawn
};
