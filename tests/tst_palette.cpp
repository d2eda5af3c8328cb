// The palette picture, pixel by pixel: grid lines, every swatch against the written-down colours,
// the grey area, and the picks a user makes.

#include "Palette.h"

#include <QTest>

// Qt Test runs the private slots in order, and each asks palette::picture() for the picture
// afresh, so no state passes between them. The first two slots compare the inside of the swatches,
// then the lines and the grey block. The last reads single points, one per data row.
class PaletteTest : public QObject {
    Q_OBJECT
private slots:
    void everySwatchHasItsColour();
    void gridLinesAndGreyArea();
    // Qt Test pairs this with picks() by the _data suffix, so the two names must change together.
    void picks_data();
    void picks();
};

// The cell colours as written down for the palette, row by row (RRGGBB), typed in here
// rather than taken from the program's own table.
const char* const expectedRows[7] = {
    "FF0000 FFFF00 00FF00 00FFFF 0000FF FF00FF FFFFFF E6E6E6 DADADA CDCDCD C0C0C0 B4B4B4 A8A8A8 "
    "9A9A9A 8D8D8D 818181 DF0024 F8F400",
    "009F3C 00A8EC 3D107B E3007B 747474 666666 595959 4B4B4B 3E3E3E 303030 212121 131313 050505 "
    "000000 F39E77 F5B580 FACD8A FFF99D",
    "C7E19E A8D59D 89CA9D 8CCCCA 8DCFF4 93A9D5 9695C6 9781B7 AF89B9 C790B9 F5A0BD F49F9C EA6B48 "
    "F09450 F4B757 FEF667 AAD46E 79C471",
    "30B573 3DB7B4 3EBCEF 5D8AC6 666EB0 6A509A 8E569B AE5D9C EC6B9E EC6A76 DF0024 E8651B EF9C00 "
    "F8F400 7DC623 00B034 009F3C 00A49D",
    "00A8EC 0569B3 314496 3D107B 67087B 92007B E3007B E10052 960014 9C420F A06800 A7A400 528412 "
    "007520 006A25 006D68 00709E 044476",
    "1D2A63 260751 440351 600051 990050 980034 6C000A 712D08 744A00 7A7700 395F0B 005414 004B18 "
    "004E4A 005073 022F55 121C46 190438",
    "2E0139 440038 6F0039 6E0023 CBB99D 9E8B75 766454 52443C 332A29 C8A46D A9834F 8C6635 724C21 "
    "5B3715 D6D6D6 D6D6D6 D6D6D6 D6D6D6",
};

void PaletteTest::everySwatchHasItsColour() {
    const QImage p = palette::picture();
    QCOMPARE(p.size(), QSize(216, 84));
    for (int r = 1; r <= 7; ++r) {
        const QStringList cells = QString::fromLatin1(expectedRows[r - 1]).split(' ');
        // Each row is two joined literals; without the space ending the first, two codes would
        // fuse and leave 17 cells.
        QCOMPARE(cells.size(), 18);
        for (int c = 1; c <= 18; ++c) {
            const uint want = cells[c - 1].toUInt(nullptr, 16);
            QCOMPARE(palette::cellRgb(r, c), want);
            if (r == 7 && c >= 15) continue; // the grey area, below
            // A cell is 12 pixels square with its line on the top and right: row 2, column 3 fills
            // y 13 to 23 and x 24 to 34.
            for (int y = 12 * (r - 1) + 1; y <= 12 * r - 1; ++y)
                for (int x = 12 * (c - 1); x <= 12 * c - 2; ++x)
                    QCOMPARE(p.pixel(x, y) & 0xFFFFFF, want);
        }
    }
}

void PaletteTest::gridLinesAndGreyArea() {
    const QImage p = palette::picture();
    for (int x = 0; x < 216; ++x) {
        QCOMPARE(p.pixel(x, 0) & 0xFFFFFF, 0x909090u);
        for (int y = 12; y <= 72; y += 12)
            QCOMPARE(p.pixel(x, y) & 0xFFFFFF, 0u);
    }
    // Right edges of columns 1 to 14, which run down through row 7. y starts at 1 because the top
    // line stays grey where they meet it.
    for (int x = 11; x <= 167; x += 12)
        for (int y = 1; y < 84; ++y)
            if (y % 12) QCOMPARE(p.pixel(x, y) & 0xFFFFFF, 0u);
    // The last four cells of row 7 are one block, with no lines at x = 179, 191, 203 or 215.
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
    // 77 / 12 = 6, so the seventh row; 5 / 12 = 0, so the first column.
    QTest::newRow("row 7 column 1") << QPoint(5, 77) << 0x2E0139u;
}

void PaletteTest::picks() {
    QFETCH(QPoint, at);
    QFETCH(uint, rgb);
    QCOMPARE(palette::picture().pixel(at) & 0xFFFFFF, rgb);
}

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(PaletteTest)
#include "tst_palette.moc"
