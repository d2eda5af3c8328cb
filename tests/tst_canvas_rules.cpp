// Canvas rules beyond the reference pictures: the mixes, the state side effects, text and
// rectangle copies, and the pmNotXor round trip over many random figures.

#include "Bitmap.h"
#include "TestPictures.h"

#include <QRandomGenerator>
#include <QTest>

// Draws on small in-memory bitmaps and checks single pixels, canvas state or reported change areas
// instead of whole reference pictures. The round-trip and mask tests share drawFigure, which sets
// the brush itself but takes pen width, colour and mode from the caller, so the pen must be set up
// first. Expected pixels come from an untouched start image or from fixed colours. TRect is made a
// metatype here so that copyRect_data can keep rectangles in its data columns.
Q_DECLARE_METATYPE(TRect)

using testpic::gradient;
using testpic::samePixels;

namespace {

// The values run from 0 to 4 without gaps because notXorTwiceRestores casts rng.bounded(5) to this
// type. A figure added at the end is not drawn there until that bound is raised.
enum Figure { Line, Rect, FilledRect, Ellipse, FilledEllipse };

void drawFigure(TCanvas& c, Figure f, int x1, int y1, int x2, int y2) {
    c.Brush.SetStyle(f == FilledRect || f == FilledEllipse ? TBrushStyle::bsSolid
                                                           : TBrushStyle::bsClear);
    // Only filled figures get a colour: setting one on a clear brush makes it solid again, so Rect
    // and Ellipse would be filled too.
    if (f == FilledRect || f == FilledEllipse) c.Brush.SetColor(0x30A040);
    switch (f) {
    case Line:
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        break;
    case Rect:
    case FilledRect:
        c.Rectangle(x1, y1, x2, y2);
        break;
    case Ellipse:
    case FilledEllipse:
        c.Ellipse(x1, y1, x2, y2);
        break;
    }
}

} // namespace

class CanvasRules : public QObject {
    Q_OBJECT
private slots:
    void notXorTwiceRestores();
    void maskWithWhiteAndBlack_data();
    void maskWithWhiteAndBlack();
    void stateSideEffects();
    void pixelsReadsColours();
    void copyRect_data();
    void copyRect();
    void copyRectFromItself();
    void textOutPaintsGlyphsAndAdvances();
    void textOutSolidBrushFillsCell();
    void extremeCoordinatesAreClipped();
    void changesCoverWhatWasDrawn();
};

void CanvasRules::notXorTwiceRestores() {
    // The fixed seed gives the same 1500 figures on every run, so a failing one can be repeated.
    QRandomGenerator rng(20261215);
    const QImage start = gradient(48, 40);
    for (int round = 0; round < 1500; ++round) {
        TBitmap bmp(start);
        TCanvas& c = bmp.Canvas();
        // The upper bound is excluded, so widths are 1 to 10. In the same way coord(48) gives -30
        // to 77 and coord(40) gives -30 to 69.
        const int width = static_cast<int>(rng.bounded(1, 11));
        const auto figure = static_cast<Figure>(rng.bounded(5));
        // Positions reach well outside the 48x40 bitmap.
        auto coord = [&](int size) { return static_cast<int>(rng.bounded(-30, size + 30)); };
        const int x1 = coord(48), y1 = coord(40), x2 = coord(48), y2 = coord(40);
        c.Pen.SetWidth(width);
        c.Pen.SetColor(rng.generate() & 0xFFFFFF);
        c.Pen.SetMode(TPenMode::pmNotXor);
        drawFigure(c, figure, x1, y1, x2, y2);
        // pmNotXor stores the inverse of (pixel xor pen), which undoes itself. For one byte 5A and
        // pen 0F, the first pass gives not 55 = AA, the second not A5 = 5A. Both passes must hit
        // the same pixels, so drawFigure repeats MoveTo; otherwise the second line would start
        // where the first one ended.
        drawFigure(c, figure, x1, y1, x2, y2);
        QVERIFY2(samePixels(bmp.Image(), start),
                 qPrintable(QStringLiteral("figure %1 width %2 (%3,%4)-(%5,%6)")
                                .arg(figure)
                                .arg(width)
                                .arg(x1)
                                .arg(y1)
                                .arg(x2)
                                .arg(y2)));
    }
}

