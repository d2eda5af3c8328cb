// The Board over plain data: the settings and what choosing them does, every tool's stroke
// from press to release on known pictures, the pen mode carried from stroke to stroke, the
// eraser, the text anchor, and what the Board reports for repainting. No widgets.

#include "BoardDriver.h"
#include "FormLayout.h"
#include "LiveInk.h"

#include <QSet>
#include <QTest>

using namespace testpic;
using namespace testboard;

Q_DECLARE_METATYPE(Tool)
Q_DECLARE_METATYPE(FontDialogChoice)
Q_DECLARE_METATYPE(TFont)

namespace {

constexpr std::uint32_t white = 0xFFFFFF, black = 0x000000;
constexpr QSize boardSize(60, 40);

// A board in whiteboard mode over a capture.
struct Whiteboard : BoardOverCapture {
    explicit Whiteboard(const QImage& picture = gradient(boardSize.width(), boardSize.height()))
        : BoardOverCapture(picture) {}
    const QImage& image() const { return board.edit().Picture()->Image(); }
    std::uint32_t at(int x, int y) const { return rgb(image(), x, y); }
    std::uint32_t was(int x, int y) const { return rgb(capture, x, y); }
};

// The pixels a drawing covers, found by drawing it in black on white.
using Pixels = QSet<std::pair<int, int>>;
Pixels coveredBy(const std::function<void(TCanvas&)>& draw, QSize size = boardSize) {
    TBitmap bmp(filled(size.width(), size.height(), white));
    bmp.Canvas().Pen.SetColor(clBlack);
    bmp.Canvas().Brush.SetColor(clBlack);
    draw(bmp.Canvas());
    Pixels out;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (rgb(bmp.Image(), x, y) == black) out.insert({x, y});
    return out;
}

// The figure a tool paints from a to b at pen width 1, with the heads when asked: how many
// times each pixel is mixed (a one-pixel ellipse outline is mixed over its own fill).
struct Figure {
    Pixels outline, fill;
    bool contains(int x, int y) const { return outline.contains({x, y}) || fill.contains({x, y}); }
    int mixes(int x, int y) const {
        return int(outline.contains({x, y})) + int(fill.contains({x, y}));
    }
};
Figure figureOf(Tool tool, QPoint a, QPoint b, bool heads) {
    const ToolRow& entry = toolRow(tool);
    auto shape = [&](TCanvas& c) {
        if (entry.kind == StrokeKind::Rectangle)
            c.Rectangle(a.x(), a.y(), b.x(), b.y());
        else if (entry.kind == StrokeKind::Ellipse)
            c.Ellipse(a.x(), a.y(), b.x(), b.y());
    };
    Figure f;
    if (entry.kind != StrokeKind::Line) {
        f.outline = coveredBy([&](TCanvas& c) {
            c.Brush.SetStyle(TBrushStyle::bsClear);
            shape(c);
        });
        if (entry.filled)
            f.fill = coveredBy([&](TCanvas& c) {
                c.Pen.SetStyle(TPenStyle::psClear);
                shape(c);
            });
        return f;
    }
    f.outline = coveredBy([&](TCanvas& c) {
        c.MoveTo(a.x(), a.y());
        c.LineTo(b.x(), b.y());
        auto head = [&](QPoint tail, QPoint tip) {
            const ArrowBarbs barbs = StrokeEngine::arrowBarbs(tail.x(), tail.y(), tip.x(), tip.y());
            for (QPoint end : {barbs.first, barbs.second}) {
                c.MoveTo(tip.x(), tip.y());
                c.LineTo(end.x(), end.y());
            }
        };
        if (heads && entry.arrowHeads >= 1) head(a, b);
        if (heads && entry.arrowHeads >= 2) head(b, a);
    });
    return f;
}

std::uint32_t notXor(std::uint32_t pen, std::uint32_t d) {
    return ~(pen ^ d) & 0xFFFFFF;
}

QString where(int x, int y) {
    return QStringLiteral("(%1,%2)").arg(x).arg(y);
}

// Where the layer is not the picture under it with the figure painted over it in the mode
// (pmCopy: the pen's colour; pmMask: pen AND the picture), the first such pixel; empty when
// it is. painted counts the figure's pixels.
QString onlyFigureOver(const QImage& layer, const QImage& under, const Figure& figure,
                       std::uint32_t pen, TPenMode mode, int* painted) {
    *painted = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const std::uint32_t d = rgb(under, x, y);
            std::uint32_t want = d;
            if (figure.contains(x, y)) {
                want = mode == TPenMode::pmCopy ? pen : (pen & d);
                ++*painted;
            }
            if (rgb(layer, x, y) != want)
                return where(x, y) +
                       QStringLiteral(" %1 want %2").arg(rgb(layer, x, y), 6, 16).arg(want, 6, 16);
        }
    return {};
}

} // namespace

class BoardTest : public QObject {
    Q_OBJECT
private slots:
    // Settings
    void startValues();
    void chooseTool_data();
    void chooseTool();
    void chooseThickness_data();
    void chooseThickness();
    void pickColourAtRestChangesNothingOnScreen();
    void fontDialogTakeOver_data();
    void fontDialogTakeOver();
    void labelFontReachesTheNextPressOnly();

    // Whiteboard mode
    void startSharesTheCaptureAndSetsThePen_data();
    void startSharesTheCaptureAndSetsThePen();
    void endDropsTheDrawing();

    // Strokes
    void penStrokeByThicknessAndColour_data();
    void penStrokeByThicknessAndColour();
    void penIsOnePolylineThroughEveryPosition();
    void penModeCarriesOver_data();
    void penModeCarriesOver();
    void eraserSquare_data();
    void eraserSquare();
    void eraserSweepsTheWayBetweenReportedPositions();
    void eraserSizeBeforeAndAfterTheFirstThicknessClick();
    void rubberBandShowsOnlyTheLatestFigure_data();
    void rubberBandShowsOnlyTheLatestFigure();
    void rubberBandLeavesOnlyTheFinalFigure_data();
    void rubberBandLeavesOnlyTheFinalFigure();
    void commitPaintsTheFigureToTheLastMove_data();
    void commitPaintsTheFigureToTheLastMove();
    void filledRectangleFiltersTheScreen();
    void clickWithoutMovement_data();
    void clickWithoutMovement();
    void arrowBarbs_data();
    void arrowBarbs();
    void releaseWithoutStrokeChangesNothing();
    void secondPressStartsANewStroke();
    void extremeInputIsClipped();

    // Text
    void textPaintsInTheFontColourWhateverThePenMode_data();
    void textPaintsInTheFontColourWhateverThePenMode();
    void emptyTextPaintsNothing();
    void eraserPressWhileTextBoxOpenKeepsTheTextsPlace();
    void textIsCutAtTheLayersEdge();

    // At rest
    void pressAtRestGivesAWhitePicture();

    // Scaled screens
    void scaledSizes_data();
    void scaledSizes();
    void scaledStrokes_data();
    void scaledStrokes();

    // What the window repaints
    void markerChangesAreReported();
    void strokeChangesCoverWhatWasDrawn();
    void startAndEndRepaintTheWholeLayer();

    // Whether a drawing would be lost
    void unsavedDrawing();

    // Blank pages
    void pagesKeepTheirOwnDrawingAndHistory();
    void everyToolShowsOnTheBlankPages_data();
    void everyToolShowsOnTheBlankPages();
    void pageKeysWaitForTheRelease();

    // What the screen shows is what is saved
    void seenIsSaved_data();
    void seenIsSaved();

    // Live mode
    void liveInkIsEveryToolInItsColour_data();
    void liveInkIsEveryToolInItsColour();
    void liveEraserAndUndoGiveTheKeyBack();
    void liveKeyShowsTransparent();
};

// ---------------------------------------------------------------------------------------
// Settings

