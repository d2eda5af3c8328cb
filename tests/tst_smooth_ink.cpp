// Smoothed ink and recognised shapes on the Board: a smoothed pen stroke has soft edges and is
// drawn again from its record to the same pixels; without the choice the pen draws the canvas's
// hard pixels as ever; a rough rectangle held still at its end becomes a rectangle drawn in its
// colour (never the frozen screen's AND mix), as a second undo step; a stroke lifted without
// holding, or a scribble, stays as drawn.

#include "BoardDriver.h"
#include "Replay.h"

#include <QFile>
#include <QTest>
#include <QTextStream>
#include <set>

using namespace testboard;
using namespace testpic;

namespace {

// A recorded stroke's points (tests/data/ink/shapes/*.txt: "x y pressure time" a line).
std::vector<QPoint> recorded(const QString& name) {
    QFile f(QStringLiteral(TEST_DATA_DIR "/ink/shapes/%1.txt").arg(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
    QTextStream in(&f);
    std::vector<QPoint> points;
    bool reading = false;
    while (!in.atEnd()) {
        const QStringList w = in.readLine().split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty() || w[0].startsWith('#')) continue;
        if (reading)
            points.emplace_back(w[0].toInt(), w[1].toInt());
        else if (w[0] == "points")
            reading = true;
    }
    return points;
}

struct Page : BoardOverCapture {
    explicit Page(const QImage& picture) : BoardOverCapture(picture) {}
    QImage image() const { return board.picture()->Image(); }
    const DocumentPage& record() const { return board.pageRecord(board.pageIndex()); }
    bool matchesItsRecord() const {
        const DocumentPage& p = record();
        return samePixels(
            replayPage(p.basePicture(), PixelFormat::trueColour(), p.strokes, p.state)->Image(),
            image());
    }
    // The points pressed, moved through, and (unless held) released at the last.
    void drawThrough(const std::vector<QPoint>& points, bool release = true) {
        board.press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            board.move(points[i]);
        if (release) board.release(points.back());
    }
};

std::set<std::uint32_t> coloursIn(const QImage& img) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(rgb(img, x, y));
    return colours;
}

} // namespace

class SmoothInkTest : public QObject {
    Q_OBJECT
private slots:
    void aSmoothedStrokeHasSoftEdgesAndReplays();
    void withoutTheChoiceThePenIsAsEver();
    void aRoughRectangleHeldStillBecomesARectangle();
    void whatIsNotHeldOrNotAShapeStaysAsDrawn();
};

void SmoothInkTest::aSmoothedStrokeHasSoftEdgesAndReplays() {
    Page w(filled(200, 120, 0xFFFFFF));
    w.use(Tool::Pen, 3, 0x0000FF);
    w.board.setInk({true, false});
    w.drawThrough({{20, 20}, {60, 45}, {100, 70}, {150, 95}});
    QVERIFY(w.record().strokes.back()->smoothed);
    QVERIFY(w.matchesItsRecord());
    // Between white and blue along the edge: pixels of neither.
    int between = 0;
    for (std::uint32_t c : coloursIn(w.image()))
        if (c != 0xFFFFFFu && c != 0x0000FFu) ++between;
    QVERIFY2(between > 10, qPrintable(QString::number(between)));
    // The stroke's middle is the pen's colour.
    QCOMPARE(rgb(w.image(), 60, 45), 0x0000FFu);
    QVERIFY(w.board.undo());
    QVERIFY(samePixels(w.image(), filled(200, 120, 0xFFFFFF)));
}

void SmoothInkTest::withoutTheChoiceThePenIsAsEver() {
    Page w(filled(200, 120, 0xFFFFFF));
    w.use(Tool::Pen, 3, 0x0000FF);
    w.drawThrough({{20, 20}, {60, 45}, {100, 70}, {150, 95}});
    QVERIFY(!w.record().strokes.back()->smoothed);
    QCOMPARE(coloursIn(w.image()), (std::set<std::uint32_t>{0xFFFFFFu, 0x0000FFu}));
}

// On a dark screen the AND mix would hide a yellow rectangle: the shape is drawn in its colour.
void SmoothInkTest::aRoughRectangleHeldStillBecomesARectangle() {
    Page w(filled(800, 600, 0x202020));
    w.use(Tool::Pen, 2, 0xFFFF00);
    w.board.setInk({false, true});
    const std::size_t steps = w.board.history().undoSteps();
    const std::vector<QPoint> rough = recorded("rectangle");
    w.drawThrough(rough, false);
    QVERIFY(w.board.recogniseHeldStroke(Board::clockMs() + 600));
    const Stroke& shape = *w.record().strokes.back();
    QCOMPARE(shape.type, StrokeType::Shape);
    QCOMPARE(shape.shape.size(), std::size_t{1});
    QCOMPARE(shape.shape[0].size(), std::size_t{5}); // four corners, round to the first
    QCOMPARE(w.board.history().undoSteps(), steps + 2);
    QVERIFY(w.matchesItsRecord());
    // A corner's pixel in the pen's colour, not AND-mixed with the dark screen (0x202000).
    const QPointF corner = shape.shape[0][1];
    QCOMPARE(rgb(w.image(), qRound(corner.x()), qRound(corner.y())), 0xFFFF00u);
    // The rest of the press draws nothing.
    w.board.move({10, 10});
    w.board.release({10, 10});
    QCOMPARE(w.record().strokes.size(), std::size_t{1});
    // Undo: the freehand stroke as drawn comes back; once more, the screen.
    QVERIFY(w.board.undo());
    QCOMPARE(w.record().strokes.back()->type, StrokeType::Tool);
    QVERIFY(w.matchesItsRecord());
    QVERIFY(w.board.undo());
    QVERIFY(samePixels(w.image(), filled(800, 600, 0x202020)));
}

void SmoothInkTest::whatIsNotHeldOrNotAShapeStaysAsDrawn() {
    Page w(filled(800, 600, 0xFFFFFF));
    w.use(Tool::Pen, 2, 0x000000);
    w.board.setInk({false, true});
    w.drawThrough(recorded("rectangle")); // lifted without holding
    QCOMPARE(w.record().strokes.back()->type, StrokeType::Tool);
    w.drawThrough(recorded("scribble"), false);
    QVERIFY(!w.board.recogniseHeldStroke(Board::clockMs() + 600));
    w.board.release(recorded("scribble").back());
    QCOMPARE(w.record().strokes.back()->type, StrokeType::Tool);
    // Not yet half a second still: nothing either (in red, over the first black one).
    w.use(Tool::Pen, 2, 0xFF0000);
    w.drawThrough(recorded("rectangle"), false);
    QVERIFY(!w.board.recogniseHeldStroke(Board::clockMs()));
    w.board.release(recorded("rectangle").back());
    QCOMPARE(w.record().strokes.size(), std::size_t{3});
}

QTEST_MAIN(SmoothInkTest)
#include "tst_smooth_ink.moc"