void CanvasRules::maskWithWhiteAndBlack_data() {
    QTest::addColumn<int>("figure");
    QTest::addColumn<int>("width");
    // Four figures at four widths make 16 rows, with names such as figure2-w3 for FilledRect at
    // width 3.
    for (int f : {Line, FilledRect, FilledEllipse, Rect})
        for (int w : {1, 3, 6, 9})
            QTest::addRow("figure%d-w%d", f, w) << f << w;
}

// pmMask ands the pen into the pixel, so a white pen must leave everything as it was and a black
// one must turn whatever it touches black: 336699 and FFFFFF is 336699, 336699 and 000000 is 0.
void CanvasRules::maskWithWhiteAndBlack() {
    QFETCH(int, figure);
    QFETCH(int, width);
    const QImage start = gradient(40, 40);
    TBitmap white(start);
    white.Canvas().Pen.SetMode(TPenMode::pmMask);
    white.Canvas().Pen.SetWidth(width);
    white.Canvas().Pen.SetColor(clWhite);
    drawFigure(white.Canvas(), static_cast<Figure>(figure), 5, 6, 33, 30);
    // drawFigure gives filled figures the brush colour 0x30A040, which is not neutral under a
    // mask. They are therefore drawn again on a second bitmap with pen and brush both white, and
    // that one is compared.
    if (figure == FilledRect || figure == FilledEllipse) {
        // The filled commit uses the pen colour for the brush too.
        TBitmap again(start);
        again.Canvas().Pen.SetMode(TPenMode::pmMask);
        again.Canvas().Pen.SetWidth(width);
        again.Canvas().Pen.SetColor(clWhite);
        again.Canvas().Brush.SetColor(clWhite);
        if (figure == FilledRect)
            again.Canvas().Rectangle(5, 6, 33, 30);
        else
            again.Canvas().Ellipse(5, 6, 33, 30);
        QVERIFY(samePixels(again.Image(), start));
    } else {
        QVERIFY(samePixels(white.Image(), start));
    }

    TBitmap black(start);
    TCanvas& c = black.Canvas();
    c.Pen.SetMode(TPenMode::pmMask);
    c.Pen.SetWidth(width);
    c.Pen.SetColor(clBlack);
    // The figures are drawn directly here because drawFigure would replace this black brush. The
    // brush is still solid by default, so the Rect row is filled as well.
    c.Brush.SetColor(clBlack);
    if (figure == Line) {
        c.MoveTo(5, 20);
        c.LineTo(33, 20);
    } else if (figure == Rect || figure == FilledRect)
        c.Rectangle(5, 6, 33, 30);
    else
        c.Ellipse(5, 6, 33, 30);
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (black.Image().pixel(x, y) != start.pixel(x, y)) {
                // pixel() returns the alpha in the top byte, so only the low 24 bits are compared.
                QCOMPARE(black.Image().pixel(x, y) & 0xFFFFFF, 0u);
                ++changed;
            }
    // Without this, a canvas that painted nothing would pass the loop above.
    QVERIFY(changed > 0);
}

void CanvasRules::stateSideEffects() {
    // The image is left unfilled, since only pen, brush and position are read from the canvas.
    QImage img(4, 4, QImage::Format_RGB32);
    TCanvas c(img);
    QCOMPARE(c.Pen.Color(), clBlack);
    QCOMPARE(c.Pen.Width(), 1);
    QCOMPARE(c.Pen.Mode(), TPenMode::pmCopy);
    QCOMPARE(c.Brush.Color(), clWhite);
    QCOMPARE(c.Brush.Style(), TBrushStyle::bsSolid);
    QCOMPARE(c.PenPos, QPoint(0, 0));

    c.Pen.SetWidth(6);
    c.Pen.SetWidth(-3); // ignored
    QCOMPARE(c.Pen.Width(), 6);

    c.Brush.SetColor(0x123456);
    c.Brush.SetStyle(TBrushStyle::bsClear); // a clear brush turns white
    QCOMPARE(c.Brush.Color(), clWhite);
    QCOMPARE(c.Brush.Style(), TBrushStyle::bsClear);
    c.Brush.SetColor(0x00FF00); // a colour on a clear brush makes it solid
    QCOMPARE(c.Brush.Style(), TBrushStyle::bsSolid);
    QCOMPARE(c.Brush.Color(), TColor{0x00FF00});

    c.MoveTo(3, 2);
    c.LineTo(-5, 7);
    // The position follows the line's end point even outside the 4x4 image; clipping affects
    // pixels only. Rectangle and Ellipse below must leave it alone.
    QCOMPARE(c.PenPos, QPoint(-5, 7));
    c.Rectangle(0, 0, 3, 3);
    c.Ellipse(0, 0, 3, 3);
    QCOMPARE(c.PenPos, QPoint(-5, 7));
}

