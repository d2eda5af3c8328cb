// The document of pages and strokes: what each stroke's record holds, what an eraser takes and
// from which strokes, the records of a text painted in the middle of an eraser stroke, pages
// not shown keeping no picture, live mode's plain base, and what the listeners are told.

#include "BoardDriver.h"
#include "LiveInk.h"
#include "Replay.h"

#include <QTest>

using namespace testboard;
using namespace testpic;

namespace {

struct Whiteboard : BoardOverCapture {
    Whiteboard() : BoardOverCapture(gradient(120, 80)) {}
    const DocumentPage& page() const { return board.pageRecord(board.pageIndex()); }
    QImage image() const { return board.picture()->Image(); }
    QImage replayed() const {
        const DocumentPage& p = page();
        return replayPage(p.basePicture(), PixelFormat::trueColour(), p.strokes, p.state)->Image();
    }
};

// Everything the board tells its listeners, in order.
struct Recorder : DocumentListener {
    QStringList heard;
    std::vector<QRect> areas;
    void areasChanged(const std::vector<QRect>& a) override {
        heard << "areas";
        areas.insert(areas.end(), a.begin(), a.end());
    }
    void strokesChanged() override { heard << "strokes"; }
    void textClosed() override { heard << "text closed"; }
    void pageTurned() override { heard << "page"; }
    // Each page edit as "page: -out +in".
    QStringList edits;
    void pageEdited(std::size_t page, const PageEdit& e) override {
        edits
            << QStringLiteral("%1: -%2 +%3").arg(page).arg(e.removed.size()).arg(e.inserted.size());
    }
};

} // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void aStrokesRecordHoldsWhatItWasMadeFrom();
    void anEraserTakesFromTheStrokesUnderItsSquaresOnly();
    void aTextInTheMiddleOfAnEraserStrokeIsOneStepOfThreeRecords();
    void undoAndRedoAreStepsOfTheList();
    void aPageLeftKeepsItsStrokesButNoPicture();
    void aPageTooSlowToReplayKeepsItsPicture();
    void liveModesPageHasAPlainBase();
    void listenersAreToldWhatChanged();
};

void DocumentTest::aStrokesRecordHoldsWhatItWasMadeFrom() {
    Whiteboard w;
    w.use(Tool::Pen, 3, 0x0000FF);
    w.board.setPressure(0.5);
    w.run({press(10, 10), move(30, 12), move(50, 40), release(60, 40)});
    w.board.setPressure(-1);
    w.use(Tool::NumberedMark, 2, 0x00FF00);
    w.run({press(90, 20), release(90, 20)});
    QVERIFY(w.board.clearPage());

    const DocumentPage& p = w.page();
    QCOMPARE(p.strokes.size(), std::size_t{3});
    const Stroke& pen = *p.strokes[0];
    QCOMPARE(pen.type, StrokeType::Tool);
    QCOMPARE(pen.tool, Tool::Pen);
    QCOMPARE(pen.font.Color, rgbColor(0, 0, 0xFF)); // the drawing colour
    QCOMPARE(pen.before.pen.Width(), 6);            // thickness 3
    QCOMPARE(pen.points.size(), std::size_t{4});
    QCOMPARE(pen.points[2].at, QPoint(50, 40));
    QCOMPARE(pen.points[2].pressure, 0.5f);
    // w(0.5) = 1 + (12 - 1) * 0.5^0.7 = 7.77, rounded: lo a quarter of 6 (1), hi twice it.
    QCOMPARE(pen.points[2].size, 8);
    QVERIFY(pen.released);
    QVERIFY(pen.bounds.contains(QPoint(30, 12)));
    QCOMPARE(p.strokes[1]->tool, Tool::NumberedMark);
    QCOMPARE(p.strokes[1]->markNumber, 1);
    QCOMPARE(p.strokes[2]->type, StrokeType::Clear);
    QCOMPARE(firstShownStroke(p.strokes), std::size_t{3}); // a clearing hides the rest
    QVERIFY(samePixels(w.replayed(), w.capture));
}

