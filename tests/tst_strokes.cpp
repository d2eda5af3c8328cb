// The stroke engine over plain data: press, move and release per tool on a small known
// background; arrowheads; the pen mode carried from stroke to stroke; the eraser square.

#include "DrawingSettings.h"
#include "StrokeEngine.h"

#include <QTest>

namespace {

// Plain RGB without alpha. QImage::pixel() returns an opaque alpha byte as well, so pixels are
// masked with 0xFFFFFF before they are compared with these.
constexpr uint white = 0xFFFFFF, red = 0xFF0000, black = 0x000000;

QImage filled(int w, int h, uint rgb) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF000000u | rgb);
    return img;
}

// Neighbouring pixels differ, so a copy shifted by one pixel is noticed. Red wraps at x = 32 (32 *
// 8 = 256, masked to 0), so columns 32 to 39 repeat columns 0 to 7; green does not wrap within 30
// rows.
QImage gradient(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 8 & 0xFF, y * 8 & 0xFF, 0x80));
    return img;
}

// The font handed to MouseDown also supplies the stroke colour, so this is what makes pens and
// brushes red in the tests below.
TFont redFont() {
    TFont f = labelFontAtStart();
    f.Color = rgbColor(255, 0, 0);
    return f;
}

// Background and edit layer start with the same picture, as after a capture. The engine is built
// from both layers and must stay declared after them, since members are initialised in declaration
// order.
struct Board {
    TImageLayer back{40, 30, false};
    TImageLayer edit{40, 30, true};
    StrokeEngine engine{back, edit};
    explicit Board(const QImage& capture) {
        back.SetPicture(capture);
        edit.SetPicture(capture);
        // One pixel wide, so the tests can name the exact pixels of a line. Tests that want a
        // thicker pen set it afterwards.
        edit.Canvas().Pen.SetWidth(1);
    }
    uint at(int x, int y) const { return edit.Picture()->Image().pixel(x, y) & 0xFFFFFF; }
    // A deep copy, so a picture kept for comparison does not follow later strokes.
    QImage image() const { return edit.Picture()->Image().copy(); }
    // The first point is the press and the others are moves; the release is given apart because it
    // may lie elsewhere. The list must not be empty. It is passed by value since takeFirst()
    // removes the press from it. A single point makes a click without a move.
    void stroke(int tool, QList<QPoint> pts, QPoint release, int eraser = 12) {
        engine.MouseDown(tool, pts.takeFirst(), redFont(), eraser);
        for (QPoint p : pts)
            engine.MouseMove(tool, p, eraser);
        engine.MouseUp(tool, release, eraser);
    }
};

} // namespace

class Strokes : public QObject {
    Q_OBJECT
private slots:
    void arrowBarbs_data();
    void arrowBarbs();
    void penIsOnePolylineThroughEveryPosition();
    void eraserRestoresItsSquare_data();
    void eraserRestoresItsSquare();
    void figuresEndAtTheLastMoveNotTheRelease_data();
    void figuresEndAtTheLastMoveNotTheRelease();
    void rubberBandRemovesThePreviousFigure();
    void firstRubberBandFigureLeavesAMark();
    void penAfterFilledRectangleDarkens();
    void filledRectangleFiltersTheScreen();
    void arrowsGetTheirHeads();
    void releaseWithoutStrokeChangesNothing();
    void textToolOpensBoxAndPaintsAtThePress();
    void eraserPressWhileTextBoxOpenMovesThePaintPoint();
    void textIsCutAtTheLayersEdge();
    void extremeInputIsClipped();
    void pressAtRestGivesAWhitePicture();
};

