// Drawing settings on plain data: tools and thicknesses with the eraser marker, palette
// picks, and what the font dialog hands back on confirmation.

#include "DrawingSettings.h"
#include "Palette.h"

#include <QTest>

// Checks how clicks and dialog answers change the drawing settings. Tool, thickness and palette
// rows start from a new DrawingSettings, with a resting edit layer where a click also reaches a
// canvas, so no row sees another's state. The font rows go round that object: fontAfterDialog
// merges the font the dialog opened with and a FontDialogChoice, and returns the result. Both
// structs are declared as metatypes because the test tables carry them in their columns from the
// _data slots to QFETCH.
Q_DECLARE_METATYPE(FontDialogChoice)
Q_DECLARE_METATYPE(TFont)

class Settings : public QObject {
    Q_OBJECT
private slots:
    void startValues();
    void chooseTool_data();
    void chooseTool();
    void chooseThickness_data();
    void chooseThickness();
    void paletteIsTheColour_data();
    void paletteIsTheColour();
    void fontDialogTakeOver_data();
    void fontDialogTakeOver();
};

void Settings::startValues() {
    DrawingSettings s;
    QCOMPARE(s.tool, 2);
    // Thickness 2 is in force from the start, yet the marker below is 12 wide and not the 18 that
    // a click on thickness 2 gives.
    QCOMPARE(s.thickness, 2);
    QCOMPARE(s.labelFont.Color, clRed);
    QCOMPARE(s.labelFont.Height, -27);
    QCOMPARE(s.labelFont.Charset, int(GB2312_CHARSET));
    QCOMPARE(s.labelFont.Name, QStringLiteral("新宋体"));
    QCOMPARE(s.marker, QRect(333, 128, 12, 12)); // 12 x 12 until the first thickness click
    QVERIFY(!s.markerVisible);
    // The dialog's first font is a value of its own and does not follow the label font.
    QCOMPARE(fontDialogInitialFont().Name, QStringLiteral("Tahoma"));
    QCOMPARE(fontDialogInitialFont().Charset, int(DEFAULT_CHARSET));
}

void Settings::chooseTool_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("markerVisible");
    QTest::addColumn<bool>("hidesPointer");
    QTest::addColumn<bool>("hidesTextBox");
    QTest::newRow("eraser") << QList<int>{1} << true << true << false;
    // A second click on the eraser does not switch it off.
    QTest::newRow("eraser twice") << QList<int>{1, 1} << true << true << false;
    QTest::newRow("pen after eraser") << QList<int>{1, 2} << false << false << true;
    QTest::newRow("eraser again") << QList<int>{1, 2, 1} << true << true << false;
    // The text tool removes the marker like the other tools but keeps the text box, as the eraser
    // does.
    QTest::newRow("text tool") << QList<int>{10} << false << false << false;
    for (int t = 3; t <= 9; ++t)
        QTest::addRow("tool %d", t) << QList<int>{t} << false << false << true;
}

void Settings::chooseTool() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, markerVisible);
    QFETCH(bool, hidesPointer);
    QFETCH(bool, hidesTextBox);
    DrawingSettings s;
    DrawingSettings::ToolEffects effects;
    for (int tag : clicks) {
        // Displaced before every click, so the final check shows that the last click itself parked
        // the marker. Without this, "eraser twice" would pass on the position left by its first
        // click.
        s.marker.moveTo(700, 400); // where a pointer move left it
        // Overwritten on each pass: the expected effects belong to the last click. The second
        // argument comes back as the parked marker's x.
        effects = s.chooseTool(tag, 1920);
    }
    QCOMPARE(s.tool, clicks.last());
    QCOMPARE(s.markerVisible, markerVisible);
    QCOMPARE(effects.hidePointer, hidesPointer);
    QCOMPARE(effects.hideTextBox, hidesTextBox);
    if (markerVisible) QCOMPARE(s.marker.topLeft(), QPoint(1920, 0)); // out of view
}

// The eraser side is six times the pen width: tag 3 gives width 6 and a 36-pixel square. Tag and
// width are different numbers (1, 2, 3, 4 against 1, 3, 6, 9).
void Settings::chooseThickness_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("eraser");
    QTest::newRow("1号") << 1 << 1 << 6;
    // Tag 2 equals the start value, so this row shows that a click on the thickness in force still
    // resizes the marker, from 12 to 18.
    QTest::newRow("2号, already down") << 2 << 3 << 18;
    QTest::newRow("3号") << 3 << 6 << 36;
    QTest::newRow("4号") << 4 << 9 << 54;
}

