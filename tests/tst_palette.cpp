// The palette picture, pixel by pixel: grid lines, every swatch against the colour table,
// the grey area, and the picks a user makes.

#include "Palette.h"

#include <QTest>

class PaletteTest : public QObject {
    Q_OBJECT
private slots:
    void everySwatchHasItsColour();
    void gridLinesAndGreyArea();
    void picks_data();
    void picks();
};

void PaletteTest::everySwatchHasItsColour() {
    const QImage p = palette::picture();
    QCOMPARE(p.size(), QSize(216, 84));
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 18; ++c) {
            if (r == 7 && c >= 15) continue; // the grey area
            for (int y = 12 * (r - 1) + 1; y <= 12 * r - 1; ++y)
                for (int x = 12 * (c - 1); x <= 12 * c - 2; ++x)
                    QCOMPARE(p.pixel(x, y) & 0xFFFFFF, palette::cellRgb(r, c));
        }
    QCOMPARE(palette::cellRgb(1, 1), 0xFF0000u);
    QCOMPARE(palette::cellRgb(7, 14), 0x5B3715u);
}

void PaletteTest::gridLinesAndGreyArea() {
    const QImage p = palette::picture();
    for (int x = 0; x < 216; ++x) {
        QCOMPARE(p.pixel(x, 0) & 0xFFFFFF, 0x909090u);
        for (int y = 12; y <= 72; y += 12)
            QCOMPARE(p.pixel(x, y) & 0xFFFFFF, 0u);
    }
    for (int x = 11; x <= 167; x += 12)
        for (int y = 1; y < 84; ++y)
            if (y % 12) QCOMPARE(p.pixel(x, y) & 0xFFFFFF, 0u);
    for (int x = 168; x <= 215; ++x)
        for (int y = 73; y <= 83; ++y)
            QCOMPARE(p.pixel(x, y) & 0xFFFFFF, 0xD6D6D6u);
    QCOMPARE(p.pixel(215, 60) & 0xFFFFFF, 0u); // x = 215 is a line above the grey area
}

void PaletteTest::picks_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("rgb");
    QTest::newRow("top line") << QPoint(0, 0) << 0x909090u;
    QTest::newRow("vertical line") << QPoint(11, 5) << 0x000000u;
    QTest::newRow("red swatch") << QPoint(5, 5) << 0xFF0000u;
    QTest::newRow("grey area") << QPoint(200, 80) << 0xD6D6D6u;
    QTest::newRow("row 7 column 1") << QPoint(5, 77) << 0x2E0139u;
}

void PaletteTest::picks() {
    QFETCH(QPoint, at);
    QFETCH(uint, rgb);
    QCOMPARE(palette::picture().pixel(at) & 0xFFFFFF, rgb);
}

QTEST_GUILESS_MAIN(PaletteTest)
#include "tst_palette.moc"