// A barb ends 20 pixels back along the shaft and 10 to the side. For "3-4-5" the shaft is 50 long
// with direction (0.6, 0.8): back from (30,40) by (12,16) is (18,24), and the sideways step (-8,6)
// gives (10,30) and, reversed, (26,18).
void Strokes::arrowBarbs_data() {
    QTest::addColumn<QPoint>("tail");
    QTest::addColumn<QPoint>("tip");
    QTest::addColumn<bool>("painted");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::newRow("right") << QPoint(100, 100) << QPoint(200, 100) << true << QPoint(180, 110)
                           << QPoint(180, 90);
    QTest::newRow("left") << QPoint(200, 100) << QPoint(100, 100) << true << QPoint(120, 90)
                          << QPoint(120, 110);
    QTest::newRow("3-4-5") << QPoint(0, 0) << QPoint(30, 40) << true << QPoint(10, 30)
                           << QPoint(26, 18);
    QTest::newRow("sloped") << QPoint(10, 10) << QPoint(50, 30) << true << QPoint(27, 30)
                            << QPoint(36, 12);
    // The first barb works out at about (19.2, -8.5). Truncation gives y = -8, where rounding down
    // would give -9.
    QTest::newRow("truncated toward zero")
        << QPoint(40, 0) << QPoint(0, 3) << true << QPoint(19, -8) << QPoint(20, 11);
    // The head keeps its size on a one-pixel shaft, so the barbs reach back past the tail.
    QTest::newRow("shorter than the head")
        << QPoint(100, 100) << QPoint(101, 100) << true << QPoint(81, 110) << QPoint(81, 90);
    // Without a length there is no direction to turn the barbs from; "painted" is false and the
    // points carry no meaning.
    QTest::newRow("tail on tip") << QPoint(100, 100) << QPoint(100, 100) << false << QPoint()
                                 << QPoint();
    // Beyond the 46,340 pixels a 32-bit square would hold: same head, no overflow.
    QTest::newRow("far apart") << QPoint(-60000, 100) << QPoint(60000, 100) << true
                               << QPoint(59980, 110) << QPoint(59980, 90);
}

void Strokes::arrowBarbs() {
    QFETCH(QPoint, tail);
    QFETCH(QPoint, tip);
    QFETCH(bool, painted);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    const ArrowBarbs b = StrokeEngine::arrowBarbs(tail.x(), tail.y(), tip.x(), tip.y());
    QCOMPARE(b.painted, painted);
    if (!painted) return;
    QCOMPARE(b.first, first);
    QCOMPARE(b.second, second);
}

void Strokes::penIsOnePolylineThroughEveryPosition() {
    Board b(filled(40, 30, white));
    // The pen draws on to the release point: the segment from (10,8) to (20,8) comes from the
    // release alone. Tools 3 to 9 ignore that point.
    b.stroke(toolPen, {{2, 2}, {10, 2}, {10, 8}}, {20, 8});
    for (int x = 2; x <= 9; ++x)
        QCOMPARE(b.at(x, 2), red);
    for (int y = 2; y <= 7; ++y)
        QCOMPARE(b.at(10, y), red);
    for (int x = 10; x <= 19; ++x)
        QCOMPARE(b.at(x, 8), red);
    QCOMPARE(b.at(20, 8), white); // a one-pixel line leaves out its end point
    QCOMPARE(b.engine.drawing, 0);
}

// The pointer is the lower right corner of the square and lies just outside it. At (5,5) with size
// 12 the square covers -7 to 4 both ways, which leaves 5 x 5 pixels inside the picture.
void Strokes::eraserRestoresItsSquare_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("size");
    QTest::addColumn<QRect>("restored");
    QTest::newRow("clipped at left and top") << QPoint(5, 5) << 12 << QRect(0, 0, 5, 5);
    QTest::newRow("inside") << QPoint(20, 20) << 6 << QRect(14, 14, 6, 6);
    QTest::newRow("beyond right and bottom") << QPoint(45, 33) << 18 << QRect(27, 15, 13, 15);
}

void Strokes::eraserRestoresItsSquare() {
    QFETCH(QPoint, at);
    QFETCH(int, size);
    QFETCH(QRect, restored);
    const QImage capture = gradient(40, 30);
    Board b(capture);
    // Blackens the edit layer while the background keeps the capture, so any gradient pixel seen
    // later must have been fetched from the background.
    b.edit.Canvas().CopyRect({0, 0, 40, 30}, TBitmap(filled(40, 30, black)).Canvas(),
                             {0, 0, 40, 30});
    b.engine.MouseDown(toolEraser, at, redFont(), size);
    b.engine.MouseUp(toolEraser, at, size);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            QCOMPARE(b.at(x, y), restored.contains(x, y) ? capture.pixel(x, y) & 0xFFFFFF : black);
}

void Strokes::figuresEndAtTheLastMoveNotTheRelease_data() {
    QTest::addColumn<int>("tool");
    for (int t = 3; t <= 9; ++t)
        QTest::addRow("tool %d", t) << t;
}