void CanvasRules::pixelsReadsColours() {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(0xFF102030u); // red 10, green 20, blue 30
    TCanvas c(img);
    // TColor keeps red in the low byte and QImage keeps blue there, so 102030 is read back as
    // 302010.
    QCOMPARE(c.Pixels(1, 1), TColor{0x302010});
    QCOMPARE(c.Pixels(3, 0), CLR_INVALID);
    QCOMPARE(c.Pixels(-1, 0), CLR_INVALID);
}

void CanvasRules::copyRect_data() {
    QTest::addColumn<TRect>("dest");
    QTest::addColumn<TRect>("src");
    QTest::addColumn<QRect>("restored"); // pixels that take the source's pixels, one to one
    // A TRect holds left, top, right and bottom with the last two excluded, while QRect takes a
    // width and height: 2 to 8 by 3 to 9 is 6 by 6.
    QTest::newRow("square") << TRect{2, 3, 8, 9} << TRect{2, 3, 8, 9} << QRect(2, 3, 6, 6);
    QTest::newRow("clipped at right and bottom")
        << TRect{12, 10, 20, 20} << TRect{12, 10, 20, 20} << QRect(12, 10, 4, 6);
    QTest::newRow("eraser at (5,5) width 12")
        << TRect{0, 0, 5, 5} << TRect{0, 0, 5, 5} << QRect(0, 0, 5, 5);
    // A right edge left of the left edge still takes column 0, unlike the zero-width "empty" row,
    // which takes nothing.
    QTest::newRow("inverted x: the start column only")
        << TRect{0, 0, -4, 9} << TRect{0, 0, -4, 9} << QRect(0, 0, 1, 9);
    QTest::newRow("inverted y: the start row only")
        << TRect{0, 0, 9, -3} << TRect{0, 0, 9, -3} << QRect(0, 0, 9, 1);
    QTest::newRow("empty") << TRect{4, 4, 4, 9} << TRect{4, 4, 4, 9} << QRect();
}

void CanvasRules::copyRect() {
    QFETCH(TRect, dest);
    QFETCH(TRect, src);
    QFETCH(QRect, restored);
    QImage backImg = gradient(16, 16);
    TBitmap back(backImg);
    QImage editImg(16, 16, QImage::Format_RGB32);
    editImg.fill(0xFF000000u);
    TBitmap edit(editImg);
    edit.Canvas().CopyRect(dest, back.Canvas(), src);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The whole bitmap is checked, so a copy that spills past the rectangle fails just
            // like one that falls short.
            const uint want = restored.contains(x, y) ? backImg.pixel(x, y) : 0xFF000000u;
            QCOMPARE(edit.Image().pixel(x, y), want);
        }
}

void CanvasRules::copyRectFromItself() {
    TBitmap bmp(gradient(8, 8));
    const QImage before = bmp.Image().copy();
    // Source and destination overlap in columns and rows 2 and 3. Pixel (4,4) must get the old
    // (2,2), which the same copy overwrites with (0,0), so the source has to be read as it was
    // before.
    bmp.Canvas().CopyRect({2, 2, 6, 6}, bmp.Canvas(), {0, 0, 4, 4});
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            QCOMPARE(bmp.Image().pixel(x, y), before.pixel(x - 2, y - 2));
}

// The program's Song face at a character height, in a colour.
static TFont songFont(int height, TColor colour) {
    TFont f;
    f.Name = QStringLiteral("新宋体");
    // A negative height sets the character size without the extra leading. At -27 a full-width
    // glyph advances 27 pixels, which the glyph comparison below relies on.
    f.Height = height;
    f.Charset = GB2312_CHARSET;
    f.Color = colour;
    return f;
}

