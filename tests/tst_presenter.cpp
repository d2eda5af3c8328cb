// The presenter's tools on the board: the highlighter keeps what is under it readable and
// never darkens itself; numbered marks count per page through undo and clearing; Delete
// clears the page as one step; Shift snaps figures; the laser leaves nothing; and the laser's
// and the spotlight's repaints stay near what changed.

#include "BoardDriver.h"
#include "LaserTrail.h"
#include "LiveInk.h"
#include "Spotlight.h"

#include <QPainter>
#include <QTest>

using namespace testboard;
using namespace testpic;

namespace {
constexpr std::uint32_t white = 0xFFFFFF, black = 0x000000, yellow = 0xFFFF00;

struct Whiteboard : BoardOverCapture {
    explicit Whiteboard(const QImage& picture) : BoardOverCapture(picture) {}
    QImage image() const { return board.picture()->Image(); }
    void click(int x, int y) { run({press(x, y), release(x, y)}); }
};

// White with a line of "text": black columns two pixels apart along rows 38 to 42.
QImage textOnWhite() {
    QImage img = filled(120, 80, white);
    for (int y = 38; y <= 42; ++y)
        for (int x = 20; x <= 100; x += 2)
            img.setPixel(x, y, 0xFF000000u);
    return img;
}

// A stroke that crosses itself where the text is.
void crossingStroke(Whiteboard& w) {
    w.run({press(10, 40), move(110, 40), move(60, 10), move(60, 70), release(60, 70)});
}

// The pixels of a mark's disc (inside its radius less two), centred on c.
QImage discOf(const QImage& img, QPoint c, int radius) {
    QImage out(2 * radius + 1, 2 * radius + 1, QImage::Format_RGB32);
    out.fill(0xFF808080u);
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= (radius - 2) * (radius - 2))
                out.setPixel(x + radius, y + radius, img.pixel(c.x() + x, c.y() + y));
    return out;
}
} // namespace

class PresenterTest : public QObject {
    Q_OBJECT
private slots:
    void highlighterKeepsWhatIsUnderItReadable_data();
    void highlighterKeepsWhatIsUnderItReadable();
    void highlighterOverTheLiveScreenIsTranslucent();
    void highlighterOverLiveInkKeepsTheInkVisible();
    void numberedMarksCountPerPageThroughUndoAndClearing();
    void markDigitsContrastWithTheirColour_data();
    void markDigitsContrastWithTheirColour();
    void clearingThePageIsOneStep_data();
    void clearingThePageIsOneStep();
    void shiftSnapsFigures_data();
    void shiftSnapsFigures();
    void laserLeavesNothing();
    void laserRepaintsOnlyItsTrailAndFadesOut();
    void spotlightDimsAllButItsCircleAndRepaintsOnlyWhatMoves();
};

void PresenterTest::highlighterKeepsWhatIsUnderItReadable_data() {
    QTest::addColumn<int>("page"); // Board::Page
    QTest::addColumn<std::uint32_t>("ground");
    QTest::addColumn<std::uint32_t>("writing");
    QTest::addColumn<std::uint32_t>("groundHighlighted");
    QTest::addRow("frozen screen: white turns yellow, black text stays")
        << int(Board::Page::Screen) << white << black << yellow;
    QTest::addRow("white page") << int(Board::Page::White) << white << black << yellow;
    QTest::addRow("black page: black turns yellow, white chalk stays")
        << int(Board::Page::Black) << black << white << yellow;
}

