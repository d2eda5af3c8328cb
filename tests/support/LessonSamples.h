#pragma once
// Lessons drawn on a board for the lesson file's tests: every kind of stroke the program records,
// on the frozen screen, a white and a black page, with undo, an eraser over strokes, a palm and
// a clearing; and helpers that compare what a lesson read back holds, field by field.

#include "BoardDriver.h"
#include "Lesson.h"

#include <QTest>

namespace testlesson {

using namespace testboard;

// Every tool once or more on the board's frozen screen, then a white page and a black page with
// a few strokes each; the last step on the screen undone, and the white page shown at the end.
inline void drawEveryKind(BoardOverCapture& w) {
    Board& b = w.board;
    w.use(Tool::Pen, 3, 0x0000FF);
    b.setPressure(0.5);
    w.run({press(10, 10), move(30, 12), move(50, 40), release(60, 40)});
    b.setPressure(-1);
    w.use(Tool::Highlighter, 2, 0xFFFF00);
    w.run({press(10, 60), move(100, 62), release(110, 62)});
    w.use(Tool::Line, 1, 0x00FF00);
    w.run({press(5, 90), move(60, 100), release(60, 100)});
    w.use(Tool::Arrow, 2, 0xFF00FF);
    w.run({press(70, 90), move(140, 95), release(140, 95)});
    w.use(Tool::DoubleArrow, 1, 0x00FFFF);
    w.run({press(20, 110), move(120, 115), release(120, 115)});
    w.use(Tool::Rectangle, 2, 0x800000);
    w.run({press(120, 10), move(150, 40), release(150, 40)});
    w.use(Tool::FilledRectangle, 1, 0x008000);
    w.run({press(155, 10), move(185, 40), release(185, 40)});
    w.use(Tool::Ellipse, 3, 0x000080);
    w.run({press(120, 45), move(160, 80), release(160, 80)});
    w.use(Tool::FilledEllipse, 1, 0x808000);
    w.run({press(165, 45), move(195, 75), release(195, 75)});
    w.use(Tool::NumberedMark, 2, 0x00C0C0);
    w.run({press(100, 30), release(100, 30)});
    w.run({press(100, 45), release(100, 45)});
    w.use(Tool::Text, 2, 0x0000C0);
    QVERIFY(b.press({30, 20}));
    b.release({30, 20});
    b.commitText(QStringLiteral("Hi 你好"));
    w.use(Tool::Eraser, 1);
    w.run({press(40, 45), move(55, 45), release(55, 45)});
    b.palmDown({180, 100}, 12);
    b.palmMove({190, 104}, 14);
    b.palmUp();
    w.use(Tool::Pen, 1, 0x123456);
    w.run({press(5, 5), move(190, 5), release(190, 5)});
    QVERIFY(b.undo()); // the last pen stroke waits to be redone

    QVERIFY(b.nextPage()); // white
    w.use(Tool::Highlighter, 1, 0xFF8000);
    w.run({press(10, 20), move(150, 30), release(150, 30)});
    w.use(Tool::Rectangle, 1, 0x0000FF);
    w.run({press(20, 40), move(80, 90), release(80, 90)});
    w.use(Tool::Pen, 2, 0xFF0000);
    w.run({press(30, 100), move(60, 70), move(100, 100), release(100, 100)});
    QVERIFY(b.togglePage(Board::Page::Screen)); // back to the screen
    QVERIFY(b.togglePage(Board::Page::Black));
    w.use(Tool::Highlighter, 2, 0x00FF00);
    w.run({press(10, 20), move(150, 30), release(150, 30)});
    QVERIFY(b.clearPage());
    w.use(Tool::Pen, 2, 0xFFFFFF);
    w.run({press(30, 60), move(90, 70), release(90, 70)});
    QVERIFY(b.togglePage(Board::Page::Black)); // the screen
    QVERIFY(b.nextPage());                     // the white page again
}

inline bool sameFont(const TFont& a, const TFont& b) {
    return a == b;
}

inline bool sameState(const CanvasState& a, const CanvasState& b) {
    return a.pen.Color() == b.pen.Color() && a.pen.Width() == b.pen.Width() &&
           a.pen.Style() == b.pen.Style() && a.pen.Mode() == b.pen.Mode() &&
           a.brush.Color() == b.brush.Color() && a.brush.Style() == b.brush.Style() &&
           sameFont(a.font, b.font) && a.penPos == b.penPos;
}

// Every field but the id, which a lesson read back gives anew; erasures are compared by the
// place of the stroke they name (wantIds and gotIds: the ids of each side's strokes in order).
inline QString strokeDifference(const Stroke& want, const Stroke& got,
                                const std::vector<std::uint64_t>& wantIds,
                                const std::vector<std::uint64_t>& gotIds) {
    auto placeOf = [](const std::vector<std::uint64_t>& ids, std::uint64_t id) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        return -1;
    };
    if (want.type != got.type) return "type";
    if (want.tool != got.tool) return "tool";
    if (want.surface != got.surface) return "surface";
    if (!sameState(want.before, got.before)) return "canvas state";
    if (!sameFont(want.font, got.font)) return "font";
    if (want.eraserSize != got.eraserSize) return "eraser size";
    if (want.highlighterWidth != got.highlighterWidth) return "highlighter width";
    if (want.markNumber != got.markNumber || want.markDiameter != got.markDiameter) return "mark";
    if (want.arrowLength != got.arrowLength) return "arrow length";
    if (want.continued != got.continued || want.released != got.released) return "flags";
    if (want.points.size() != got.points.size()) return "point count";
    for (std::size_t i = 0; i < want.points.size(); ++i) {
        const StrokePoint &a = want.points[i], &b = got.points[i];
        if (a.at != b.at || a.pressure != b.pressure || a.timeMs != b.timeMs || a.size != b.size)
            return QStringLiteral("point %1").arg(i);
    }
    if (want.textAt != got.textAt || want.text != got.text) return "text";
    if (want.bounds != got.bounds) return "bounds";
    if (want.placement != got.placement) return "placement";
    if (want.erased.size() != got.erased.size()) return "erasure count";
    for (std::size_t i = 0; i < want.erased.size(); ++i) {
        if (placeOf(wantIds, want.erased[i].stroke) != placeOf(gotIds, got.erased[i].stroke))
            return QStringLiteral("erasure %1").arg(i);
        if (want.erased[i].placed != got.erased[i].placed)
            return QStringLiteral("erasure %1's transform").arg(i);
    }
    return {};
}