void BoardTest::startValues() {
    Board b(1, formLayout::restLayers());
    QCOMPARE(b.settings().tool, Tool::Pen);
    QCOMPARE(b.settings().thickness, 2);
    QCOMPARE(b.settings().labelFont.Color, clRed);
    QCOMPARE(b.settings().labelFont.Height, -27);
    QCOMPARE(b.settings().labelFont.Charset, int(GB2312_CHARSET));
    QCOMPARE(b.settings().labelFont.Name, QStringLiteral("新宋体"));
    QCOMPARE(b.marker().rect(), QRect(333, 128, 12, 12)); // 12 x 12 until the first thickness click
    QVERIFY(!b.marker().isVisible());
    QCOMPARE(b.layerSize(), QSize(209, 257));
    QVERIFY(!b.edit().HasPicture());
    QVERIFY(!b.background().HasPicture());
    QCOMPARE(b.picture(), nullptr);
}

void BoardTest::chooseTool_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("markerVisible");
    QTest::addColumn<bool>("hidesPointer");
    QTest::addColumn<bool>("closesTextBox");
    QTest::newRow("eraser") << QList<int>{1} << true << true << false;
    QTest::newRow("eraser twice") << QList<int>{1, 1} << true << true << false;
    QTest::newRow("pen after eraser") << QList<int>{1, 2} << false << false << true;
    QTest::newRow("eraser again") << QList<int>{1, 2, 1} << true << true << false;
    QTest::newRow("text tool") << QList<int>{10} << false << false << false;
    QTest::newRow("text tool after eraser") << QList<int>{1, 10} << false << false << false;
    for (int t = 2; t <= 9; ++t)
        QTest::addRow("tool %d", t) << QList<int>{t} << false << false << true;
}

void BoardTest::chooseTool() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, markerVisible);
    QFETCH(bool, hidesPointer);
    QFETCH(bool, closesTextBox);
    Board b(1, formLayout::restLayers());
    Board::ToolChoice choice;
    for (int tag : clicks) {
        b.move({700, 400}); // a pointer move leaves the marker elsewhere
        choice = b.chooseTool(static_cast<Tool>(tag), 1920);
    }
    QCOMPARE(static_cast<int>(b.settings().tool), clicks.last());
    QCOMPARE(b.marker().isVisible(), markerVisible);
    QCOMPARE(choice.hidePointer, hidesPointer);
    QCOMPARE(choice.closeTextBox, closesTextBox);
    if (markerVisible) QCOMPARE(b.marker().rect().topLeft(), QPoint(1920, 0)); // out of view
}

void BoardTest::chooseThickness_data() {
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("eraser");
    QTest::newRow("1号") << 1 << 1 << 6;
    QTest::newRow("2号, already down") << 2 << 3 << 18;
    QTest::newRow("3号") << 3 << 6 << 36;
    QTest::newRow("4号") << 4 << 9 << 54;
}

void BoardTest::chooseThickness() {
    QFETCH(int, thickness);
    QFETCH(int, penWidth);
    QFETCH(int, eraser);
    Board b(1, formLayout::restLayers()); // at rest: the click gives the edit layer its picture
    b.chooseThickness(thickness);
    QCOMPARE(b.settings().thickness, thickness);
    QCOMPARE(b.editCanvas()->Pen.Width(), penWidth);
    QCOMPARE(b.marker().rect(), QRect(333, 128, eraser, eraser)); // keeps its top-left corner
    QCOMPARE(b.edit().Picture()->Image().size(), QSize(209, 257));
    QVERIFY(!b.background().HasPicture());
}

void BoardTest::pickColourAtRestChangesNothingOnScreen() {
    Board b(1, formLayout::restLayers());
    b.takeDirty();
    b.pickColour(rgbColor(0x2E, 0x01, 0x39));
    QCOMPARE(b.settings().labelFont.Color, rgbColor(0x2E, 0x01, 0x39));
    QCOMPARE(b.editCanvas()->Pen.Color(), rgbColor(0x2E, 0x01, 0x39));
    QCOMPARE(b.settings().labelFont.Name, QStringLiteral("新宋体")); // the font stays
    // A white picture, all of it see-through: the composite shows the form colour as before.
    QImage shown(209, 257, QImage::Format_RGB32);
    composeScene(shown, shown.rect(), b.scene());
    QVERIFY(samePixels(shown, filled(209, 257, clBtnFace & 0xFFFFFF)));
}

void BoardTest::fontDialogTakeOver_data() {
    QTest::addColumn<FontDialogChoice>("choice");
    QTest::addColumn<TFont>("expected");
    const TFont opened = DrawingSettings::labelFontAtStart(); // red, 新宋体, -27, GB2312
    FontDialogChoice same{opened.Name, -27,          400,   false, false,
                          false,       ANSI_CHARSET, false, false, clBlack};
    QTest::newRow("confirmed untouched: colour and script stay") << same << opened;

    FontDialogChoice colour = same;
    colour.colourPicked = true;
    colour.colour = rgbColor(0, 0, 128);
    TFont navy = opened;
    navy.Color = rgbColor(0, 0, 128);
    QTest::newRow("a picked colour is taken") << colour << navy;

    FontDialogChoice bold = same;
    bold.weight = 700;
    bold.italic = bold.underline = bold.strikeOut = true;
    bold.height = -32;
    TFont styled = opened;
    styled.Bold = styled.Italic = styled.Underline = styled.StrikeOut = true;
    styled.Height = -32;
    QTest::newRow("styles and size") << bold << styled;

    FontDialogChoice semibold = same;
    semibold.weight = 401;
    TFont heavier = opened;
    heavier.Bold = true;
    QTest::newRow("bold above 400") << semibold << heavier;

    FontDialogChoice dejavu = same;
    dejavu.face = QStringLiteral("DejaVu Sans");
    TFont western = opened;
    western.Name = QStringLiteral("DejaVu Sans");
    western.Charset = ANSI_CHARSET;
    QTest::newRow("new face: its character set") << dejavu << western;

    FontDialogChoice script = same;
    script.scriptPicked = true;
    script.charset = CHINESEBIG5_CHARSET;
    TFont big5 = opened;
    big5.Charset = CHINESEBIG5_CHARSET;
    QTest::newRow("a picked script is taken") << script << big5;

    TFont tahoma = opened;
    tahoma.Name = QStringLiteral("Tahoma");
    tahoma.Charset = DEFAULT_CHARSET;
    FontDialogChoice upper = same;
    upper.face = QStringLiteral("TAHOMA");
    TFont renamed = tahoma;
    renamed.Name = QStringLiteral("TAHOMA");
    QTest::newRow("face differing in letter case only: character set stays") << upper << renamed;
}

void BoardTest::fontDialogTakeOver() {
    QFETCH(FontDialogChoice, choice);
    QFETCH(TFont, expected);
    TFont opened = DrawingSettings::labelFontAtStart();
    if (choice.face.compare(QStringLiteral("tahoma"), Qt::CaseInsensitive) == 0) {
        opened.Name = QStringLiteral("Tahoma");
        opened.Charset = DEFAULT_CHARSET;
    }
    QCOMPARE(fontAfterDialog(opened, choice), expected);
}

void BoardTest::labelFontReachesTheNextPressOnly() {
    Whiteboard w;
    w.use(Tool::Pen);
    TFont font = w.board.settings().labelFont;
    font.Color = rgbColor(0, 0x80, 0);
    font.Height = -14;
    w.board.setLabelFont(font);
    QCOMPARE(w.board.editCanvas()->Pen.Color(), rgbColor(255, 0, 0)); // not yet
    w.run({press(5, 5)});
    QCOMPARE(w.board.editCanvas()->Pen.Color(), rgbColor(0, 0x80, 0));
    QCOMPARE(w.board.editCanvas()->Font, font);
}

// ---------------------------------------------------------------------------------------
// Whiteboard mode