void Strokes::figuresEndAtTheLastMoveNotTheRelease() {
    QFETCH(int, tool);
    Board b(filled(40, 30, white));
    b.stroke(tool, {{4, 4}, {6, 6}, {20, 14}}, {35, 25});
    QCOMPARE(b.engine.lastPt, QPoint(20, 14));
    // Nothing reaches the release point's neighbourhood.
    for (int y = 22; y < 30; ++y)
        for (int x = 30; x < 40; ++x)
            QCOMPARE(b.at(x, y), white);
    // The mode a stroke leaves behind stays in force for the next one: rectangles and ellipses (4
    // to 7) leave pmMask, the line and the arrows leave pmCopy.
    const TPenMode after = b.edit.Canvas().Pen.Mode();
    QCOMPARE(after, (tool == 3 || tool >= 8) ? TPenMode::pmCopy : TPenMode::pmMask);
}

void Strokes::rubberBandRemovesThePreviousFigure() {
    for (int tool : {3, 4, 5, 6, 7}) {
        Board b(gradient(40, 30));
        b.edit.Canvas().Pen.SetWidth(3);
        b.engine.MouseDown(tool, {5, 5}, redFont(), 12);
        b.engine.MouseMove(tool, {7, 8}, 12);
        b.engine.MouseMove(tool, {20, 15}, 12);
        // Taken after the second move, not the first, because the first figure is painted in
        // whatever mode the pen had before the stroke.
        const QImage afterSecond = b.image();
        b.engine.MouseMove(tool, {30, 24}, 12);
        // The third move = the second's picture, its figure painted again in pmNotXor (gone)
        // and the new figure painted in pmNotXor.
        TBitmap expected(afterSecond);
        TCanvas& c = expected.Canvas();
        // Copies the pen after the third move, so its colour, width and pmNotXor apply here too.
        // The brush decides whether the shape is filled, which is why the lambda need not tell 4
        // from 5 or 6 from 7.
        c.Pen = b.edit.Canvas().Pen;
        c.Brush = b.edit.Canvas().Brush;
        auto figure = [&](QPoint end) {
            c.MoveTo(5, 5);
            if (tool == 3)
                c.LineTo(end.x(), end.y());
            else if (tool <= 5)
                c.Rectangle(5, 5, end.x(), end.y());
            else
                c.Ellipse(5, 5, end.x(), end.y());
        };
        // The order of these two does not matter. pmNotXor yields NOT(screen XOR pen), and
        // painting the same figure twice restores the screen whatever was painted in between.
        figure({30, 24});
        figure({20, 15});
        QVERIFY2(b.image() == expected.Image(), qPrintable(QStringLiteral("tool %1").arg(tool)));
    }
}

void Strokes::firstRubberBandFigureLeavesAMark() {
    // Right after the start (pmCopy in force) the first figure is painted in plain colour and
    // the repaint on the second move does not remove it.
    Board b(filled(40, 30, black));
    b.edit.Canvas().Pen.SetMode(TPenMode::pmCopy);
    b.engine.MouseDown(3, {2, 2}, redFont(), 12);
    b.engine.MouseMove(3, {6, 2}, 12);  // first figure: (2..5, 2) red in pmCopy
    // Column 2 is left out of the checks below, because this second figure runs down from (2,2)
    // and paints that pixel too.
    b.engine.MouseMove(3, {2, 20}, 12); // now pmNotXor
    // (3..5, 2): red, then NOT(red XOR red) = white.
    for (int x = 3; x <= 5; ++x)
        QCOMPARE(b.at(x, 2), white);
    b.engine.MouseUp(3, {2, 20}, 12);
    for (int x = 3; x <= 5; ++x)
        QCOMPARE(b.at(x, 2), white); // the mark stays
}

void Strokes::penAfterFilledRectangleDarkens() {
    Board b(filled(40, 30, white));
    // A black band on the left half.
    b.edit.Canvas().Pen.SetColor(clBlack);
    b.edit.Canvas().Brush.SetColor(clBlack);
    b.edit.Canvas().Rectangle(0, 0, 20, 30);
    b.stroke(5, {{25, 25}, {27, 27}, {30, 29}}, {30, 29}); // filled rectangle: pmMask after it
    QCOMPARE(b.edit.Canvas().Pen.Mode(), TPenMode::pmMask);
    // Neither the press nor the moves of the pen reset the mode, so pmMask combines pen and screen
    // with AND: black AND red stays black, white AND red is red.
    b.stroke(toolPen, {{2, 10}, {38, 10}}, {38, 10});
    QCOMPARE(b.at(5, 10), black); // over black: no trace
    QCOMPARE(b.at(30, 10), red);  // over white: the pen colour
}