// Every stroke of every page; empty when the same.
inline QString lessonDifference(const lesson::Lesson& want, const lesson::Lesson& got) {
    if (want.pages.size() != got.pages.size()) return "page count";
    for (std::size_t p = 0; p < want.pages.size(); ++p) {
        const lesson::LessonPage &a = want.pages[p], &b = got.pages[p];
        const QString at = QStringLiteral("page %1: ").arg(p);
        if (a.kind != b.kind) return at + "kind";
        if (a.size() != b.size()) return at + "size";
        if (a.strokes.size() != b.strokes.size()) return at + "stroke count";
        if (!sameState(a.state, b.state)) return at + "state";
        if (a.unsaved != b.unsaved) return at + "unsaved";
        std::vector<std::uint64_t> wantIds, gotIds;
        for (const StrokeRef& s : a.strokes)
            wantIds.push_back(s->id);
        for (const StrokeRef& s : b.strokes)
            gotIds.push_back(s->id);
        for (std::size_t i = 0; i < a.strokes.size(); ++i) {
            const QString d = strokeDifference(*a.strokes[i], *b.strokes[i], wantIds, gotIds);
            if (!d.isEmpty()) return at + QStringLiteral("stroke %1: ").arg(i) + d;
        }
    }
    if (want.settings.tool != got.settings.tool ||
        want.settings.thickness != got.settings.thickness ||
        !(want.settings.labelFont == got.settings.labelFont))
        return "settings";
    if (!(want.format == got.format)) return "pixel format";
    if (want.shownPage != got.shownPage) return "page shown";
    return {};
}

} // namespace testlesson