void BoardTest::startSharesTheCaptureAndSetsThePen_data() {
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("penWidth");
    QTest::newRow("thickness 2") << 2 << 3;
    QTest::newRow("thickness 4") << 4 << 9;
}

void BoardTest::startSharesTheCaptureAndSetsThePen() {
    QFETCH(int, thickness);
    QFETCH(int, penWidth);
    Board b(1, formLayout::restLayers());
    b.chooseThickness(thickness);
    // A stroke at rest leaves pmMask behind; the start gives a fresh pen in pmCopy.
    b.chooseTool(Tool::Rectangle, 2000);
    b.press({2, 2});
    b.move({4, 4});
    b.release({4, 4});
    QCOMPARE(b.editCanvas()->Pen.Mode(), TPenMode::pmMask);
    const QImage capture = gradient(80, 50);
    b.setLayerSize(capture.size());
    b.start(capture, PixelFormat::withBits(24));
    QCOMPARE(b.editCanvas()->Pen.Width(), penWidth);
    QCOMPARE(b.editCanvas()->Pen.Mode(), TPenMode::pmCopy);
    QCOMPARE(b.editCanvas()->Pen.Style(), TPenStyle::psSolid);
    QCOMPARE(b.editCanvas()->Pen.Color(), clBlack); // a fresh canvas; the press sets the colour
    QCOMPARE(b.edit().Picture()->Image().constBits(),
             b.background().Picture()->Image().constBits());
    QCOMPARE(b.picture()->Format().bitsPerPixel, 24);
    QVERIFY(samePixels(b.picture()->Image(), capture));
}

void BoardTest::endDropsTheDrawing() {
    Whiteboard w;
    w.use(Tool::Pen);
    w.run({press(1, 1), move(30, 30), release(30, 31)});
    w.board.end();
    QVERIFY(!w.board.edit().HasPicture());
    QVERIFY(!w.board.background().HasPicture());
    QCOMPARE(w.board.picture(), nullptr);
    QCOMPARE(w.board.settings().tool, Tool::Pen); // the settings stay
    QCOMPARE(w.board.layerSize(), boardSize);     // and so does the controls' size
}

// ---------------------------------------------------------------------------------------
// Strokes

void BoardTest::penStrokeByThicknessAndColour_data() {
    QTest::addColumn<int>("thickness");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("bandTop");
    QTest::addColumn<int>("rows");
    // A horizontal stroke along y = 20 covers rows 20 - w/2 to 20 - w/2 + w - 1.
    QTest::newRow("1号 red") << 1 << 0xFF0000u << 20 << 1;
    QTest::newRow("2号 blue") << 2 << 0x0000FFu << 19 << 3;
    QTest::newRow("3号 grey") << 3 << 0x909090u << 17 << 6;
    QTest::newRow("4号 black") << 4 << 0x000000u << 16 << 9;
}

void BoardTest::penStrokeByThicknessAndColour() {
    QFETCH(int, thickness);
    QFETCH(uint, colour);
    QFETCH(int, bandTop);
    QFETCH(int, rows);
    Whiteboard w;
    w.use(Tool::Pen, thickness, colour);
    w.run({press(15, 20), move(30, 20), release(45, 20)});
    for (int y = 0; y < boardSize.height(); ++y) {
        const bool inBand = y >= bandTop && y < bandTop + rows;
        QCOMPARE(w.at(30, y), inBand ? colour : w.was(30, y));
    }
}

void BoardTest::penIsOnePolylineThroughEveryPosition() {
    Whiteboard w(filled(40, 30, white));
    w.use(Tool::Pen);
    w.run({press(2, 2), move(10, 2), move(10, 8), release(20, 8)});
    QImage expected = filled(40, 30, white);
    for (int x = 2; x <= 9; ++x)
        expected.setPixel(x, 2, 0xFFFF0000u);
    for (int y = 2; y <= 7; ++y)
        expected.setPixel(10, y, 0xFFFF0000u);
    for (int x = 10; x <= 19; ++x) // to the release point, which itself is left out
        expected.setPixel(x, 8, 0xFFFF0000u);
    QVERIFY2(samePixels(w.image(), expected), qPrintable(differences(w.image(), expected)));
    QVERIFY(!w.board.strokes().isDrawing());
}

// The mode a stroke leaves in force carries over (undo and redo keep it); the pen draws in its
// own colour whatever is in force, and leaves pmCopy.
void BoardTest::penModeCarriesOver_data() {
    QTest::addColumn<int>("before"); // the tool of the stroke before, 0 for none
    QTest::addColumn<int>("mode");
    QTest::newRow("right after the start: copy") << 0 << int(TPenMode::pmCopy);
    for (int t : {3, 8, 9})
        QTest::addRow("after tool %d: copy", t) << t << int(TPenMode::pmCopy);
    for (int t : {4, 5, 6, 7})
        QTest::addRow("after tool %d: mask", t) << t << int(TPenMode::pmMask);
    QTest::newRow("after the eraser: what was before") << 1 << int(TPenMode::pmCopy);
}

void BoardTest::penModeCarriesOver() {
    QFETCH(int, before);
    QFETCH(int, mode);
    Whiteboard w;
    if (before != 0) {
        w.use(static_cast<Tool>(before));
        w.run({press(40, 30), move(44, 33), move(50, 36), release(50, 36)});
    }
    QCOMPARE(int(w.penMode()), mode);
    const std::uint32_t pen = 0x3366CC;
    w.use(Tool::Pen, 1, pen);
    w.run({press(2, 5), release(30, 5)});
    for (int x = 2; x < 30; ++x)
        QCOMPARE(w.at(x, 5), pen);
    QCOMPARE(w.penMode(), TPenMode::pmCopy);
}

void BoardTest::eraserSquare_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QRect>("restored");
    QTest::newRow("(5,5), 18: clipped at left and top") << QPoint(5, 5) << 2 << QRect(0, 0, 5, 5);
    QTest::newRow("inside, 6") << QPoint(20, 20) << 1 << QRect(14, 14, 6, 6);
    QTest::newRow("beyond right and bottom, 18") << QPoint(65, 43) << 2 << QRect(47, 25, 13, 15);
    // The square lies left of the layer: after the cut at 0 the copy runs backwards from
    // column 0, which is all of it on the layer.
    QTest::newRow("left of the layer: column 0") << QPoint(-3, 20) << 1 << QRect(0, 14, 1, 6);
}

void BoardTest::eraserSquare() {
    QFETCH(QPoint, at);
    QFETCH(int, thickness);
    QFETCH(QRect, restored);
    Whiteboard w;
    w.use(Tool::FilledRectangle, 1, black); // black over everything first
    w.run({press(-5, -5), move(100, 100), release(100, 100)});
    w.use(Tool::Eraser, thickness);
    w.run({press(at.x(), at.y())}); // held: only the press's square
    for (int y = 0; y < boardSize.height(); ++y)
        for (int x = 0; x < boardSize.width(); ++x)
            QCOMPARE(w.at(x, y), restored.contains(x, y) ? w.was(x, y) : black);
}

void BoardTest::eraserSweepsTheWayBetweenReportedPositions() {
    Whiteboard w;
    w.use(Tool::FilledRectangle, 1, black);
    w.run({press(-5, -5), move(100, 100), release(100, 100)});
    w.use(Tool::Eraser, 1); // 6 x 6
    // No move between: the release restores the squares all the way from the press.
    w.run({press(10, 10), release(40, 30)});
    const QRect first(4, 4, 6, 6), second(34, 24, 6, 6);
    for (int y = 0; y < boardSize.height(); ++y)
        for (int x = 0; x < boardSize.width(); ++x) {
            // The squares' bottom-right corners lie on the way from (9, 9) to (39, 29): more
            // than a square's diagonal from that line, nothing is restored.
            const double across = std::abs(2.0 * (x - 9) - 3.0 * (y - 9)) / std::sqrt(13.0);
            const bool near = across <= 6 * std::sqrt(2.0);
            if (first.contains(x, y) || second.contains(x, y))
                QVERIFY2(w.at(x, y) == w.was(x, y), qPrintable(where(x, y)));
            else if (!near || x < 3 || y < 3 || x > 40 || y > 30)
                QVERIFY2(w.at(x, y) == black, qPrintable(where(x, y)));
        }
    // Every pixel just behind the way's pixels is restored: no gaps.
    for (int i = 0; i <= 30; ++i) {
        const int x = 9 + i, y = 9 + (2 * i + 1) / 3;
        QVERIFY2(w.at(x, y) == w.was(x, y), qPrintable(where(x, y)));
    }
}