void PresenterTest::highlighterKeepsWhatIsUnderItReadable() {
    QFETCH(int, page);
    QFETCH(std::uint32_t, ground);
    QFETCH(std::uint32_t, writing);
    QFETCH(std::uint32_t, groundHighlighted);
    Whiteboard w(textOnWhite());
    const auto p = static_cast<Board::Page>(page);
    if (p != Board::Page::Screen) { // the writing by the pen on the blank page
        QVERIFY(w.board.togglePage(p));
        w.use(Tool::Pen, 1, writing);
        for (int y = 38; y <= 42; ++y)
            for (int x = 20; x <= 100; x += 2)
                w.run({press(x, y), move(x, y + 1), release(x, y + 1)});
    }
    const QImage before = w.image();
    w.use(Tool::Highlighter, 2, yellow); // 12 pixels broad
    crossingStroke(w);
    const QImage after = w.image();
    int highlighted = 0, writingKept = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const std::uint32_t was = rgb(before, x, y), is = rgb(after, x, y);
            if (was == writing) {
                QVERIFY2(is == writing, qPrintable(QString("writing at %1,%2").arg(x).arg(y)));
                ++writingKept;
            } else if (is != was) {
                // Ground under the stroke, also where it crosses itself: one even colour.
                QVERIFY2(was == ground && is == groundHighlighted,
                         qPrintable(QString("%1,%2: %3 over %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(is, 6, 16, QChar('0'))
                                        .arg(was, 6, 16, QChar('0'))));
                ++highlighted;
            }
        }
    QVERIFY(writingKept > 100);
    QVERIFY(highlighted > 12 * 150); // two crossing strokes of 100 and 60 pixels, 12 broad
    QCOMPARE(rgb(after, 61, 40), groundHighlighted); // where the stroke crosses itself
    QCOMPARE(rgb(after, 60, 40), writing);
    // One stroke, one undo step; the pen is as the highlighter found it.
    QVERIFY(w.board.undo());
    QVERIFY(samePixels(w.image(), before));
    QCOMPARE(w.board.editCanvas()->Pen.Width(), w.board.penWidth());
}

// Over the live screen the highlighter's colour is tagged translucent; ink under it and the
// key outside it keep their meaning.
void PresenterTest::highlighterOverTheLiveScreenIsTranslucent() {
    Board board{1, formLayout::restLayers()};
    board.setLayerSize({120, 80});
    board.startLive({120, 80});
    board.chooseTool(Tool::Pen, 10000);
    board.pickColour(colorFromRgbHex(liveTranslucent(0x204080))); // a tagged colour, for the pen
    board.press({10, 10});
    board.move({100, 10});
    board.release({100, 10});
    board.chooseTool(Tool::Highlighter, 10000);
    board.pickColour(colorFromRgbHex(yellow));
    board.press({10, 40});
    board.move({110, 40});
    board.move({60, 10 + 30});
    board.release({60, 40});
    QImage shown;
    const QImage& layer = board.picture()->Image();
    keyOutLive(layer, layer.rect(), shown);
    const auto argb = [&](int x, int y) { return static_cast<std::uint32_t>(shown.pixel(x, y)); };
    QCOMPARE(argb(5, 70), 0u);                  // the key: transparent
    QCOMPARE(qAlpha(shown.pixel(50, 10)), 255); // the pen's ink, kept out of the tag: opaque
    QCOMPARE(qAlpha(shown.pixel(50, 40)), liveHighlightAlpha);
    QCOMPARE(qRed(shown.pixel(50, 40)), (0xFD * liveHighlightAlpha + 127) / 255); // premultiplied
    QCOMPARE(qBlue(shown.pixel(50, 40)), (0x01 * liveHighlightAlpha + 127) / 255);
}

// Over live ink the highlighter filters the ink as on the frozen screen: where a yellow stroke
// crosses red and white pen strokes the ink stays opaque, red under yellow stays red (FF AND
// FD: FD, the tag's cleared bit), white turns yellow; beside the ink it is translucent, and as
// translucent where it crosses itself. A white mark's digits show, white kept out of the key.
void PresenterTest::highlighterOverLiveInkKeepsTheInkVisible() {
    Board board{1, formLayout::restLayers()};
    board.setLayerSize({120, 90});
    board.startLive({120, 90});
    board.chooseTool(Tool::Pen, 10000);
    board.chooseThickness(2);
    board.pickColour(colorFromRgbHex(0xFF0000));
    board.press({10, 20});
    board.move({110, 20});
    board.release({110, 20});
    board.pickColour(colorFromRgbHex(white));
    board.press({10, 30});
    board.move({110, 30});
    board.release({110, 30});
    board.chooseTool(Tool::Highlighter, 10000); // 12 pixels broad
    board.pickColour(colorFromRgbHex(yellow));
    board.press({60, 5});
    board.move({60, 80});
    board.move({60, 10});
    board.release({60, 60});
    QImage shown;
    const QImage& layer = board.picture()->Image();
    keyOutLive(layer, layer.rect(), shown);
    const auto argb = [&](int x, int y) { return static_cast<std::uint32_t>(shown.pixel(x, y)); };
    QCOMPARE(argb(20, 20), 0xFFFF0000u); // the red ink beside the highlighter
    QCOMPARE(argb(60, 20), 0xFFFD0000u); // red under yellow: FF0000 AND FDFD01
    QCOMPARE(argb(62, 20), 0xFFFD0000u);
    QCOMPARE(argb(20, 30), 0xFFFEFFFFu); // white ink, its red kept out of the key
    QCOMPARE(argb(60, 30), 0xFFFCFD01u); // white under yellow: FEFFFF AND FDFD01, opaque
    // Over nothing, crossed three times: translucent FDFD01, premultiplied by 0x66 and rounded.
    QCOMPARE(argb(60, 50), 0x66656500u);
    QCOMPARE(argb(60, 70), 0x66656500u);
    QCOMPARE(argb(20, 50), 0u); // the key
    // A blue mark: its digits white, and shown.
    board.chooseTool(Tool::NumberedMark, 10000);
    board.pickColour(colorFromRgbHex(0x0000FF));
    board.press({30, 70});
    board.release({30, 70});
    keyOutLive(layer, layer.rect(), shown);
    int digits = 0;
    for (int y = 56; y <= 84; ++y)
        for (int x = 16; x <= 44; ++x)
            digits += argb(x, y) == 0xFFFEFFFFu;
    QVERIFY(digits > 10);
}

