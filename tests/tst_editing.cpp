// Editing what was drawn, on the Board: picking strokes up (topmost, within the tolerance, the
// rubber rectangle), every change and its undo and redo, resizing with Shift, what an eraser
// took travelling with its stroke, copy and paste between pages, a text opened again, and the
// stroke eraser. Each change is drawn again by the pixel rules the strokes were made by.

#include "BoardDriver.h"
#include "Replay.h"
#include "StrokeGeometry.h"

#include <QTest>

using namespace testboard;
using namespace testpic;

namespace {

constexpr std::uint32_t paper = 0xFFFFFF;

// A white page 200x120 with a red horizontal line at y 30 (x 20 to 120) and a blue one at
// y 80 (x 20 to 120), thickness 2 (3 pixels).
struct TwoLines : BoardOverCapture {
    std::uint64_t red = 0, blue = 0;
    TwoLines() : BoardOverCapture(filled(200, 120, paper)) {
        use(Tool::Line, 2, 0xFF0000);
        run({press(20, 30), move(120, 30), release(120, 30)});
        red = last();
        use(Tool::Line, 2, 0x0000FF);
        run({press(20, 80), move(120, 80), release(120, 80)});
        blue = last();
        use(Tool::Select);
    }
    std::uint64_t last() const { return page().strokes.back()->id; }
    const DocumentPage& page() const { return board.pageRecord(board.pageIndex()); }
    QImage image() const { return board.picture()->Image(); }
    std::uint32_t at(int x, int y) const { return rgb(image(), x, y); }
    // The picture drawn again from the page's record: what any change must equal.
    bool matchesItsRecord() const {
        const DocumentPage& p = page();
        return samePixels(
            replayPage(p.basePicture(), PixelFormat::trueColour(), p.strokes, p.state)->Image(),
            image());
    }
    void click(int x, int y, bool shift = false) {
        board.setPointerContext({shift, 4, 6});
        run({press(x, y), release(x, y)});
    }
    void drag(QPoint from, QPoint to, bool shift = false) {
        board.setPointerContext({shift, 4, 6});
        board.press(from);
        board.move((from + to) / 2, shift);
        board.move(to, shift);
        board.release(to);
    }
};

} // namespace

class EditingTest : public QObject {
    Q_OBJECT
private slots:
    void aClickPicksTheTopmostStrokeWithinTheTolerance_data();
    void aClickPicksTheTopmostStrokeWithinTheTolerance();
    void shiftClickAddsAndTakesOut();
    void theRubberRectangleSelectsWhatLiesWhollyInside();
    void onlyWhatWasDrawnCanBeSelected();
    void eachChangeIsOneStepUndoneAndRedone_data();
    void eachChangeIsOneStepUndoneAndRedone();
    void aDragMovesAndAHandleResizes();
    void shiftKeepsTheProportions();
    void whatTheEraserTookTravelsWithTheStroke();
    void aMovedFigureKeepsItsPixelRules();
    void copyAndPasteBetweenPages();
    void aTextOpensAgainAndTakesItsNewText();
    void theStrokeEraserTakesWholeStrokesAsOneStep();
};

void EditingTest::aClickPicksTheTopmostStrokeWithinTheTolerance_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QString>("picked");
    // The red line's ink is y 29 to 31 (3 pixels wide, centred on 30).
    QTest::addRow("on the line") << QPoint(60, 30) << 4.0 << "red";
    QTest::addRow("4 pixels above its ink") << QPoint(60, 25) << 4.0 << "red";
    QTest::addRow("6 pixels above its ink") << QPoint(60, 23) << 4.0 << "none";
    QTest::addRow("beyond its end") << QPoint(126, 30) << 4.0 << "none";
    QTest::addRow("a zoomed view's tolerance: 4 screen pixels at 4x")
        << QPoint(60, 26) << 1.0 << "none";
    QTest::addRow("the same, 1 pixel above its ink") << QPoint(60, 28) << 1.0 << "red";
    QTest::addRow("the blue line") << QPoint(60, 81) << 4.0 << "blue";
}

void EditingTest::aClickPicksTheTopmostStrokeWithinTheTolerance() {
    QFETCH(QPoint, at);
    QFETCH(double, tolerance);
    QFETCH(QString, picked);
    TwoLines w;
    const std::uint64_t hit = w.board.strokeAt(at, tolerance);
    QCOMPARE(hit == w.red ? "red" : hit == w.blue ? "blue" : hit ? "other" : "none", picked);
}