void BoardTest::eraserSizeBeforeAndAfterTheFirstThicknessClick() {
    Whiteboard w;
    w.board.chooseTool(Tool::Pen, 1000);
    w.board.pickColour(clBlack);
    w.board.chooseTool(Tool::FilledRectangle, 1000);
    w.run({press(-5, -5), move(100, 100), release(100, 100)});
    w.board.chooseTool(Tool::Eraser, 1000);
    w.run({press(30, 30), release(30, 30)});
    QCOMPARE(w.at(18, 29), w.was(18, 29)); // 12 wide: x 18 to 29
    QCOMPARE(w.at(17, 29), black);
    w.board.chooseThickness(2); // already down, but now 18
    w.run({press(50, 30), release(50, 30)});
    QCOMPARE(w.at(32, 29), w.was(32, 29)); // x 32 to 49
    QCOMPARE(w.at(31, 29), black);
}

void BoardTest::rubberBandShowsOnlyTheLatestFigure_data() {
    QTest::addColumn<Tool>("tool");
    for (int t = 3; t <= 9; ++t)
        QTest::addRow("tool %d", t) << static_cast<Tool>(t);
}

void BoardTest::rubberBandShowsOnlyTheLatestFigure() {
    QFETCH(Tool, tool);
    Whiteboard w;
    const std::uint32_t pen = 0x00FF00;
    w.use(tool, 1, pen);
    const QPoint a(8, 6), b(9, 7), c(30, 20), e(50, 34);
    w.run({press(a.x(), a.y()), move(b.x(), b.y()), move(c.x(), c.y()), move(e.x(), e.y())});
    QCOMPARE(w.penMode(), TPenMode::pmNotXor);
    // The figures to b and c are gone without a trace; the one to e shows in pmNotXor (a pixel
    // mixed twice comes back), without arrowheads.
    const Figure latest = figureOf(tool, a, e, false);
    int shown = 0;
    for (int y = 0; y < boardSize.height(); ++y)
        for (int x = 0; x < boardSize.width(); ++x) {
            const bool odd = latest.mixes(x, y) % 2 == 1;
            shown += odd;
            const std::uint32_t want = odd ? notXor(pen, w.was(x, y)) : w.was(x, y);
            QVERIFY2(w.at(x, y) == want, qPrintable(where(x, y)));
        }
    QVERIFY(shown > 20);
}

// A rectangle or ellipse dragged in three coarse steps, right after the start (pmCopy in force),
// after a rectangle (pmMask) and after a line (pmCopy): the layer holds the layer before the
// stroke and the final figure alone, in the tool's mode over it (the first rubber-band
// figure, which the design painted in the mode in force, is gone too).
void BoardTest::rubberBandLeavesOnlyTheFinalFigure_data() {
    QTest::addColumn<Tool>("before"); // the stroke before; the pen for none
    QTest::addColumn<Tool>("tool");
    for (const Tool tool :
         {Tool::Rectangle, Tool::FilledRectangle, Tool::Ellipse, Tool::FilledEllipse, Tool::Line})
        for (const Tool before : {Tool::Pen, Tool::Rectangle, Tool::Line})
            QTest::addRow("tool %d after %s", int(tool),
                          before == Tool::Pen         ? "the start"
                          : before == Tool::Rectangle ? "a rectangle"
                                                      : "a line")
                << before << tool;
}

void BoardTest::rubberBandLeavesOnlyTheFinalFigure() {
    QFETCH(Tool, before);
    QFETCH(Tool, tool);
    const ToolRow& entry = toolRow(tool);
    Whiteboard w;
    if (before != Tool::Pen) {
        w.use(before, 1, 0x2040C0);
        w.run({press(56, 2), move(60, 6), move(63, 9), release(63, 9)});
    }
    const QImage layerBefore = w.image();
    const std::uint32_t pen = 0xC08020;
    w.use(tool, 1, pen);
    const QPoint a(4, 4), b(20, 14), c(36, 24), e(52, 34);
    w.run({press(a.x(), a.y()), move(b.x(), b.y()), move(c.x(), c.y()), move(e.x(), e.y()),
           release(e.x(), e.y())});
    int painted = 0;
    const QString wrong = onlyFigureOver(w.image(), layerBefore, figureOf(tool, a, e, true), pen,
                                         entry.modeOn(Surface::Screen), &painted);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(painted > 20);
}

void BoardTest::commitPaintsTheFigureToTheLastMove_data() {
    QTest::addColumn<Tool>("tool");
    for (int t = 3; t <= 9; ++t)
        QTest::addRow("tool %d", t) << static_cast<Tool>(t);
}

void BoardTest::commitPaintsTheFigureToTheLastMove() {
    QFETCH(Tool, tool);
    const ToolRow& entry = toolRow(tool);
    Whiteboard w;
    const std::uint32_t pen = 0x00FF00;
    w.use(tool, 1, pen);
    // The release lies far from the last move: the figure must end at the last move.
    const QPoint a(30, 8), b(31, 9), c(44, 30), release_(8, 36);
    w.run({press(a.x(), a.y()), move(b.x(), b.y()), move(c.x(), c.y()),
           release(release_.x(), release_.y())});
    QCOMPARE(w.penMode(), entry.modeOn(Surface::Screen));
    // Lines and heads in plain pen colour; rectangles and ellipses filter (mask).
    int painted = 0;
    const QString wrong = onlyFigureOver(w.image(), w.capture, figureOf(tool, a, c, true), pen,
                                         entry.modeOn(Surface::Screen), &painted);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(painted > 20);
}

void BoardTest::filledRectangleFiltersTheScreen() {
    QImage capture = filled(40, 30, white);
    for (int x = 10; x < 14; ++x)
        capture.setPixel(x, 12, 0xFF000000u); // black text on white
    Whiteboard w(capture);
    w.use(Tool::FilledRectangle, 2, 0xFFFF00); // yellow
    w.run({press(5, 5), move(8, 8), move(30, 20), release(30, 20)});
    QCOMPARE(w.at(20, 15), 0xFFFF00u); // white turned yellow
    QCOMPARE(w.at(11, 12), black);     // the text stays black
}

void BoardTest::clickWithoutMovement_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("mode");
    for (int t : {3, 8, 9})
        QTest::addRow("tool %d: a zero-length line, no head", t)
            << static_cast<Tool>(t) << int(TPenMode::pmCopy);
    for (int t : {4, 5, 6, 7})
        QTest::addRow("tool %d: the degenerate figure in mask", t)
            << static_cast<Tool>(t) << int(TPenMode::pmMask);
}

void BoardTest::clickWithoutMovement() {
    QFETCH(Tool, tool);
    QFETCH(int, mode);
    Whiteboard w;
    w.use(tool, 1);
    w.run({press(20, 20), release(20, 20)});
    QVERIFY(samePixels(w.image(), w.capture));
    QCOMPARE(int(w.penMode()), mode);
}

void BoardTest::arrowBarbs_data() {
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
    QTest::newRow("truncated toward zero")
        << QPoint(40, 0) << QPoint(0, 3) << true << QPoint(19, -8) << QPoint(20, 11);
    QTest::newRow("shorter than the head")
        << QPoint(100, 100) << QPoint(101, 100) << true << QPoint(81, 110) << QPoint(81, 90);
    QTest::newRow("tail on tip") << QPoint(100, 100) << QPoint(100, 100) << false << QPoint()
                                 << QPoint();
    // Beyond the 46,340 pixels a 32-bit square would hold: same head, no overflow.
    QTest::newRow("far apart") << QPoint(-60000, 100) << QPoint(60000, 100) << true
                               << QPoint(59980, 110) << QPoint(59980, 90);
}