void PresenterTest::numberedMarksCountPerPageThroughUndoAndClearing() {
    Whiteboard w(filled(400, 120, white));
    w.use(Tool::NumberedMark, 2, 0x0000FF); // 36 pixels across
    const int r = 18;
    const QPoint at[] = {{30, 30}, {90, 30}, {150, 30}, {210, 30}, {270, 30}};
    w.click(at[0].x(), at[0].y());
    w.click(at[1].x(), at[1].y());
    w.click(at[2].x(), at[2].y());
    const QImage one = discOf(w.image(), at[0], r), two = discOf(w.image(), at[1], r),
                 three = discOf(w.image(), at[2], r);
    QVERIFY(!samePixels(one, two) && !samePixels(two, three) && !samePixels(one, three));
    QCOMPARE(rgb(w.image(), at[0].x() - r + 3, at[0].y()), 0x0000FFu); // the disc's colour

    QVERIFY(w.board.undo()); // takes the 3, and the count goes back
    QCOMPARE(rgb(w.image(), at[2].x() - r + 3, at[2].y()), white);
    w.click(at[3].x(), at[3].y());
    QVERIFY(samePixels(discOf(w.image(), at[3], r), three));

    QVERIFY(w.board.togglePage(Board::Page::White)); // each page counts on its own
    w.click(at[0].x(), at[0].y());
    QVERIFY(samePixels(discOf(w.image(), at[0], r), one));
    QVERIFY(w.board.togglePage(Board::Page::White));
    w.click(at[4].x(), at[4].y()); // the screen's count went on: 4
    const QImage four = discOf(w.image(), at[4], r);
    QVERIFY(!samePixels(four, three) && !samePixels(four, one));

    QVERIFY(w.board.clearPage()); // counts from 1 again
    w.click(at[1].x(), at[1].y());
    QVERIFY(samePixels(discOf(w.image(), at[1], r), one));
    QVERIFY(w.board.undo());
    QVERIFY(w.board.undo()); // the clearing undone: the marks and their count come back
    w.click(at[2].x(), at[2].y());
    const QImage five = discOf(w.image(), at[2], r);
    QVERIFY(!samePixels(five, four) && !samePixels(five, one));
}

void PresenterTest::markDigitsContrastWithTheirColour_data() {
    QTest::addColumn<std::uint32_t>("colour");
    QTest::addColumn<std::uint32_t>("digits");
    QTest::addRow("yellow: black digits") << yellow << black;
    QTest::addRow("blue: white digits") << 0x0000FFu << white;
    QTest::addRow("black: white digits") << black << white;
    QTest::addRow("white: black digits") << white << black;
}

void PresenterTest::markDigitsContrastWithTheirColour() {
    QFETCH(std::uint32_t, colour);
    QFETCH(std::uint32_t, digits);
    Whiteboard w(gradient(100, 100));
    w.use(Tool::NumberedMark, 4, colour); // 60 pixels across
    w.click(50, 50);
    int digitPixels = 0, discPixels = 0;
    for (int y = 50 - 28; y <= 50 + 28; ++y)
        for (int x = 50 - 28; x <= 50 + 28; ++x) {
            if ((x - 50) * (x - 50) + (y - 50) * (y - 50) > 28 * 28) continue;
            const std::uint32_t p = rgb(w.image(), x, y);
            QVERIFY(p == colour || p == digits);
            (p == digits ? digitPixels : discPixels)++;
        }
    QVERIFY(digitPixels > 60);
    QVERIFY(discPixels > digitPixels);
}