void EditingTest::shiftClickAddsAndTakesOut() {
    TwoLines w;
    // A green line over the red one: the click picks the topmost, the green.
    w.use(Tool::Line, 2, 0x00FF00);
    w.run({press(20, 31), move(120, 31), release(120, 31)});
    const std::uint64_t green = w.last();
    w.use(Tool::Select);
    w.click(60, 30);
    QCOMPARE(w.board.selection(), std::vector<std::uint64_t>{green});
    w.click(60, 80, true);
    QCOMPARE(w.board.selection(), (std::vector<std::uint64_t>{w.blue, green}));
    w.click(60, 80, true);
    QCOMPARE(w.board.selection(), std::vector<std::uint64_t>{green});
    w.click(170, 110); // nothing there: the selection goes
    QVERIFY(w.board.selection().empty());
}

void EditingTest::theRubberRectangleSelectsWhatLiesWhollyInside() {
    TwoLines w;
    w.drag({10, 10}, {130, 50}); // the red line wholly, the blue not
    QCOMPARE(w.board.selection(), std::vector<std::uint64_t>{w.red});
    w.drag({10, 10}, {100, 100}); // both cut at x 100: neither
    QVERIFY(w.board.selection().empty());
    w.board.selectAll();
    QCOMPARE(w.board.selection(), (std::vector<std::uint64_t>{w.red, w.blue}));
    // The lines' ink: x 19 to 121 (the pen's pixel either side of its ends), y 29 to 81.
    QCOMPARE(w.board.selectionFrame(), QRect(QPoint(19, 29), QPoint(121, 81)));
}

void EditingTest::onlyWhatWasDrawnCanBeSelected() {
    TwoLines w;
    w.use(Tool::Eraser, 2);
    w.run({press(150, 100), move(160, 100), release(160, 100)});
    QVERIFY(w.board.clearPage());
    w.use(Tool::Pen, 2, 0x00FF00);
    w.run({press(30, 50), move(90, 50), release(90, 50)});
    const std::uint64_t pen = w.last();
    w.use(Tool::Select);
    w.board.selectAll(); // the lines are hidden by the clearing, the eraser and clearing not
    QCOMPARE(w.board.selection(), std::vector<std::uint64_t>{pen});
    QCOMPARE(w.board.strokeAt({60, 30}, 4), std::uint64_t{0}); // the hidden red line
}

void EditingTest::eachChangeIsOneStepUndoneAndRedone_data() {
    QTest::addColumn<QString>("change");
    for (const char* c : {"move", "recolour", "thicken", "delete", "duplicate", "nudge"})
        QTest::addRow("%s", c) << QString(c);
}

// Each change: the red line alone selected, changed, as stated pixels; undo gives the page back
// exactly, redo the change again; and the picture is always its record drawn again.
void EditingTest::eachChangeIsOneStepUndoneAndRedone() {
    QFETCH(QString, change);
    TwoLines w;
    const QImage before = w.image().copy();
    const std::size_t steps = w.board.history().undoSteps();
    w.board.select({w.red});
    bool done = false;
    if (change == "move") done = w.board.moveSelection({0, 20});
    if (change == "recolour") done = w.board.recolourSelection(rgbColor(0, 0x80, 0));
    if (change == "thicken") done = w.board.rethickenSelection(4);
    if (change == "delete") done = w.board.deleteSelection();
    if (change == "duplicate") done = w.board.duplicateSelection();
    if (change == "nudge") done = w.board.moveSelection({1, 0});
    QVERIFY(done);
    QCOMPARE(w.board.history().undoSteps(), steps + 1);
    QVERIFY(w.matchesItsRecord());
    if (change == "move") {
        QCOMPARE(w.at(60, 30), paper);
        QCOMPARE(w.at(60, 50), 0xFF0000u);
    }
    if (change == "recolour") QCOMPARE(w.at(60, 30), 0x008000u);
    if (change == "thicken") { // 9 pixels: y 26 to 34
        QCOMPARE(w.at(60, 26), 0xFF0000u);
        QCOMPARE(w.at(60, 34), 0xFF0000u);
        QCOMPARE(w.at(60, 36), paper);
    }
    if (change == "delete") QCOMPARE(w.at(60, 30), paper);
    if (change == "duplicate") {
        QCOMPARE(w.at(60, 30), 0xFF0000u);
        QCOMPARE(w.at(80, 50), 0xFF0000u); // 20 down and right
        QCOMPARE(w.page().strokes.size(), std::size_t{3});
    }
    if (change == "nudge") { // the canvas's line one pixel to the right, nothing else
        BoardOverCapture drawn(filled(200, 120, paper));
        drawn.use(Tool::Line, 2, 0xFF0000);
        drawn.run({press(21, 30), move(121, 30), release(121, 30)});
        drawn.use(Tool::Line, 2, 0x0000FF);
        drawn.run({press(20, 80), move(120, 80), release(120, 80)});
        QVERIFY(samePixels(w.image(), drawn.board.picture()->Image()));
    }
    const QImage after = w.image().copy();
    QVERIFY(w.board.undo());
    QVERIFY(samePixels(w.image(), before));
    QVERIFY(w.matchesItsRecord());
    QVERIFY(w.board.redo());
    QVERIFY(samePixels(w.image(), after));
    QVERIFY(w.matchesItsRecord());
}