void BoardTest::arrowBarbs() {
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

void BoardTest::releaseWithoutStrokeChangesNothing() {
    Whiteboard w;
    w.use(Tool::Pen);
    w.run({release(10, 10)});
    w.use(Tool::Text);
    w.run({press(5, 5)});
    QVERIFY(!w.board.strokes().isDrawing());
    w.run({move(20, 20), release(20, 20)});
    QVERIFY(samePixels(w.image(), w.capture));
}

void BoardTest::secondPressStartsANewStroke() {
    // A second button pressed while the first is held: a new stroke from the new point; the
    // interrupted rubber band stays as drawn; the pen draws in its colour all the same.
    Whiteboard w;
    w.use(Tool::Line, 1, 0xFF0000);
    w.run({press(2, 30), move(3, 30), move(20, 30)});
    w.use(Tool::Pen, 1, 0x0000FF);
    w.run({press(2, 10), move(20, 10), release(30, 10), release(30, 10)});
    for (int x = 3; x < 20; ++x) {
        QCOMPARE(w.at(x, 30), notXor(0xFF0000, w.was(x, 30))); // the rubber band stays
        QCOMPARE(w.at(x, 10), 0x0000FFu);                      // the pen in its colour
    }
    QVERIFY(!w.board.strokes().isDrawing());
}

void BoardTest::extremeInputIsClipped() {
    Whiteboard w(filled(40, 30, white));
    for (int tool = 1; tool <= 9; ++tool) {
        w.use(static_cast<Tool>(tool), 4);
        w.run({press(-5, -5), move(-30000, 20), move(30000, -30000), move(-100, 31000),
               release(-7, -9)});
        w.run({press(100000, 100000), move(-100000, -100000), release(0, 0)});
    }
    QVERIFY(!samePixels(w.image(), filled(40, 30, white)));
}

// ---------------------------------------------------------------------------------------
// Text

void BoardTest::textPaintsInTheFontColourWhateverThePenMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("blackBackground");
    for (bool dark : {false, true}) {
        const char* bg = dark ? "black" : "gradient";
        QTest::addRow("pmCopy over %s", bg) << int(TPenMode::pmCopy) << dark;
        QTest::addRow("pmMask over %s", bg) << int(TPenMode::pmMask) << dark;
        QTest::addRow("pmNotXor over %s", bg) << int(TPenMode::pmNotXor) << dark;
    }
}

void BoardTest::textPaintsInTheFontColourWhateverThePenMode() {
    QFETCH(int, mode);
    QFETCH(bool, blackBackground);
    Whiteboard w(blackBackground ? filled(200, 60, black) : gradient(200, 60));
    // Leave the wanted pen mode behind with a stroke far from the text.
    if (mode == int(TPenMode::pmMask)) {
        w.use(Tool::Rectangle);
        w.run({press(180, 50), move(182, 52), release(182, 52)});
    } else if (mode == int(TPenMode::pmNotXor)) {
        w.use(Tool::Line); // a rubber band whose release never comes
        w.run({press(180, 50), move(181, 50), move(185, 50)});
    }
    QCOMPARE(int(w.penMode()), mode);
    const QImage before = w.image().copy();
    w.use(Tool::Text, 1, 0x2080F0);
    QVERIFY(w.board.press({10, 8}));
    w.board.commitText(QStringLiteral("白板"));
    int glyphs = 0;
    QRect box;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            if (w.at(x, y) == rgb(before, x, y)) continue;
            QVERIFY2(w.at(x, y) == 0x2080F0u, qPrintable(where(x, y)));
            QVERIFY2(x >= 10 && y >= 8 && x < 10 + 2 * 27 + 4, qPrintable(where(x, y)));
            ++glyphs;
            box |= QRect(x, y, 1, 1);
        }
    QVERIFY(glyphs > 50);
    // Text, not a block: the background shows between the strokes (a solid brush would fill
    // the whole cell in the font colour).
    int untouched = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            untouched += w.at(x, y) == rgb(before, x, y);
    QVERIFY2(untouched * 3 > box.width() * box.height(), qPrintable(QString::number(untouched)));
}

void BoardTest::emptyTextPaintsNothing() {
    Whiteboard w;
    w.use(Tool::Text);
    QVERIFY(w.board.press({10, 8}));
    w.board.commitText(QString());
    QVERIFY(samePixels(w.image(), w.capture));
}

void BoardTest::eraserPressWhileTextBoxOpenKeepsTheTextsPlace() {
    Whiteboard w(filled(200, 80, white));
    w.use(Tool::Text);
    QVERIFY(w.board.press({10, 10}));
    // The eraser leaves the box open; its press (a solid brush in the pen colour, another
    // font size) changes neither where nor how the text is painted.
    w.board.chooseTool(Tool::Eraser, 1000);
    TFont big = w.board.settings().labelFont;
    big.Height = -60;
    w.board.setLabelFont(big);
    w.run({press(120, 30), release(120, 30)});
    w.board.commitText(QStringLiteral("A"));
    QCOMPARE(w.board.strokes().textPoint(), QPoint(10, 10));
    QRect text;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x)
            if (w.at(x, y) != white) {
                QVERIFY2(w.at(x, y) == 0xFF0000u, qPrintable(where(x, y)));
                text |= QRect(x, y, 1, 1);
            }
    QVERIFY(!text.isEmpty());
    QVERIFY2(QRect(10, 10, 30, 27).contains(text), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(text.x())
                                                                  .arg(text.y())
                                                                  .arg(text.width())
                                                                  .arg(text.height())));
}

void BoardTest::textIsCutAtTheLayersEdge() {
    Whiteboard w(filled(100, 40, white));
    w.use(Tool::Text);
    w.board.press({80, 5});
    w.board.commitText(QStringLiteral("白板白板白板"));
    int painted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 80; x < 100; ++x)
            painted += w.at(x, y) == 0xFF0000u;
    QVERIFY(painted > 10); // what fits is painted; the rest is cut by the layer
    QCOMPARE(w.image().width(), 100);
}

// ---------------------------------------------------------------------------------------
// At rest

void BoardTest::pressAtRestGivesAWhitePicture() {
    Board b(1, formLayout::restLayers());
    b.press({2, 100});
    b.move({2, 120});
    b.release({3, 130});
    QVERIFY(b.edit().HasPicture());
    QCOMPARE(b.edit().Picture()->Image().size(), QSize(209, 257));
    QCOMPARE(rgb(b.edit().Picture()->Image(), 2, 110), 0xFF0000u);
    QCOMPARE(rgb(b.edit().Picture()->Image(), 100, 100), white);
    QVERIFY(!b.background().HasPicture());
    b.chooseTool(Tool::Eraser, 1920);
    b.press({4, 4}); // the eraser asks for the background too
    QVERIFY(b.background().HasPicture());
    QCOMPARE(b.background().Picture()->Image().size(), QSize(289, 289));
}

// ---------------------------------------------------------------------------------------
// Scaled screens: the sizes given in pixels, drawn s times larger and rounded

void BoardTest::scaledSizes_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<int>>("penWidths");   // thickness 1 to 4
    QTest::addColumn<QList<int>>("eraserSizes"); // before any thickness click, then 1 to 4
    QTest::addColumn<int>("textHeight");         // the label's 27 pixels
    QTest::newRow("100 %") << 1.0 << QList<int>{1, 3, 6, 9} << QList<int>{12, 6, 18, 36, 54} << 27;
    QTest::newRow("125 %") << 1.25 << QList<int>{1, 4, 8, 11} << QList<int>{15, 8, 23, 45, 68}
                           << 34;
    QTest::newRow("150 %") << 1.5 << QList<int>{2, 5, 9, 14} << QList<int>{18, 9, 27, 54, 81} << 41;
    QTest::newRow("175 %") << 1.75 << QList<int>{2, 5, 11, 16} << QList<int>{21, 11, 32, 63, 95}
                           << 47;
    QTest::newRow("200 %") << 2.0 << QList<int>{2, 6, 12, 18} << QList<int>{24, 12, 36, 72, 108}
                           << 54;
}