void Settings::chooseThickness() {
    QFETCH(int, tag);
    QFETCH(int, penWidth);
    QFETCH(int, eraser);
    DrawingSettings s;
    TImageLayer edit(209, 257, true); // at rest: the click gives the edit layer its picture
    s.chooseThickness(tag, edit);
    QCOMPARE(s.thickness, tag);
    QCOMPARE(edit.Canvas().Pen.Width(), penWidth);
    QCOMPARE(s.marker, QRect(333, 128, eraser, eraser)); // keeps its top-left corner
    QCOMPARE(s.eraserSize(), eraser);
    QVERIFY(edit.HasPicture());
    // White is the layer's transparent colour, so a new white picture lets everything under it
    // show through.
    QCOMPARE(edit.TransparentColor(), clWhite); // nothing changes on screen
}

void Settings::paletteIsTheColour_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<TColor>("colour");
    QTest::newRow("(0,0)") << QPoint(0, 0) << rgbColor(0x90, 0x90, 0x90);
    QTest::newRow("(11,5)") << QPoint(11, 5) << clBlack;
    QTest::newRow("(5,5)") << QPoint(5, 5) << clRed;
    QTest::newRow("(200,80)") << QPoint(200, 80) << rgbColor(0xD6, 0xD6, 0xD6);
    QTest::newRow("(5,77)") << QPoint(5, 77) << rgbColor(0x2E, 0x01, 0x39);
}

void Settings::paletteIsTheColour() {
    QFETCH(QPoint, at);
    QFETCH(TColor, colour);
    DrawingSettings s;
    TImageLayer edit(209, 257, true);
    // The colour is read from the palette picture itself, not from a list of fields, so editing
    // that picture changes the expected values above.
    const TColor picked = colorFromPixel(palette::picture().pixel(at));
    QCOMPARE(picked, colour);
    s.pickColour(picked, edit);
    // One pick has to reach two places: the font for labels and the pen of the edit layer.
    QCOMPARE(s.labelFont.Color, colour);
    QCOMPARE(edit.Canvas().Pen.Color(), colour);
    QCOMPARE(s.labelFont.Name, QStringLiteral("新宋体")); // the font stays
}

void Settings::fontDialogTakeOver_data() {
    QTest::addColumn<FontDialogChoice>("choice");
    QTest::addColumn<TFont>("expected");
    const TFont opened = labelFontAtStart(); // red, 新宋体, -27, GB2312
    // Script and colour deliberately differ from the opened font (ANSI against GB2312, black
    // against red). With both "picked" flags false they must be ignored. The later rows up to the
    // Tahoma one copy this choice and change what they test.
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
    bold.italic = true;
    bold.underline = true;
    bold.strikeOut = true;
    bold.height = -32;
    TFont styled = opened;
    styled.Bold = styled.Italic = styled.Underline = styled.StrikeOut = true;
    styled.Height = -32;
    QTest::newRow("styles and size") << bold << styled;

    // The boundary of bold: 400 in the base row stays regular, 401 already counts as bold.
    FontDialogChoice semibold = same;
    semibold.weight = 401;
    TFont heavier = opened;
    heavier.Bold = true;
    QTest::newRow("bold above 400") << semibold << heavier;

    FontDialogChoice otherCase = same;
    otherCase.face = QStringLiteral("新宋体");
    QTest::newRow("same face: character set stays") << otherCase << opened;

    // No script was picked here, yet the choice's ANSI set is taken, because the face changed. The
    // set of the old face is not carried over to another one.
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

    // Faces are compared without regard to case when deciding on the character set, so
    // DEFAULT_CHARSET stays although the choice says ANSI. The name is still taken as spelled in
    // the choice.
    TFont tahoma = fontDialogInitialFont();
    FontDialogChoice upper{QStringLiteral("TAHOMA"),
                           -11,
                           400,
                           false,
                           false,
                           false,
                           ANSI_CHARSET,
                           false,
                           false,
                           clBlack};
    TFont renamed = tahoma;
    renamed.Name = QStringLiteral("TAHOMA");
    QTest::newRow("face differing in letter case only") << upper << renamed;
}

void Settings::fontDialogTakeOver() {
    QFETCH(FontDialogChoice, choice);
    QFETCH(TFont, expected);
    // The table has no column for the opened font; it is derived from the chosen face. A new row
    // that picks Tahoma would therefore start from the dialog's font, not from the label font.
    const TFont opened = choice.face.compare("tahoma", Qt::CaseInsensitive) == 0
                             ? fontDialogInitialFont()
                             : labelFontAtStart();
    const TFont got = fontAfterDialog(opened, choice);
    // Compared field by field, so a failure names the attribute that differs.
    QCOMPARE(got.Name, expected.Name);
    QCOMPARE(got.Height, expected.Height);
    QCOMPARE(got.Bold, expected.Bold);
    QCOMPARE(got.Italic, expected.Italic);
    QCOMPARE(got.Underline, expected.Underline);
    QCOMPARE(got.StrikeOut, expected.StrikeOut);
    QCOMPARE(got.Charset, expected.Charset);
    QCOMPARE(got.Color, expected.Color);
}

QTEST_GUILESS_MAIN(Settings)
#include "tst_settings.moc"
