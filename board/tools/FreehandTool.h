#pragma once
// The pen and the highlighter: a polyline through every position. The pen draws in its colour
// with the tool's mode, whatever the stroke before left in force, and leaves that mode; the
// highlighter draws in its own mode and breadth and leaves the pen as it found it. A tablet
// pen's pressure gives each piece its width; the pen's width comes back at the release.
//
// Smoothed (the stroke's choice), the points go to an ink painter instead (InkPainter.h): a
// smooth curve with round ends and soft edges, its width following the pressure without steps,
// drawn in its final form at the release. The pen's state is left as the plain stroke leaves it.

#include "InkPainter.h"
#include "StrokeTool.h"

#include <memory>

class FreehandTool final : public StrokeTool {
public:
    void begin(StrokeTarget& t, QPoint at) override;
    void motion(StrokeTarget& t, QPoint from, QPoint to, int pressedWidth) override;
    void end(StrokeTarget& t, QPoint last, QPoint at, int pressedWidth) override;
    void cancel(StrokeTarget& t) override;

private:
    static bool highlights(const StrokeTarget& t) { return t.row.kind == StrokeKind::Highlight; }
    void inked(StrokeTarget& t, const std::vector<QRect>& changed);
    TPen penBefore_; // the pen as the press found it (the highlighter's, a pressed pen's width)
    std::unique_ptr<InkPainter> ink_; // a smoothed stroke's painter while it is drawn
    std::vector<QRect> changed_;
};