void BoardTest::scaledSizes() {
    QFETCH(double, scale);
    QFETCH(QList<int>, penWidths);
    QFETCH(QList<int>, eraserSizes);
    QFETCH(int, textHeight);
    Board b(1, formLayout::restLayers());
    b.setScale(scale);
    QCOMPARE(b.marker().size(), eraserSizes[0]);
    b.setLayerSize(boardSize);
    b.start(gradient(boardSize.width(), boardSize.height()), PixelFormat::trueColour());
    QCOMPARE(b.editCanvas()->Pen.Width(), penWidths[1]); // thickness 2 from the start
    for (int t = 1; t <= 4; ++t) {
        b.chooseThickness(t);
        QCOMPARE(b.editCanvas()->Pen.Width(), penWidths[t - 1]);
        QCOMPARE(b.marker().size(), eraserSizes[t]);
    }
    b.press({5, 5});
    QCOMPARE(b.editCanvas()->Font.Height, -textHeight);
    QCOMPARE(b.settings().labelFont.Height, -27); // the label itself keeps its size
    // A board made for a scaled screen sizes its layers at rest by the scale too.
    const Board atRest(scale, formLayout::restLayers());
    QCOMPARE(atRest.layerSize(), QSize(qRound(209 * scale), qRound(257 * scale)));
}

void BoardTest::scaledStrokes_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("penRows");
    QTest::addColumn<int>("eraser");
    QTest::addColumn<QPoint>("barb1");
    QTest::addColumn<QPoint>("barb2");
    // The arrow from (100, 60) to (200, 60): barbs 20 s back along the shaft, 10 s across.
    QTest::newRow("100 %") << 1.0 << 3 << 18 << QPoint(180, 70) << QPoint(180, 50);
    QTest::newRow("150 %") << 1.5 << 5 << 27 << QPoint(170, 75) << QPoint(170, 45);
    QTest::newRow("200 %") << 2.0 << 6 << 36 << QPoint(160, 80) << QPoint(160, 40);
}

void BoardTest::scaledStrokes() {
    QFETCH(double, scale);
    QFETCH(int, penRows);
    QFETCH(int, eraser);
    QFETCH(QPoint, barb1);
    QFETCH(QPoint, barb2);
    const QImage capture = gradient(240, 120);
    Whiteboard w(capture);
    w.board.setScale(scale);
    w.use(Tool::Pen, 2, 0x0000FF);
    w.run({press(10, 20), move(60, 20), release(90, 20)});
    int rows = 0;
    for (int y = 0; y < 120; ++y)
        rows += w.at(40, y) == 0x0000FFu;
    QCOMPARE(rows, penRows);
    w.use(Tool::Arrow, 1, 0x0000FF); // thickness 1: a one-pixel pen at 100 %, two at 150 %
    w.run({press(100, 60), move(101, 60), move(200, 60), release(200, 60)});
    const ArrowBarbs barbs = StrokeEngine::arrowBarbs(100, 60, 200, 60, 20 * scale);
    QCOMPARE(barbs.first, barb1);
    QCOMPARE(barbs.second, barb2);
    // The barb lines reach their ends (a one-pixel line leaves out its end point itself).
    const QPoint nearEnd1 = barb1 + (QPoint(200, 60) - barb1) / 10;
    QCOMPARE(w.at(nearEnd1.x(), nearEnd1.y()), 0x0000FFu);
    w.use(Tool::FilledRectangle, 1, black);
    w.run({press(120, 60), move(121, 61), move(240, 120), release(240, 120)});
    w.use(Tool::Eraser, 2);
    w.run({press(230, 110), release(230, 110)});
    for (int x = 125; x < 240; ++x) {
        const bool erased = x >= 230 - eraser && x < 230;
        QCOMPARE(w.at(x, 109), erased ? w.was(x, 109) : black);
        QCOMPARE(w.at(x, 110 - eraser), erased ? w.was(x, 110 - eraser) : black);
        QCOMPARE(w.at(x, 109 - eraser), black);
    }
}

// ---------------------------------------------------------------------------------------
// What the window repaints

void BoardTest::markerChangesAreReported() {
    Whiteboard w;
    w.board.takeDirty();
    w.board.chooseTool(Tool::Eraser, 60);
    w.board.move({30, 20});
    std::vector<QRect> dirty = w.board.takeDirty();
    QRegion region;
    for (const QRect& r : dirty)
        region += r;
    QVERIFY(region.contains(QRect(60, 0, 12, 12))); // where it waited
    QVERIFY(region.contains(QRect(18, 8, 12, 12))); // where it is now
    w.board.chooseThickness(4);                     // grows from its top-left corner
    dirty = w.board.takeDirty();
    region = QRegion();
    for (const QRect& r : dirty)
        region += r;
    QVERIFY(region.contains(QRect(18, 8, 54, 54) & QRect(0, 0, 60, 40)));
    w.board.chooseTool(Tool::Pen, 60); // hidden: its last place is repainted
    dirty = w.board.takeDirty();
    QVERIFY(!dirty.empty());
    QVERIFY(!w.board.scene().markerVisible);
}

void BoardTest::strokeChangesCoverWhatWasDrawn() {
    Whiteboard w;
    w.board.takeDirty();
    w.use(Tool::Ellipse, 3, 0x123456);
    w.board.takeDirty();
    w.run({press(3, 3), move(4, 4), move(50, 30), move(55, 35), release(55, 35)});
    QRegion region;
    for (const QRect& r : w.board.takeDirty())
        region += r;
    for (int y = 0; y < boardSize.height(); ++y)
        for (int x = 0; x < boardSize.width(); ++x)
            if (w.at(x, y) != w.was(x, y))
                QVERIFY2(region.contains(QPoint(x, y)), qPrintable(where(x, y)));
    QVERIFY(w.board.takeDirty().empty()); // taken once
}

void BoardTest::startAndEndRepaintTheWholeLayer() {
    Board b(1, formLayout::restLayers());
    b.takeDirty();
    b.setLayerSize(boardSize);
    b.start(gradient(boardSize.width(), boardSize.height()), PixelFormat::trueColour());
    QRegion region;
    for (const QRect& r : b.takeDirty())
        region += r;
    QVERIFY(region.contains(QRect(QPoint(0, 0), boardSize)));
    b.end();
    region = QRegion();
    for (const QRect& r : b.takeDirty())
        region += r;
    QVERIFY(region.contains(QRect(QPoint(0, 0), boardSize)));
}

// ---------------------------------------------------------------------------------------
// Whether a drawing would be lost: anything drawn, undone or redone since the start or the
// last save.

void BoardTest::unsavedDrawing() {
    Whiteboard w;
    QVERIFY(!w.board.hasUnsavedDrawing());
    w.use(Tool::Text);
    QVERIFY(w.board.press({10, 10}));
    w.board.commitText(QString()); // an empty text paints nothing
    QVERIFY(!w.board.hasUnsavedDrawing());
    w.use(Tool::Line);
    w.run({press(5, 5), move(30, 20), release(30, 20)});
    QVERIFY(w.board.hasUnsavedDrawing());
    w.board.markSaved();
    QVERIFY(!w.board.hasUnsavedDrawing());
    QVERIFY(w.board.undo()); // the saved picture had the line
    QVERIFY(w.board.hasUnsavedDrawing());
    w.board.markSaved();
    QVERIFY(w.board.redo());
    QVERIFY(w.board.hasUnsavedDrawing());
    w.board.end();
    QVERIFY(!w.board.hasUnsavedDrawing());
    w.board.start(w.capture, PixelFormat::trueColour());
    QVERIFY(!w.board.hasUnsavedDrawing());
}