void Strokes::filledRectangleFiltersTheScreen() {
    QImage capture = filled(40, 30, white);
    for (int x = 10; x < 14; ++x)
        capture.setPixel(x, 12, qRgb(0, 0, 0)); // black text on white
    Board b(capture);
    TFont yellow = redFont();
    yellow.Color = rgbColor(255, 255, 0);
    b.engine.MouseDown(5, {5, 5}, yellow, 12);
    // A short first move keeps the mark of the first figure within (5,5) to (8,8), away from the
    // two pixels checked below.
    b.engine.MouseMove(5, {8, 8}, 12);
    b.engine.MouseMove(5, {30, 20}, 12);
    b.engine.MouseUp(5, {30, 20}, 12);
    // The fill ANDs yellow with the screen: FFFFFF becomes FFFF00, and 000000 stays 0.
    QCOMPARE(b.at(20, 15), 0xFFFF00u); // white turned yellow
    QCOMPARE(b.at(11, 12), black);     // the text stays black
}

void Strokes::arrowsGetTheirHeads() {
    Board b(filled(40, 30, white));
    b.stroke(9, {{25, 15}, {26, 15}, {39, 15}}, {39, 15});
    // Shaft from (25,15) to (39,15); barbs at the tip run back towards (19, 25) and (19, 5),
    // at the tail away to (45, 5) and (45, 25): their first pixels lie next to the ends.
    QCOMPARE(b.at(30, 15), red);
    QCOMPARE(b.at(38, 14), red); // tip barb
    QCOMPARE(b.at(26, 14), red); // tail barb
    QCOMPARE(b.edit.Canvas().Pen.Mode(), TPenMode::pmCopy);
    Board click(filled(40, 30, white));
    // With tail and tip on one point arrowBarbs reports nothing to paint, and a one-pixel line to
    // its own start leaves out its end point, so no pixel is set.
    click.stroke(8, {{10, 10}}, {10, 10}); // a click: zero-length line, no head
    QCOMPARE(click.image(), filled(40, 30, white));
}

void Strokes::releaseWithoutStrokeChangesNothing() {
    Board b(filled(40, 30, white));
    b.engine.MouseUp(toolPen, {10, 10}, 12);
    // True tells the caller to open the text box. The press does not count as a stroke: "drawing"
    // stays 0, so the move and the release that follow paint nothing.
    QVERIFY(b.engine.MouseDown(toolText, {5, 5}, redFont(), 12));
    QCOMPARE(b.engine.drawing, 0);
    b.engine.MouseMove(toolText, {20, 20}, 12);
    b.engine.MouseUp(toolText, {20, 20}, 12);
    QCOMPARE(b.image(), filled(40, 30, white));
}

void Strokes::textToolOpensBoxAndPaintsAtThePress() {
    TImageLayer back(200, 60, false), edit(200, 60, true);
    back.SetPicture(filled(200, 60, white));
    edit.SetPicture(filled(200, 60, white));
    StrokeEngine engine(back, edit);
    // A rectangle first leaves pmMask; text does not care.
    engine.MouseDown(4, {150, 40}, redFont(), 12);
    engine.MouseMove(4, {152, 42}, 12);
    engine.MouseUp(4, {152, 42}, 12);
    TFont blue = labelFontAtStart();
    blue.Color = rgbColor(0, 0, 255);
    QVERIFY(engine.MouseDown(toolText, {10, 8}, blue, 12));
    // An empty commit paints nothing and keeps the paint point; the next commit still starts at
    // (10,8).
    engine.CommitText(QString());
    QCOMPARE(edit.Picture()->Image().pixel(20, 20) & 0xFFFFFF, white); // empty: nothing
    engine.CommitText(QStringLiteral("白板"));
    // Counts exact colours. A smoothed glyph edge would be neither blue nor white and would land
    // in "others", so this also demands text without antialiasing.
    int blues = 0, others = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 140; ++x) {
            const uint p = edit.Picture()->Image().pixel(x, y) & 0xFFFFFF;
            if (p == 0x0000FF) {
                ++blues;
                QVERIFY(x >= 10 && y >= 8);
            } else if (p != white) {
                ++others;
            }
        }
    // A loose lower bound, since the glyph shapes depend on the installed fonts.
    QVERIFY(blues > 50);
    QCOMPARE(others, 0); // no background behind the glyphs
}