// Two strokes, one under the eraser's path, one far from it: only the first is named, and the
// picture drawn again without the eraser's own squares is the picture drawn.
void DocumentTest::anEraserTakesFromTheStrokesUnderItsSquaresOnly() {
    Whiteboard w;
    w.use(Tool::Pen, 2, 0xFF0000);
    w.run({press(5, 20), move(60, 20), release(60, 20)});
    w.run({press(5, 70), move(60, 70), release(60, 70)});
    w.use(Tool::Eraser, 2);
    w.run({press(40, 30), move(50, 30), release(50, 30)});
    const DocumentPage& p = w.page();
    QCOMPARE(p.strokes.size(), std::size_t{3});
    const Stroke& eraser = *p.strokes[2];
    QVERIFY(eraser.erases());
    QCOMPARE(eraser.erased.size(), std::size_t{1});
    QCOMPARE(eraser.erased[0].stroke, p.strokes[0]->id);
    // Squares of 18 above and left of (40..50, 30): the first line is gone from x 22 to 49.
    QCOMPARE(rgb(w.image(), 30, 20), rgb(w.capture, 30, 20));
    QCOMPARE(rgb(w.image(), 10, 20), 0xFF0000u);
    QVERIFY(samePixels(w.replayed(), w.image()));
}

void DocumentTest::aTextInTheMiddleOfAnEraserStrokeIsOneStepOfThreeRecords() {
    Whiteboard w;
    w.use(Tool::Text, 2, 0x0000FF);
    QVERIFY(w.board.press({10, 10}));
    w.board.release({10, 10});
    w.use(Tool::Eraser, 2); // the box stays open
    w.run({press(30, 60), move(40, 60)});
    w.board.commitText(QStringLiteral("Hi"));
    w.run({move(60, 60), release(70, 60)});
    const DocumentPage& p = w.page();
    QCOMPARE(p.strokes.size(), std::size_t{3});
    QCOMPARE(p.done.size(), std::size_t{1}); // one undo step
    QCOMPARE(p.done[0].inserted.size(), std::size_t{3});
    QVERIFY(p.strokes[0]->erases());
    QCOMPARE(p.strokes[1]->type, StrokeType::Text);
    QCOMPARE(p.strokes[1]->text, QStringLiteral("Hi"));
    QCOMPARE(p.strokes[1]->textAt, QPoint(10, 10));
    QVERIFY(p.strokes[2]->erases());
    QVERIFY(p.strokes[2]->continued);
    QVERIFY(samePixels(w.replayed(), w.image()));
    QVERIFY(w.board.undo());
    QVERIFY(w.page().strokes.empty());
    QVERIFY(samePixels(w.image(), w.capture));
}

void DocumentTest::undoAndRedoAreStepsOfTheList() {
    Whiteboard w;
    w.use(Tool::Rectangle, 1, 0x00FF00);
    w.run({press(10, 10), move(50, 50), release(50, 50)});
    w.use(Tool::Line, 1, 0x0000FF);
    w.run({press(10, 60), move(100, 60), release(100, 60)});
    const StrokeRef line = w.page().strokes.back();
    QVERIFY(w.board.undo());
    QCOMPARE(w.page().strokes.size(), std::size_t{1});
    QCOMPARE(w.page().undone.size(), std::size_t{1});
    QVERIFY(samePixels(w.replayed(), w.image()));
    QVERIFY(w.board.redo());
    QCOMPARE(w.page().strokes.back(), line); // the same record, not a copy
    QVERIFY(samePixels(w.replayed(), w.image()));
    QVERIFY(w.board.undo());
    w.use(Tool::Pen, 1);
    w.run({press(5, 5), move(6, 6), release(6, 6)});
    QVERIFY(w.page().undone.empty()); // a new stroke: nothing left to redo
    QVERIFY(!w.board.redo());
}

void DocumentTest::aPageLeftKeepsItsStrokesButNoPicture() {
    Whiteboard w;
    w.use(Tool::Pen, 2, 0xFF00FF);
    w.run({press(5, 5), move(80, 60), release(80, 60)});
    const QImage drawn = w.image().copy();
    QVERIFY(w.board.nextPage());
    const DocumentPage& left = w.board.pageRecord(0);
    QVERIFY(!left.checkpoint);
    QCOMPARE(left.strokes.size(), std::size_t{1});
    QCOMPARE(left.base.cacheKey(), w.capture.cacheKey()); // the frozen screen, shared
    QVERIFY(w.board.previousPage());
    QVERIFY(samePixels(w.image(), drawn));
    QCOMPARE(w.board.history().undoSteps(), std::size_t{1}); // its history came back with it
}