// ---------------------------------------------------------------------------------------
// Blank pages

namespace {
bool plain(const QImage& img, std::uint32_t rrggbb, const QRect& except = {}) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!except.contains(x, y) && rgb(img, x, y) != rrggbb) return false;
    return true;
}

// The tool's stroke over the page (a text for the text tool), then every pixel of the page is
// its paper or the pen: the first other pixel, or empty; painted counts the pen's.
QString strokeInPenOnly(Whiteboard& w, Tool tool, std::uint32_t paper, std::uint32_t pen,
                        int* painted) {
    w.use(tool, 1, pen);
    if (tool == Tool::Text) {
        if (!w.board.press({6, 6})) return QStringLiteral("no text box");
        w.board.commitText(QStringLiteral("Hi"));
    } else {
        w.run({press(6, 6), move(20, 14), move(40, 28), release(40, 28)});
    }
    *painted = 0;
    for (int y = 0; y < boardSize.height(); ++y)
        for (int x = 0; x < boardSize.width(); ++x) {
            if (w.at(x, y) == paper) continue;
            if (w.at(x, y) != pen)
                return where(x, y) + QStringLiteral(" %1").arg(w.at(x, y), 6, 16);
            ++*painted;
        }
    return {};
}
} // namespace

void BoardTest::pagesKeepTheirOwnDrawingAndHistory() {
    Whiteboard w;
    w.use(Tool::Line, 2, 0x0000FF);
    w.run({press(5, 5), move(50, 5), release(50, 5)});
    const QImage screenDrawn = w.image().copy();
    QVERIFY(w.board.togglePage(Board::Page::White));
    QCOMPARE(w.board.page(), Board::Page::White);
    QVERIFY(plain(w.image(), white));
    QCOMPARE(w.board.history().undoSteps(), std::size_t{0});
    QVERIFY(!w.board.undo()); // the screen's line is not this page's to undo
    // The pen goes on as it was: a blue line; the eraser restores white.
    w.run({press(5, 20), move(50, 20), release(50, 20)});
    QCOMPARE(w.at(30, 20), 0x0000FFu);
    w.use(Tool::Eraser, 1);
    w.run({press(33, 23), release(33, 23)});
    QCOMPARE(w.at(30, 20), white);
    QCOMPARE(w.at(10, 20), 0x0000FFu);
    const QImage whiteDrawn = w.image().copy();
    QCOMPARE(w.board.history().undoSteps(), std::size_t{2});
    QVERIFY(w.board.undo()); // the eraser's step, on this page
    QCOMPARE(w.at(30, 20), 0x0000FFu);
    QVERIFY(w.board.redo());
    // The same key again: the frozen screen, exactly as it was, with its own history.
    QVERIFY(w.board.togglePage(Board::Page::White));
    QCOMPARE(w.board.page(), Board::Page::Screen);
    QVERIFY(samePixels(w.image(), screenDrawn));
    QCOMPARE(w.board.history().undoSteps(), std::size_t{1});
    // K: a black page; W from there goes back to the screen.
    QVERIFY(w.board.togglePage(Board::Page::Black));
    QVERIFY(plain(w.image(), black));
    w.use(Tool::Eraser, 1);
    w.run({press(20, 20), release(20, 20)});
    QVERIFY(plain(w.image(), black)); // the eraser restores the page's colour
    QVERIFY(w.board.togglePage(Board::Page::White));
    QCOMPARE(w.board.page(), Board::Page::Screen);
    // The white page kept its drawing; the picture saved is the page shown.
    QVERIFY(w.board.togglePage(Board::Page::White));
    QVERIFY(samePixels(w.image(), whiteDrawn));
    QVERIFY(samePixels(w.board.picture()->Image(), whiteDrawn));
    QCOMPARE(w.board.history().undoSteps(), std::size_t{2});
    // Saved here: the screen page still holds unsaved drawing.
    w.board.markSaved();
    QVERIFY(w.board.hasUnsavedDrawing());
    // The end drops every page; the next start shows the new screen.
    w.board.end();
    w.board.start(w.capture, PixelFormat::trueColour());
    QCOMPARE(w.board.page(), Board::Page::Screen);
    QVERIFY(samePixels(w.image(), w.capture));
    QVERIFY(!w.board.hasUnsavedDrawing());
    QVERIFY(w.board.togglePage(Board::Page::White));
    QVERIFY(plain(w.image(), white)); // a fresh white page
}

// Every tool on the white and on the black page, in a colour neither page has: each pixel the
// stroke paints is the pen's colour (shapes too: AND black would be black), nothing else
// changes; the eraser brings back the page's colour, and the text shows in its colour.
void BoardTest::everyToolShowsOnTheBlankPages_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("page");
    for (int t = 1; t <= 10; ++t)
        for (const Board::Page page : {Board::Page::White, Board::Page::Black})
            QTest::addRow("tool %d on the %s page", t,
                          page == Board::Page::White ? "white" : "black")
                << static_cast<Tool>(t) << int(page);
}

void BoardTest::everyToolShowsOnTheBlankPages() {
    QFETCH(Tool, tool);
    QFETCH(int, page);
    const std::uint32_t paper = page == int(Board::Page::White) ? white : black;
    const std::uint32_t pen = 0xC08020;
    Whiteboard w;
    // A rectangle on the frozen screen first: pmMask is in force when the page is chosen.
    w.use(Tool::Rectangle, 1, 0x2040C0);
    w.run({press(2, 2), move(10, 10), release(10, 10)});
    QVERIFY(w.board.togglePage(static_cast<Board::Page>(page)));
    QVERIFY(plain(w.image(), paper));
    if (tool == Tool::Eraser) {
        w.use(Tool::Pen, 2, pen);
        w.run({press(5, 20), move(50, 20), release(50, 20)});
        w.use(Tool::Eraser, 1);
        w.run({press(33, 23), move(45, 23), release(45, 23)});
        QCOMPARE(w.at(35, 20), paper); // erased: the page's colour
        QCOMPARE(w.at(10, 20), pen);   // the pen's line beside the eraser's way
        return;
    }
    int painted = 0;
    const QString wrong = strokeInPenOnly(w, tool, paper, pen, &painted);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY2(painted > 10, qPrintable(QString::number(painted)));
}

void BoardTest::pageKeysWaitForTheRelease() {
    Whiteboard w;
    w.use(Tool::Pen);
    w.run({press(5, 5), move(20, 5)});
    QVERIFY(!w.board.togglePage(Board::Page::White));
    QCOMPARE(w.board.page(), Board::Page::Screen);
    w.run({release(20, 5)});
    QVERIFY(w.board.togglePage(Board::Page::White));
    Board atRest;
    QVERIFY(!atRest.togglePage(Board::Page::Black));
}

// ---------------------------------------------------------------------------------------
// What the screen shows is what is saved, and each tool does what its button says: each row
// a situation where the window once showed or saved something else.