void Strokes::eraserPressWhileTextBoxOpenMovesThePaintPoint() {
    TImageLayer back(200, 80, false), edit(200, 80, true);
    back.SetPicture(filled(200, 80, white));
    edit.SetPicture(filled(200, 80, white));
    StrokeEngine engine(back, edit);
    QVERIFY(engine.MouseDown(toolText, {10, 10}, redFont(), 12));
    // The eraser leaves the box open; its press takes the paint point, and a solid brush.
    engine.MouseDown(toolEraser, {120, 30}, redFont(), 12);
    engine.MouseUp(toolEraser, {120, 30}, 12);
    engine.CommitText(QStringLiteral("A"));
    QCOMPARE(engine.startPt, QPoint(120, 30));
    // After a text press the glyphs have no background; here the eraser's solid brush fills the
    // character cell, so its top left pixel is red whatever the shape of the letter.
    QCOMPARE(edit.Picture()->Image().pixel(120, 30) & 0xFFFFFF,
             red); // the cell painted in the brush colour
    // Covers the place of the first press at (10,10), where the letter would have appeared had the
    // paint point not moved.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            QCOMPARE(edit.Picture()->Image().pixel(x, y) & 0xFFFFFF, white);
}

void Strokes::textIsCutAtTheLayersEdge() {
    TImageLayer back(100, 40, false), edit(100, 40, true);
    back.SetPicture(filled(100, 40, white));
    edit.SetPicture(filled(100, 40, white));
    StrokeEngine engine(back, edit);
    // Leaves 20 columns for six characters, so the text has to run over the right edge. It neither
    // wraps nor widens the picture.
    engine.MouseDown(toolText, {80, 5}, redFont(), 12);
    engine.CommitText(QStringLiteral("白板白板白板"));
    int painted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 80; x < 100; ++x)
            painted += (edit.Picture()->Image().pixel(x, y) & 0xFFFFFF) == red;
    QVERIFY(painted > 10); // what fits is painted; the rest is cut by the layer
    QCOMPARE(edit.Picture()->Width(), 100);
}

// Coordinates go past the 16-bit range, and one engine serves all the tools, so each also inherits
// the pen mode of the one before. The test is mainly that the calls return; the final check merely
// shows that something was painted.
void Strokes::extremeInputIsClipped() {
    Board b(filled(40, 30, white));
    b.edit.Canvas().Pen.SetWidth(9);
    for (int tool = 1; tool <= 9; ++tool) {
        b.stroke(tool, {{-5, -5}, {-30000, 20}, {30000, -30000}, {-100, 31000}}, {-7, -9});
        b.stroke(tool, {{100000, 100000}, {-100000, -100000}}, {0, 0});
    }
    QVERIFY(b.image() != filled(40, 30, white));
}

void Strokes::pressAtRestGivesAWhitePicture() {
    // Neither layer has a picture yet, and their sizes differ, so the size check below shows that
    // the new picture follows the edit layer.
    TImageLayer back(289, 289, false), edit(209, 257, true);
    StrokeEngine engine(back, edit);
    engine.MouseDown(toolPen, {2, 100}, redFont(), 12);
    engine.MouseMove(toolPen, {2, 120}, 12);
    engine.MouseUp(toolPen, {3, 130}, 12);
    QVERIFY(edit.HasPicture());
    QCOMPARE(edit.Picture()->Image().size(), QSize(209, 257));
    QCOMPARE(edit.Picture()->Image().pixel(2, 110) & 0xFFFFFF, red);
    QCOMPARE(edit.Picture()->Image().pixel(100, 100) & 0xFFFFFF, white);
    // Has to be checked before the eraser press: a pen stroke does not need the background, while
    // the eraser copies from it and so brings its picture into being.
    QVERIFY(!back.HasPicture());
    engine.MouseDown(toolEraser, {4, 4}, redFont(), 12); // the eraser asks for the background too
    QVERIFY(back.HasPicture());
}

// Painting text needs the font database of a GUI application object, which the guiless main does
// not provide.
QTEST_MAIN(Strokes)
#include "tst_strokes.moc"