void DocumentTest::aPageTooSlowToReplayKeepsItsPicture() {
    BoardOverCapture w(gradient(800, 600));
    QVERIFY(w.board.nextPage()); // a white page: each fill paints over the one before
    // Full-page fills: each costs the page's every pixel again in a replay.
    for (int i = 0; i < 60; ++i) {
        w.use(Tool::FilledRectangle, 1, i % 2 ? 0x808080 : 0x204060);
        w.run({press(0, 0), move(800, 600), release(800, 600)});
    }
    QCOMPARE(w.board.pageRecord(1).strokes.size(), std::size_t{60});
    QVERIFY(w.board.previousPage());
    QVERIFY(w.board.pageRecord(1).checkpoint != nullptr);
    QVERIFY(!w.board.pageRecord(0).checkpoint); // nothing drawn there: nothing kept
    QVERIFY(w.board.nextPage());
    QVERIFY(!w.board.pageRecord(1).checkpoint); // shown: the picture is the board's again
    QCOMPARE(rgb(w.board.picture()->Image(), 400, 300), 0x808080u);
}

void DocumentTest::liveModesPageHasAPlainBase() {
    Board board(1, {});
    board.startLive({60, 40});
    const DocumentPage& p = board.pageRecord(0);
    QVERIFY(p.base.isNull());                               // no picture kept beside the ink layer
    QCOMPARE(p.basePicture().pixel(59, 39), QRgb{liveKey}); // the key: nothing drawn
    board.chooseTool(Tool::Pen, 10000);
    board.press({5, 5});
    board.move({40, 30});
    board.release({40, 30});
    board.chooseTool(Tool::Eraser, 10000);
    board.press({30, 25});
    board.release({30, 25});
    const QImage again =
        replayPage(p.basePicture(), PixelFormat::trueColour(), p.strokes, p.state)->Image();
    QVERIFY(samePixels(again, board.picture()->Image()));
}

void DocumentTest::listenersAreToldWhatChanged() {
    Whiteboard w;
    Recorder r;
    w.board.document().addListener(&r);
    w.use(Tool::Pen, 1, 0xFF0000);
    r.heard.clear();
    r.areas.clear();
    w.run({press(10, 10), move(40, 30), release(40, 30)});
    // Areas as the stroke is drawn; the strokes once, at its end.
    QCOMPARE(r.heard.count("strokes"), 1);
    QCOMPARE(r.heard.last(), QStringLiteral("strokes"));
    QVERIFY(r.heard.count("areas") >= 2);
    QRect all;
    for (const QRect& a : r.areas)
        all |= a;
    QVERIFY(all.contains(QRect(10, 10, 31, 21)));
    QVERIFY(w.board.takeDirty().empty()); // told, not kept to be asked for

    r.heard.clear();
    w.use(Tool::Text);
    QVERIFY(w.board.press({20, 50}));
    w.use(Tool::Pen); // closes the box: its text is not painted
    QVERIFY(r.heard.contains("text closed"));

    r.heard.clear();
    QVERIFY(w.board.undo());
    QVERIFY(r.heard.contains("strokes"));
    QVERIFY(w.board.redo());
    w.use(Tool::Select);
    w.board.selectAll();
    QVERIFY(w.board.moveSelection({3, 0}));
    QVERIFY(w.board.nextPage());
    QCOMPARE(r.heard.last(), QStringLiteral("page"));
    // Every change of a page's list, as it was made: the stroke put in, taken out by the undo,
    // put in again, then taken out and put in at its place by the move.
    QCOMPARE(r.edits, (QStringList{"0: -0 +1", "0: -1 +0", "0: -0 +1", "0: -1 +1"}));
    w.board.document().removeListener(&r);
}

QTEST_MAIN(DocumentTest)
#include "tst_document.moc"