void PresenterTest::clearingThePageIsOneStep_data() {
    QTest::addColumn<int>("page");
    QTest::addRow("frozen screen: the capture comes back") << int(Board::Page::Screen);
    QTest::addRow("white page") << int(Board::Page::White);
    QTest::addRow("black page") << int(Board::Page::Black);
    QTest::addRow("live ink: the key") << -1;
}

void PresenterTest::clearingThePageIsOneStep() {
    QFETCH(int, page);
    Whiteboard w(gradient(200, 120));
    if (page == -1)
        w.board.startLive({200, 120});
    else if (page != int(Board::Page::Screen))
        w.board.togglePage(static_cast<Board::Page>(page));
    const QImage empty = w.image();
    w.use(Tool::Pen, 3, 0x00FF00);
    w.run({press(10, 10), move(190, 110), release(190, 110)});
    w.use(Tool::FilledEllipse, 2, 0xFF0000);
    w.run({press(20, 60), move(150, 100), release(150, 100)});
    w.use(Tool::Eraser, 1);
    w.run({press(100, 60), move(120, 60), release(120, 60)});
    const QImage drawn = w.image();
    const std::size_t steps = w.board.history().undoSteps();
    QVERIFY(w.board.clearPage());
    QVERIFY(samePixels(w.image(), empty));
    QCOMPARE(w.board.history().undoSteps(), steps + 1);
    QVERIFY(w.board.undo());
    QVERIFY(samePixels(w.image(), drawn));
    QVERIFY(w.board.redo());
    QVERIFY(samePixels(w.image(), empty));
    // Not while a stroke is drawn.
    w.use(Tool::Pen, 1);
    w.run({press(5, 5), move(50, 5)});
    QVERIFY(!w.board.clearPage());
}

void PresenterTest::shiftSnapsFigures_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("snapped");
    // Ends worked out by hand: the length kept, the angle to the nearest 15°.
    QTest::addRow("line at 5.7° to 0°")
        << Tool::Line << QPoint(50, 50) << QPoint(150, 60) << QPoint(150, 50);
    QTest::addRow("line at 40.1° to 45°")
        << Tool::Line << QPoint(50, 50) << QPoint(126, 114) << QPoint(120, 120);
    QTest::addRow("line at -80.2° to -75°")
        << Tool::Line << QPoint(100, 150) << QPoint(117, 52) << QPoint(126, 54);
    QTest::addRow("arrow at 19.9° to 15°")
        << Tool::Arrow << QPoint(20, 100) << QPoint(114, 134) << QPoint(117, 126);
    QTest::addRow("double arrow at 178° to 180°")
        << Tool::DoubleArrow << QPoint(180, 60) << QPoint(80, 63) << QPoint(80, 60);
    QTest::addRow("rectangle to a square")
        << Tool::Rectangle << QPoint(30, 30) << QPoint(90, 60) << QPoint(90, 90);
    QTest::addRow("filled ellipse to a circle, up and left")
        << Tool::FilledEllipse << QPoint(100, 100) << QPoint(70, 160) << QPoint(40, 160);
}

// A drag to `to` with Shift held draws what a drag to `snapped` draws without it, rubber band
// included (the band shows the snapped figure, then goes).
void PresenterTest::shiftSnapsFigures() {
    QFETCH(Tool, tool);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, snapped);
    Whiteboard held(gradient(200, 200)), plain(gradient(200, 200));
    held.use(tool, 2, 0x2050F0);
    plain.use(tool, 2, 0x2050F0);
    held.board.press(from);
    held.board.move((from + to) / 2, true);
    held.board.move(to, true);
    held.board.release(to);
    plain.run({press(from.x(), from.y()), move(snapped.x(), snapped.y()),
               release(snapped.x(), snapped.y())});
    QVERIFY(samePixels(held.image(), plain.image()));
    QVERIFY(!samePixels(held.image(), held.capture));
}

void PresenterTest::laserLeavesNothing() {
    Whiteboard w(gradient(100, 80));
    w.use(Tool::Laser, 4, 0xFF0000);
    w.run({press(10, 10), move(50, 50), move(90, 20), release(90, 20)});
    QVERIFY(samePixels(w.image(), w.capture));
    QCOMPARE(w.board.history().undoSteps(), std::size_t{0});
    QVERIFY(!w.board.hasUnsavedDrawing());
    QCOMPARE(w.board.move({20, 20}), PointerShape::Hidden); // the dot stands for the pointer
}