void EditingTest::aDragMovesAndAHandleResizes() {
    TwoLines w;
    w.click(60, 30);
    QCOMPARE(w.board.selection(), std::vector<std::uint64_t>{w.red});
    w.drag({60, 30}, {70, 60}); // inside the frame: moved by (10, 30)
    QCOMPARE(w.at(60, 30), paper);
    QCOMPARE(w.at(35, 60), 0xFF0000u);
    QVERIFY(w.matchesItsRecord());
    QCOMPARE(w.board.history().undoSteps(), std::size_t{3});
    // The frame is x 29 to 131, y 59 to 61 (the ink's); its right-middle handle dragged 103
    // pixels right doubles the width (103 to 206) from its left edge, x 29: the press point 30
    // goes to 29 + 1 * 2 = 31, the end 130 to 29 + 101 * 2 = 231; the pen keeps its 3 pixels.
    const QRect frame = w.board.selectionFrame();
    QCOMPARE(frame, QRect(QPoint(29, 59), QPoint(131, 61)));
    w.drag({131, 60}, {234, 60});
    const Stroke& resized = *w.page().strokes[w.page().indexOf(w.red)];
    QCOMPARE(resized.points.front().at, QPoint(31, 60));
    QCOMPARE(resized.points.back().at.x(), 231);
    QCOMPARE(resized.before.pen.Width(), 3);
    QVERIFY(w.matchesItsRecord());
}

void EditingTest::shiftKeepsTheProportions() {
    BoardOverCapture w(filled(300, 300, paper));
    w.use(Tool::Rectangle, 1, 0x000000);
    w.run({press(10, 10), move(60, 40), release(60, 40)});
    w.use(Tool::Select);
    w.board.selectAll();
    const QRect frame = w.board.selectionFrame();
    // The bottom-right handle dragged 50 right and 10 down: with Shift, both scale by the larger
    // factor (width 51 -> 101: about 1.98) from the top-left corner.
    const QTransform t = SelectTool::resizing(
        frame, SelectTool::Handle::BottomRight,
        SelectTool::handlePoint(frame, SelectTool::Handle::BottomRight),
        SelectTool::handlePoint(frame, SelectTool::Handle::BottomRight) + QPointF(50, 10), true);
    QCOMPARE(t.m11(), t.m22());
    QVERIFY(t.m11() > 1.9 && t.m11() < 2.1);
    const QTransform free =
        SelectTool::resizing(frame, SelectTool::Handle::BottomRight, QPointF(frame.bottomRight()),
                             QPointF(frame.bottomRight()) + QPointF(50, 10), false);
    QVERIFY(free.m11() > 1.9 && free.m22() < 1.5);
}

// A red line erased in its middle, then moved down: the gap moves with it, and the page under
// where the gap was stays white.
void EditingTest::whatTheEraserTookTravelsWithTheStroke() {
    TwoLines w;
    w.use(Tool::Eraser, 1); // a square of 6
    w.run({press(70, 34), move(75, 34), release(75, 34)});
    QCOMPARE(w.at(67, 30), paper); // erased: x 64 to 74
    QCOMPARE(w.at(60, 30), 0xFF0000u);
    w.use(Tool::Select);
    w.board.select({w.red});
    QVERIFY(w.board.moveSelection({0, 40}));
    QVERIFY(w.matchesItsRecord());
    QCOMPARE(w.at(60, 70), 0xFF0000u);
    QCOMPARE(w.at(67, 70), paper); // the gap came along
    QCOMPARE(w.at(67, 30), paper);
    QVERIFY(w.board.undo());
    QCOMPARE(w.at(67, 30), paper);
    QCOMPARE(w.at(60, 30), 0xFF0000u);
}

