/*
 * Draws recorded strokes again through a StrokeEngine and gives back the pixels erasers took from
 * them. replayPage sets up two layers with the same base and passes each drawn stroke after the
 * last clearing to drawWithErasures. That looks up the stroke's erasers in an ErasureIndex, saves
 * the pixels under their squares, calls drawStroke and copies the saved pixels back. Strokes have
 * to go in list order, since each one is drawn over, and saves, what the earlier ones left.
 */
#include "Replay.h"

#include "InkCurve.h"
#include "InkPainter.h"
#include "Layer.h"
#include "StrokeEngine.h"

namespace {

// TRect's right and bottom lie one past the last pixel, QRect's corners are inside it: Left 0 and
// Right 10 become 0 to 9, still 10 wide.
QRect toQRect(const TRect& r) {
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

void drawToolStroke(StrokeEngine& engine, const Stroke& s) {
    const ToolRow& row = toolRow(s.tool);
    if (s.points.empty()) return;
    engine.setSurface(s.surface);
    engine.setHighlighterWidth(s.highlighterWidth);
    engine.setNextMark(s.markNumber, s.markDiameter);
    engine.setArrowLength(s.arrowLength);
    engine.setPressedWidth(0);
    engine.setSmooth(s.smoothed);
    engine.setScale(s.scale);
    engine.setInput(s.points.front());
    // A released stroke's last point is its release, not a move: of 5 points, 0 is the press, 1 to
    // 3 are moves and 4 goes to MouseUp. A single released point serves as both press and release.
    const std::size_t moves = s.points.size() - (s.released ? 1 : 0);
    if (s.continued)
        engine.Resume(row, s.points.front().at, s.eraserSize);
    else
        engine.MouseDown(row, s.points.front().at, s.font, s.eraserSize);
    if (isFigure(row.kind)) {
        // The bands before the last one cancel out (see Replay.h).
        if (moves > 1) engine.MouseMove(row, s.points[moves - 1].at, s.eraserSize);
    } else {
        for (std::size_t i = 1; i < moves; ++i) {
            engine.setPressedWidth(s.points[i].size);
            engine.setInput(s.points[i]);
            engine.MouseMove(row, s.points[i].at, s.eraserSize);
        }
    }
    if (s.released) {
        engine.setPressedWidth(s.points.back().size);
        engine.setInput(s.points.back());
        engine.MouseUp(row, s.points.back().at, s.eraserSize);
    }
    // The engine goes on to the next stroke, so smoothing is not left on in it.
    engine.setSmooth(false);
}

// A recognised shape: each of its lines in the stroke's colour and width, the pen's over the
// page as it is (never the frozen screen's AND mix, which hides a shape on a dark picture), the
// highlighter's by its rule; as smoothed ink, or the canvas's polyline through rounded points.
void drawShape(TCanvas& canvas, const Stroke& s) {
    const ToolRow& row = toolRow(s.tool);
    const bool highlights = row.kind == StrokeKind::Highlight;
    const int width = highlights ? s.highlighterWidth : s.before.pen.Width();
    if (s.smoothed) {
        const InkStyle style{width, s.font.Color, inkMixFor(row, s.surface), s.scale};
        std::vector<QRect> changed;
        for (const std::vector<QPointF>& line : s.shape)
            InkPainter::paintNodes(canvas.WritableImage(), style, inkThrough(line, width, s.scale),
                                   changed);
        // paintNodes works on the image itself, so the areas it reports are passed on to the
        // canvas's record of changes.
        for (const QRect& r : changed)
            canvas.NoteChanged(r);
        return;
    }
    // The pen is put back below, so the shape's colour, width and mode do not outlast it.
    const TPen pen = canvas.Pen;
    canvas.Pen.SetColor(s.font.Color);
    canvas.Pen.SetWidth(width);
    canvas.Pen.SetStyle(TPenStyle::psSolid);
    canvas.Pen.SetMode(highlights ? row.modeOn(s.surface) : TPenMode::pmCopy);
    for (const std::vector<QPointF>& line : s.shape) {
        if (line.empty()) continue;
        canvas.MoveTo(qRound(line.front().x()), qRound(line.front().y()));
        for (std::size_t i = 1; i < line.size(); ++i)
            canvas.LineTo(qRound(line[i].x()), qRound(line[i].y()));
    }
    canvas.Pen = pen;
}

void drawPalm(StrokeEngine& engine, const Stroke& s) {
    if (s.points.empty()) return;
    QPoint at = s.points.front().at;
    engine.EraseAt(at.x(), at.y(), s.points.front().size);
    // A new size is first applied where the palm already was, then along the way: (0,0) at 40
    // followed by (30,0) at 60 erases (0,0) at both sizes. forEachSquare's palm branch follows the
    // same order, so the two must change together.
    for (std::size_t i = 1; i < s.points.size(); ++i) {
        engine.EraseAt(at.x(), at.y(), s.points[i].size);
        engine.EraseAlong(at, s.points[i].at, s.points[i].size);
        at = s.points[i].at;
    }
}

} // namespace

void drawStroke(StrokeEngine& engine, TCanvas& canvas, const Stroke& stroke) {
    // Comes before any drawing, because the tools draw with the state the canvas has at that
    // moment.
    stroke.before.applyTo(canvas);
    switch (stroke.type) {
    case StrokeType::Tool:
        drawToolStroke(engine, stroke);
        break;
    case StrokeType::Text:
        engine.PaintText(stroke.textAt, stroke.font, stroke.text);
        break;
    case StrokeType::Palm:
        drawPalm(engine, stroke);
        break;
    case StrokeType::Shape:
        drawShape(canvas, stroke);
        break;
    case StrokeType::Clear:
        break;
    }
}

// The squares as the engine restores them: an eraser's at its press (unless it goes on from
// the record before), then along the way to each move and to its release; a palm's at its
// first contact, then at the contact before with each new size and along the way.
void forEachSquare(const Stroke& s, const std::function<void(const TRect&)>& visit) {
    if (s.points.empty()) return;
    if (s.type == StrokeType::Palm) {
        QPoint at = s.points.front().at;
        visit(EraserTool::square(at.x(), at.y(), s.points.front().size));
        for (std::size_t i = 1; i < s.points.size(); ++i) {
            const int size = s.points[i].size;
            visit(EraserTool::square(at.x(), at.y(), size));
            EraserTool::alongTheWay(at, s.points[i].at, [&](QPoint p) {
                visit(EraserTool::square(p.x(), p.y(), size));
            });
            at = s.points[i].at;
        }
        return;
    }
    // An eraser keeps one size for its whole record, where a palm has one for each point.
    const int size = s.eraserSize;
    QPoint at = s.points.front().at;
    if (!s.continued) visit(EraserTool::square(at.x(), at.y(), size));
    for (std::size_t i = 1; i < s.points.size(); ++i) {
        EraserTool::alongTheWay(at, s.points[i].at,
                                [&](QPoint p) { visit(EraserTool::square(p.x(), p.y(), size)); });
        at = s.points[i].at;
    }
}

QRect squaresBounds(const Stroke& eraser) {
    QRect bounds;
    forEachSquare(eraser, [&](const TRect& r) {
        // A square cut at the page's edge can be left with no width or height; joined in, its
        // corners could still stretch the box.
        if (r.Right > r.Left && r.Bottom > r.Top) bounds |= toQRect(r);
    });
    return bounds;
}

// The index just past the last clearing: 3 when it is record 2, the list's size when it is the
// last record (nothing to draw), and 0 when there is none.
std::size_t firstShownStroke(const std::vector<StrokeRef>& strokes) {
    for (std::size_t i = strokes.size(); i > 0; --i)
        if (strokes[i - 1]->type == StrokeType::Clear) return i;
    return 0;
}

// The entries point at the strokes without owning them, so the records must outlive the index. A
// stroke erased several times has an entry for each.
ErasureIndex::ErasureIndex(const std::vector<StrokeRef>& strokes, std::size_t first) {
    for (std::size_t i = first; i < strokes.size(); ++i)
        for (const Erasure& e : strokes[i]->erased)
            byStroke_.emplace(e.stroke, Taken{strokes[i].get(), e.placed});
}

std::vector<ErasureIndex::Taken> ErasureIndex::takenFrom(std::uint64_t stroke) const {
    std::vector<Taken> taken;
    const auto [from, to] = byStroke_.equal_range(stroke);
    for (auto e = from; e != to; ++e)
        taken.push_back(e->second);
    return taken;
}

void drawWithErasures(StrokeEngine& engine, TCanvas& canvas, const Stroke& s,
                      const ErasureIndex& erasures) {
    const std::vector<ErasureIndex::Taken> taken = erasures.takenFrom(s.id);
    // Each eraser's squares where the stroke lies now.
    auto forEachPlacedSquare = [&](const ErasureIndex::Taken& e, auto&& visit) {
        // Undoes the placement at the time of erasing, then applies today's: a stroke erased when
        // shifted by 10 and now shifted by 30 has its squares moved by 20. An unmoved square skips
        // the mapping; a turned one becomes the upright box around it.
        const QTransform move = e.placed.inverted() * s.placement;
        const bool still = move.isIdentity();
        forEachSquare(*e.eraser, [&](const TRect& r) {
            const QRect square = toQRect(r);
            visit(still ? square : move.mapRect(QRectF(square)).toAlignedRect());
        });
    };
    // The pixels under the squares before the stroke, to give back after it.
    QRect keep;
    for (const ErasureIndex::Taken& e : taken)
        forEachPlacedSquare(e, [&](const QRect& square) { keep |= square; });
    // Only pixels the stroke can touch need saving, so s.bounds has to cover all it draws.
    keep &= s.bounds & canvas.Image().rect();
    // The test for empty matters: QImage::copy given a null rectangle copies the whole picture.
    QImage before = keep.isEmpty() ? QImage() : canvas.Image().copy(keep);
    drawStroke(engine, canvas, s);
    if (before.isNull()) return;
    const TCanvas kept(before); // read only: CopyRect's source
    for (const ErasureIndex::Taken& e : taken)
        forEachPlacedSquare(e, [&](const QRect& square) {
            const QRect part = square & keep;
            if (part.isEmpty()) return;
            const TRect into{part.left(), part.top(), part.right() + 1, part.bottom() + 1};
            // The same part counted from the saved copy's corner: with keep starting at x 100,
            // page columns 110 to 120 are read from 10 to 20.
            const TRect out{into.Left - keep.left(), into.Top - keep.top(),
                            into.Right - keep.left(), into.Bottom - keep.top()};
            canvas.CopyRect(into, kept, out);
        });
}

std::unique_ptr<TBitmap> replayPage(const QImage& base, const PixelFormat& format,
                                    const std::vector<StrokeRef>& strokes,
                                    const CanvasState& state) {
    TImageLayer back(base.width(), base.height(), false);
    TImageLayer edit(base.width(), base.height(), false);
    back.SetPicture(base, format);
    edit.SetPicture(base, format);
    StrokeEngine engine(back, edit);
    TCanvas& canvas = edit.Canvas();
    const std::size_t first = firstShownStroke(strokes);
    // Built before the loop, since the erasers that took from a stroke come later in the list than
    // the stroke itself.
    const ErasureIndex erasures(strokes, first);
    for (std::size_t i = first; i < strokes.size(); ++i)
        if (strokes[i]->isDrawn()) drawWithErasures(engine, canvas, *strokes[i], erasures);
    // Each stroke has left its own state on the canvas, so the page's is set last.
    state.applyTo(canvas);
    std::vector<QRect> changes;
    canvas.TakeChanges(changes); // the record of a fresh picture starts empty
    return edit.TakePicture();
}