void PresenterTest::laserRepaintsOnlyItsTrailAndFadesOut() {
    LaserTrail laser;
    std::vector<QRect> dirty;
    long long t = 1000;
    for (int i = 0; i <= 20; ++i, t += 8)
        laser.moveTo(QPointF(100 + 10 * i, 300), t, dirty);
    // A move repaints the dot's two places and the new piece: nothing near the window's size.
    dirty.clear();
    laser.moveTo(QPointF(320, 300), t, dirty);
    QRect moved;
    for (const QRect& r : dirty)
        moved |= r;
    // A jump of 20 pixels and the dot's box at each end.
    QVERIFY2(moved.width() <= 20 + 40 && moved.height() <= 40,
             qPrintable(QString("%1x%2").arg(moved.width()).arg(moved.height())));
    QVERIFY(moved.contains(QPoint(310, 300)) && moved.contains(QPoint(320, 300)));

    // Painted: the dot bright red at the pointer, the fresh trail red, the picture elsewhere.
    QImage frame(400, 400, QImage::Format_RGB32);
    frame.fill(Qt::white);
    {
        QPainter p(&frame);
        laser.paint(p, t);
    }
    QVERIFY(qRed(frame.pixel(316, 300)) > 200 && qGreen(frame.pixel(316, 300)) < 80);
    QVERIFY(qRed(frame.pixel(250, 300)) > 200 && qGreen(frame.pixel(250, 300)) < 120);
    QCOMPARE(frame.pixel(250, 330), qRgb(255, 255, 255));

    // Frames while it fades repaint the trail's pieces; within a second nothing fades any more.
    laser.hideDot(dirty);
    dirty.clear();
    QVERIFY(laser.advance(t + 100, dirty));
    QVERIFY(!dirty.empty());
    dirty.clear();
    QVERIFY(!laser.advance(t + LaserTrail::fadeMs, dirty));
    QVERIFY(!dirty.empty()); // the last pieces' places, once
    dirty.clear();
    QVERIFY(!laser.advance(t + LaserTrail::fadeMs + 16, dirty));
    QVERIFY(dirty.empty());
    QVERIFY(LaserTrail::fadeMs <= 1000);
}

void PresenterTest::spotlightDimsAllButItsCircleAndRepaintsOnlyWhatMoves() {
    Spotlight spot;
    std::vector<QRect> dirty;
    const QRect window(0, 0, 3840, 2160);
    spot.setOn(true, QPointF(1000, 1000), window, dirty);
    QCOMPARE(dirty, std::vector<QRect>{window}); // on: all of it, once
    dirty.clear();
    spot.moveTo(QPointF(1010, 1005), dirty);
    QRect moved;
    for (const QRect& r : dirty)
        moved |= r;
    const int across = 2 * Spotlight::atStart + 20;
    QVERIFY(moved.width() <= across && moved.height() <= across);

    QImage frame(400, 400, QImage::Format_RGB32);
    frame.fill(Qt::white);
    Spotlight small;
    small.setOn(true, QPointF(200, 200), frame.rect(), dirty);
    {
        QPainter p(&frame);
        small.paint(p, frame.rect());
    }
    QCOMPARE(frame.pixel(200, 200), qRgb(255, 255, 255));
    QCOMPARE(frame.pixel(200, 200 + Spotlight::atStart - 5), qRgb(255, 255, 255));
    const int dimmed = 255 - (255 * Spotlight::dimAlpha + 127) / 255;
    QVERIFY(qAbs(qRed(frame.pixel(5, 5)) - dimmed) <= 1);
    QVERIFY(qAbs(qRed(frame.pixel(200, 200 + Spotlight::atStart + 5)) - dimmed) <= 1);

    // The wheel's steps size it, within its bounds; off, the whole window again.
    dirty.clear();
    small.resize(100, dirty);
    QCOMPARE(small.radius(), double(Spotlight::largest));
    small.resize(-100, dirty);
    QCOMPARE(small.radius(), double(Spotlight::smallest));
    dirty.clear();
    small.setOn(false, {}, frame.rect(), dirty);
    QCOMPARE(dirty.size(), std::size_t{1});
}

QTEST_MAIN(PresenterTest)
#include "tst_presenter.moc"