// An ellipse moved is the canvas's ellipse at the new place, pixel for pixel.
void EditingTest::aMovedFigureKeepsItsPixelRules() {
    BoardOverCapture moved(gradient(160, 120)), drawn(gradient(160, 120));
    moved.use(Tool::FilledEllipse, 3, 0xE0C020);
    moved.run({press(10, 10), move(70, 50), release(70, 50)});
    moved.use(Tool::Select);
    moved.board.selectAll();
    QVERIFY(moved.board.moveSelection({37, 41}));
    drawn.use(Tool::FilledEllipse, 3, 0xE0C020);
    drawn.run({press(47, 51), move(107, 91), release(107, 91)});
    QVERIFY(samePixels(moved.board.picture()->Image(), drawn.board.picture()->Image()));
}

void EditingTest::copyAndPasteBetweenPages() {
    TwoLines w;
    w.use(Tool::Eraser, 1);
    w.run({press(70, 34), move(75, 34), release(75, 34)});
    w.use(Tool::Select);
    w.board.select({w.red});
    const Board::StrokeClip clip = w.board.copySelection();
    QCOMPARE(clip.strokes.size(), std::size_t{1});
    QCOMPARE(clip.erasers.size(), std::size_t{1});
    QCOMPARE(w.board.selectionPicture().size(), QSize(103, 3)); // the frame x 19 to 121, y 29 to 31
    QVERIFY(w.board.nextPage());
    QVERIFY(w.board.selection().empty());
    QVERIFY(w.board.paste(clip));
    QCOMPARE(w.at(60, 30), 0xFF0000u); // where it was, on the white page
    QCOMPARE(w.at(67, 30), paper);     // its erased part stays erased
    QCOMPARE(w.at(60, 80), paper);     // only what was copied
    QCOMPARE(w.board.selection().size(), std::size_t{1});
    QVERIFY(w.board.selection()[0] != w.red); // a copy of its own
    QVERIFY(w.matchesItsRecord());
    QVERIFY(w.board.undo());
    QVERIFY(samePixels(w.image(), filled(200, 120, paper)));
}

void EditingTest::aTextOpensAgainAndTakesItsNewText() {
    BoardOverCapture w(filled(300, 100, paper));
    w.use(Tool::Text, 2, 0x0000FF);
    QVERIFY(w.board.press({20, 20}));
    w.board.release({20, 20});
    w.board.commitText(QStringLiteral("iii"));
    const std::uint64_t text = w.board.pageRecord(0).strokes.back()->id;
    w.use(Tool::Select);
    QCOMPARE(w.board.strokeAt({24, 30}, 4), text);
    QVERIFY(w.board.reopenText(text));
    QCOMPARE(w.board.textOf(text), QStringLiteral("iii"));
    QCOMPARE(w.board.strokes().textPoint(), QPoint(20, 20));
    w.board.commitText(QStringLiteral("WWWWWW"));
    const DocumentPage& p = w.board.pageRecord(0);
    QCOMPARE(p.strokes.size(), std::size_t{1});
    QCOMPARE(p.strokes[0]->id, text);
    QCOMPARE(p.strokes[0]->text, QStringLiteral("WWWWWW"));
    // The wide text reaches far beyond where "iii" ended.
    bool blueFarRight = false;
    for (int y = 20; y < 50; ++y)
        blueFarRight |= rgb(w.board.picture()->Image(), 70, y) != paper;
    QVERIFY(blueFarRight);
    QVERIFY(w.board.undo());
    QCOMPARE(w.board.pageRecord(0).strokes[0]->text, QStringLiteral("iii"));
}

void EditingTest::theStrokeEraserTakesWholeStrokesAsOneStep() {
    TwoLines w;
    w.use(Tool::StrokeEraser, 1); // a square of 6 above and left of the pointer
    const std::size_t steps = w.board.history().undoSteps();
    w.board.press({62, 20});
    w.board.move({63, 33});         // its square crosses the red line at x 57 to 63
    QCOMPARE(w.at(100, 30), paper); // the whole line goes at once, while the button is held
    QCOMPARE(w.at(100, 80), 0x0000FFu);
    w.board.move({64, 70});
    w.board.release({64, 70}); // not down to the blue line
    QCOMPARE(w.at(100, 80), 0x0000FFu);
    QCOMPARE(w.page().strokes.size(), std::size_t{1});
    QCOMPARE(w.board.history().undoSteps(), steps + 1);
    QVERIFY(w.matchesItsRecord());
    QVERIFY(w.board.undo());
    QCOMPARE(w.at(100, 30), 0xFF0000u);
    QCOMPARE(w.page().strokes.size(), std::size_t{2});
}

QTEST_MAIN(EditingTest)
#include "tst_editing.moc"