void CanvasRules::textOutPaintsGlyphsAndAdvances() {
    TBitmap bmp(testpic::filled(200, 60, 0xFFFFFF));
    TCanvas& c = bmp.Canvas();
    c.Font = songFont(-27, rgbColor(0, 0, 255));
    c.Brush.SetStyle(TBrushStyle::bsClear);
    c.Pen.SetMode(TPenMode::pmMask); // never applies to text
    c.TextOut(10, 5, QStringLiteral("白板字"));
    QVERIFY(c.PenPos.x() > 10 + 3 * 20);
    QCOMPARE(c.PenPos.y(), 5);
    int blue = 0, other = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint p = bmp.Image().pixel(x, y) & 0xFFFFFF;
            // QImage keeps blue in the low byte, so the font colour appears here as 0000FF.
            if (p == 0x0000FF) {
                ++blue;
                QVERIFY(x >= 10 && y >= 5 && y < 5 + 40);
            } else if (p != 0xFFFFFF) {
                ++other;
            }
        }
    // Real glyphs: many pixels in exactly the font colour, no blended edges.
    QVERIFY2(blue > 200, qPrintable(QString::number(blue)));
    QCOMPARE(other, 0);
    // Three different glyphs, not three empty boxes: their columns differ.
    QImage a = bmp.Image().copy(10, 5, 27, 30), b = bmp.Image().copy(10 + 27, 5, 27, 30);
    QVERIFY(a != b);
}

void CanvasRules::textOutSolidBrushFillsCell() {
    TBitmap bmp(testpic::filled(100, 40, 0xFFFFFF));
    TCanvas& c = bmp.Canvas();
    c.Font = songFont(-12, clBlack);
    c.Brush.SetColor(rgbColor(255, 255, 0));
    c.TextOut(5, 5, QStringLiteral("A"));
    const int advance = c.PenPos.x() - 5;
    QVERIFY(advance > 0);
    // The cell's corner pixels are painted in the brush colour.
    QCOMPARE(bmp.Image().pixel(5, 5) & 0xFFFFFF, 0xFFFF00u);
    // The cell spans exactly the advance: if that were 6, columns 5 to 10 would be yellow and 11
    // still white. The letter A has no ink in its top corners, so the brush shows there.
    QCOMPARE(bmp.Image().pixel(5 + advance - 1, 5) & 0xFFFFFF, 0xFFFF00u);
    QCOMPARE(bmp.Image().pixel(5 + advance, 5) & 0xFFFFFF, 0xFFFFFFu);
}

void CanvasRules::extremeCoordinatesAreClipped() {
    TBitmap bmp(gradient(32, 32));
    TCanvas& c = bmp.Canvas();
    c.Brush.SetStyle(TBrushStyle::bsClear);
    for (int w : {1, 3, 9}) {
        c.Pen.SetWidth(w);
        c.Rectangle(-100000, -100000, 100000, 100000);
        c.Ellipse(-3000, -3000, 3000, 3000);
        c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); // too big to have an outline: nothing
        c.MoveTo(INT_MIN, 20);
        c.LineTo(INT_MAX, 20);
        // Both differences are 4000000000, more than an int can hold. The line runs along x = y
        // and so passes through (16,16).
        c.MoveTo(-2000000000, -2000000000);
        c.LineTo(2000000000, 2000000000);
        // The lines went through the bitmap.
        QCOMPARE(bmp.Image().pixel(16, 16) & 0xFFFFFF, 0u);
        // This pixel is on the horizontal line and 17 columns away from the diagonal, so it shows
        // that the first line was drawn.
        QCOMPARE(bmp.Image().pixel(3, 20) & 0xFFFFFF, 0u);
    }
}

void CanvasRules::changesCoverWhatWasDrawn() {
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    TBitmap bmp(img);
    TCanvas& c = bmp.Canvas();
    std::vector<QRect> changes;
    // Filling the image before the bitmap was built does not count as a change.
    c.TakeChanges(changes);
    QVERIFY(changes.empty());
    c.Pen.SetWidth(9);
    c.Brush.SetStyle(TBrushStyle::bsClear);
    // The outline is about 793 pixels round, so a pen of width 9 paints at most roughly 7100 of
    // the 60000 pixels. The limit of 30000 below leaves room for rectangles looser than the ink.
    c.Ellipse(0, 0, 300, 200);
    c.TakeChanges(changes);
    // The reported rectangles may overlap. A QRegion splits them into separate ones, so the area
    // counts each pixel once.
    QRegion covered;
    for (const QRect& r : changes)
        covered += r;
    int area = 0;
    for (const QRect& r : covered)
        area += r.width() * r.height();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if ((bmp.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                QVERIFY(covered.contains(QPoint(x, y)));
    // A band along the outline, not the whole box.
    QVERIFY2(area < 300 * 200 / 2, qPrintable(QString::number(area)));
}

// With Qt GUI linked this creates a GUI application object, which Qt's font classes need, unlike
// the guiless variant.
QTEST_MAIN(CanvasRules)
#include "tst_canvas_rules.moc"