namespace {

// The window's picture of the whole board: the scene composed as the view paints it.
QImage shown(const Board& board) {
    QImage out(board.layerSize(), QImage::Format_RGB32);
    composeScene(out, out.rect(), board.scene());
    return out;
}

// A capture whose bottom-left pixel is white: once the see-through colour.
QImage whiteCorner() {
    QImage img = gradient(boardSize.width(), boardSize.height());
    img.setPixel(0, boardSize.height() - 1, qRgb(255, 255, 255));
    return img;
}

void strokeInTheCornersColourShows() {
    Whiteboard w(whiteCorner());
    w.use(Tool::Pen, 1, white);
    w.run({press(5, 10), move(50, 10), release(50, 10)});
    QCOMPARE(w.at(30, 10), white);
    QVERIFY2(samePixels(shown(w.board), w.image()),
             qPrintable(differences(shown(w.board), w.image())));
}

void textAfterAnEraserPressStaysText() {
    Whiteboard w(filled(200, 80, white));
    w.use(Tool::Text);
    QVERIFY(w.board.press({10, 10}));
    w.board.chooseTool(Tool::Eraser, 1000);
    w.run({press(120, 30), release(120, 30)});
    w.board.commitText(QStringLiteral("Hello"));
    int red = 0, kept = 0;
    for (int y = 10; y < 37; ++y)
        for (int x = 10; x < 80; ++x)
            (w.at(x, y) == 0xFF0000u ? red : kept) += 1;
    QVERIFY2(red > 40 && kept > red,
             qPrintable(QStringLiteral("%1 red, %2 kept").arg(red).arg(kept)));
    QCOMPARE(w.at(120, 30), white); // nothing at the eraser's press
}

void boxOpenedAtRestPaintsNothingAfterStart() {
    Board b(1, formLayout::restLayers());
    b.chooseTool(Tool::Text, 1000);
    QVERIFY(b.press({5, 10})); // on the layer at rest, where the picture will lie
    const QImage capture = gradient(boardSize.width(), boardSize.height());
    b.setLayerSize(capture.size());
    b.start(capture, PixelFormat::trueColour());
    b.commitText(QStringLiteral("Hello"));
    QVERIFY(samePixels(b.picture()->Image(), capture));
    QCOMPARE(b.history().undoSteps(), std::size_t{0});
}

void pressOnTheEraserMarkerErases() {
    Whiteboard w;
    w.use(Tool::Eraser, 1);
    w.board.move({30, 30}); // the marker now covers (24, 24)-(29, 29)
    QVERIFY(w.board.marker().isVisible());
    QVERIFY(w.board.marker().rect().contains(27, 27));
    QCOMPARE(w.board.targetAt({27, 27}), Board::Target::Edit);
}

void quickEraserDragLeavesNoGaps() {
    Whiteboard w;
    w.use(Tool::Line, 2, black);
    w.run({press(30, 0), move(30, 39), release(30, 39)});
    QCOMPARE(w.at(30, 20), black);
    w.use(Tool::Eraser, 1);
    w.run({press(5, 22), move(55, 22), release(55, 22)}); // one move, right across the line
    QCOMPARE(w.at(30, 20), w.was(30, 20));
}

void markerParkedAtRestWaitsOutOfView() {
    Board b(1, formLayout::restLayers());
    b.chooseTool(Tool::Eraser, b.layerSize().width()); // beside the small layers at rest
    const QImage capture = gradient(400, 300);
    b.setLayerSize(capture.size());
    b.start(capture, PixelFormat::trueColour());
    QVERIFY(!b.marker().rect().intersects(QRect(QPoint(0, 0), capture.size())));
    QVERIFY(samePixels(shown(b), capture));
}

struct SeenIsSavedCase {
    const char* name;
    void (*check)();
};
constexpr SeenIsSavedCase seenIsSavedCases[] = {
    {"a stroke in the bottom-left pixel's colour shows", strokeInTheCornersColourShows},
    {"text after an eraser press: its place, font, clear background",
     textAfterAnEraserPressStaysText},
    {"a box opened at rest paints nothing after 开始", boxOpenedAtRestPaintsNothingAfterStart},
    {"a press on the eraser marker reaches the picture", pressOnTheEraserMarkerErases},
    {"a quick eraser drag leaves no stroke between squares", quickEraserDragLeavesNoGaps},
    {"the marker chosen at rest waits out of view", markerParkedAtRestWaitsOutOfView},
};

} // namespace

void BoardTest::seenIsSaved_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(seenIsSavedCases)); ++i)
        QTest::newRow(seenIsSavedCases[i].name) << i;
}

void BoardTest::seenIsSaved() {
    QFETCH(int, row);
    seenIsSavedCases[row].check();
}

QTEST_MAIN(BoardTest)
// ---------------------------------------------------------------------------------------
// Live mode

namespace {
// A board in live mode after a rectangle on a frozen screen (pmMask in force), as a user who
// drew there first and then started live mode would have it.
struct LiveBoard : Whiteboard {
    LiveBoard() {
        use(Tool::Rectangle, 1, 0x2040C0);
        run({press(2, 2), move(10, 10), release(10, 10)});
        board.end();
        board.startLive(boardSize);
    }
};
} // namespace

void BoardTest::liveInkIsEveryToolInItsColour_data() {
    QTest::addColumn<Tool>("tool");
    for (int t = 2; t <= 10; ++t)
        QTest::addRow("tool %d", t) << static_cast<Tool>(t);
}

// Every pixel is the key (no ink) or the pen's colour: nothing mixes with the key, and a
// rubber band dragged in three steps leaves only its final figure.
void BoardTest::liveInkIsEveryToolInItsColour() {
    QFETCH(Tool, tool);
    const std::uint32_t pen = 0xC08020;
    const std::uint32_t key = liveKey & 0xFFFFFF;
    LiveBoard w;
    QVERIFY(w.board.isLive());
    QVERIFY(!w.board.background().HasPicture());      // one screen-sized picture, the ink's
    QVERIFY(!w.board.togglePage(Board::Page::White)); // no blank pages live
    QVERIFY(plain(w.image(), key));
    int painted = 0;
    const QString wrong = strokeInPenOnly(w, tool, key, pen, &painted);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(painted > 0);
    QVERIFY(w.board.hasUnsavedDrawing());
}

void BoardTest::liveEraserAndUndoGiveTheKeyBack() {
    const std::uint32_t key = liveKey & 0xFFFFFF;
    LiveBoard w;
    w.use(Tool::Pen, 2, 0x00FF00);
    w.run({press(5, 20), move(50, 20), release(50, 20)});
    w.use(Tool::Eraser, 1);
    w.run({press(33, 23), move(45, 23), release(45, 23)});
    QCOMPARE(w.at(35, 20), key);       // erased: no ink
    QCOMPARE(w.at(10, 20), 0x00FF00u); // beside the eraser's way
    // The largest square, cut at the layer's corner: (0, 0) to (2, 2).
    w.use(Tool::Pen, 2, 0x00FF00);
    w.run({press(0, 1), move(40, 1), release(40, 1)});
    QCOMPARE(w.at(1, 1), 0x00FF00u);
    w.use(Tool::Eraser, 4);
    w.run({press(3, 3), release(3, 3)});
    QCOMPARE(w.at(1, 1), key);
    QCOMPARE(w.at(4, 1), 0x00FF00u);
    for (int step = 0; step < 3; ++step)
        QVERIFY(w.board.undo());
    QCOMPARE(w.at(35, 20), 0x00FF00u);
    QVERIFY(w.board.undo());
    QVERIFY(plain(w.image(), key));
    w.board.end();
    QVERIFY(!w.board.isLive());
}

// The key table of LiveInk.h, on a rectangle that lies partly outside the layer.
void BoardTest::liveKeyShowsTransparent() {
    QImage layer(4, 2, QImage::Format_RGB32);
    layer.fill(liveKey);
    layer.setPixel(1, 0, 0xFF000000); // black ink
    layer.setPixel(2, 1, 0xFFFFFFFE); // white ink, one bit from the key
    layer.setPixel(3, 1, 0xFFFDFD01); // the highlighter's yellow: 0x66 of it
    layer.setPixel(3, 0, 0xFFFCFD01); // one bit from it: ink
    QImage out;
    keyOutLive(layer, QRect(1, 0, 10, 2), out);
    QCOMPARE(out.size(), QSize(3, 2));
    QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t expected[2][3] = {{0xFF000000, 0, 0xFFFCFD01}, {0, 0xFFFFFFFE, 0x66656500}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(out.pixel(x, y), expected[y][x]);
}

#include "tst_board.moc"
