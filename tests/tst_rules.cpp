// The window's plain rules, without a widget: where the toolbar goes among the screens, what a
// key means in whiteboard mode and how it is written, which keys type a carriage return, and
// between logical coordinates and device pixels. Expectations are worked out by hand.

#include "Board.h"
#include "BoardKeys.h"
#include "DevicePixels.h"
#include "KeyCharacter.h"
#include "WindowPlacement.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

// Checks plain functions for window placement, whiteboard keys, carriage returns and pixel
// conversion against hand-worked values. The tests come in pairs: a slot ending in _data fills a
// table, then the slot of the same name runs once a row, fetches the columns by name and compares.
// The exception is the check of the written key list, which feeds the listed text back through
// boardKeyOf and boardKeyText. The slots share no changing state, just the constants below. The
// metatype and the toString for BoardKeyAction let it travel in a table column and show its values
// when a comparison fails.
Q_DECLARE_METATYPE(BoardKeyAction)

namespace {
// The first covers x 0 to 1919 and y 0 to 1079, the second x 1920 to 3199 and y 200 to 919. The
// strips above and below the shorter second belong to neither, and several rows aim at them.
const QList<QRect> leftAndRight{QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 720)};
constexpr QSize window(478, 89);
// Relative to the window's top left corner: 5 pixels are left free on the left, right (5 + 468 + 5
// = 478) and bottom (84 + 5 = 89), none at the top. Changing either size shifts the expected
// places below.
constexpr QRect panelInWindow(5, 0, 468, 84);

BoardKeyAction tool(Tool t) {
    return {BoardKey::Tool, int(t)};
}
} // namespace

namespace QTest {
// QCOMPARE calls this for both sides when they differ, and prints kind and argument as "kind:arg".
// The test library frees the text with delete[], so it has to be a qstrdup copy and not a pointer
// into the temporary byte array.
template <> char* toString(const BoardKeyAction& a) {
    return qstrdup(QByteArray::number(int(a.kind)) + ":" + QByteArray::number(a.arg));
}
} // namespace QTest

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// _data slot is not a test itself: it is matched by name alone, so renaming one of a pair without
// the other leaves the test without its rows.
class RulesTest : public QObject {
    Q_OBJECT
private slots:
    void restPlace_data();
    void restPlace();
    void meetsAnyScreen_data();
    void meetsAnyScreen();
    void panelKeptOnAScreen_data();
    void panelKeptOnAScreen();
    void boardKeys_data();
    void boardKeys();
    void keysAsWritten_data();
    void keysAsWritten();
    void everyWrittenKeyMeansItsAction();
    void carriageReturn_data();
    void carriageReturn();
    void devicePixels_data();
    void devicePixels();
    void pointerOfAnEvent_data();
    void pointerOfAnEvent();
};

// The window's right edge on the screen's right edge, 30 pixels below its top.
void RulesTest::restPlace_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");
    // 1920 - 478 = 1442 across, 0 + 30 down.
    QTest::newRow("at the origin") << QRect(0, 0, 1920, 1080) << QPoint(1442, 30);
    QTest::newRow("right of another, lower") << QRect(1920, 200, 1280, 720) << QPoint(2722, 230);
    // Negative origins must be added, not dropped: -1280 + 1280 - 478 = -478 across and -300 + 30
    // = -270 down.
    QTest::newRow("left of and above the origin")
        << QRect(-1280, -300, 1280, 1024) << QPoint(-478, -270);
}

void RulesTest::restPlace() {
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    QCOMPARE(restPlaceOn(screen, window), place);
}

void RulesTest::meetsAnyScreen_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<bool>("meets");
    QTest::newRow("wholly on the first") << QRect(300, 200, 478, 89) << leftAndRight << true;
    // The window starts at row 1079, the screen's last, so a single shared row of pixels is enough
    // to count as meeting.
    QTest::newRow("one column on the first")
        << QRect(1919 - 477, 1079, 478, 89) << QList<QRect>{leftAndRight[0]} << true;
    // The screen's last column is 1919 and the window starts at 1920: edges that touch share no
    // pixel.
    QTest::newRow("touching its right edge only")
        << QRect(1920, 0, 478, 89) << QList<QRect>{leftAndRight[0]} << false;
    // This place lies inside the rectangle bounding both screens, yet on neither: row 1000 is past
    // the second's last row 919, and column 1950 past the first's 1919. Testing against the united
    // bounds would wrongly give true.
    QTest::newRow("below the shorter second, beside the first")
        << QRect(1950, 1000, 478, 89) << leftAndRight << false;
    QTest::newRow("on the second") << QRect(2500, 500, 478, 89) << leftAndRight << true;
    QTest::newRow("no screens") << QRect(0, 0, 478, 89) << QList<QRect>{} << false;
}

void RulesTest::meetsAnyScreen() {
    QFETCH(QRect, geometry);
    QFETCH(QList<QRect>, screens);
    QFETCH(bool, meets);
    // The leading :: is needed: inside this class the bare name finds the slot, which takes no
    // arguments, and hides the function under test.
    QCOMPARE(::meetsAnyScreen(geometry, screens), meets);
}

// The panel (5 pixels into the window) held wholly on the screen nearest to its centre.
void RulesTest::panelKeptOnAScreen_data() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("kept");
    QTest::newRow("on the first: stays") << leftAndRight << QPoint(300, 200) << QPoint(300, 200);
    // The panel would span x 1705 to 2172 with its centre near (1939, 92). That is about 20 pixels
    // right of the first screen but over 100 above the second, so the first wins. The panel then
    // starts at 1920 - 468 = 1452 and the window 5 further left, at 1447.
    QTest::newRow("past the first's right edge above the second: back on the first")
        << leftAndRight << QPoint(1700, 50) << QPoint(1920 - 468 - 5, 50);
    QTest::newRow("above the top") << leftAndRight << QPoint(300, -40) << QPoint(300, 0);
    QTest::newRow("below the second")
        << leftAndRight << QPoint(2500, 1000) << QPoint(2500, 920 - 84);
    // The centre is near (2189, 1042): some 270 pixels from the first screen but about 120 below
    // the second, so the second wins although the window's corner is closer to the first. Only y
    // changes, to 920 - 84 = 836.
    QTest::newRow("beside the first, below the second: up onto the second")
        << leftAndRight << QPoint(1950, 1000) << QPoint(1950, 920 - 84);
    // It is the panel that stops at the screen's edge, not the window: the panel at -1280 puts the
    // window at -1285, 5 pixels outside.
    QTest::newRow("left of a screen left of the origin")
        << QList<QRect>{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)} << QPoint(-1400, 500)
        << QPoint(-1285, 500);
    // A panel of 468 cannot fit in 300, so both edges cannot be kept. The left one has priority:
    // panel at 0, window at -5.
    QTest::newRow("a screen narrower than the panel: its left edge")
        << QList<QRect>{QRect(0, 0, 300, 200)} << QPoint(50, 50) << QPoint(-5, 50);
    QTest::newRow("no screens: as wanted")
        << QList<QRect>{} << QPoint(-9000, 9000) << QPoint(-9000, 9000);
}

void RulesTest::panelKeptOnAScreen() {
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, kept);
    QCOMPARE(keepPanelOnScreen(wanted, panelInWindow, screens), kept);
}

// Exactly the table's modifiers; the keypad plays no part.
void RulesTest::boardKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<BoardKeyAction>("action");
    // Held as int so that combinations such as ctrl | shift stay int too. A value streamed into a
    // row must have exactly its column's type, and QFETCH must name that same type.
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
              alt = Qt::AltModifier, keypad = Qt::KeypadModifier;
    // The default action stands for a key that does nothing.
    const BoardKeyAction nothing{};
    struct Row {
        const char* name;
        int key, modifiers;
        BoardKeyAction action;
    };
    // The digits are split between two actions: 1 to 4 give a thickness of the same number, and
    // from 5 on a colour numbered 4 less, so 6 is colour 2 and 8 is colour 4. An extra modifier
    // does not fall back to the plain key: E picks a tool, Alt+E nothing.
    const Row rows[] = {
        {"E", Qt::Key_E, none, tool(Tool::Eraser)},
        {"Shift+E", Qt::Key_E, shift, tool(Tool::StrokeEraser)},
        {"V", Qt::Key_V, none, tool(Tool::Select)},
        {"Shift+L: no such key", Qt::Key_L, shift, nothing},
        {"Alt+E", Qt::Key_E, alt, nothing},
        {"Shift+R", Qt::Key_R, shift, tool(Tool::FilledRectangle)},
        {"Ctrl+Shift+R", Qt::Key_R, ctrl | shift, nothing},
        {"Shift+O", Qt::Key_O, shift, tool(Tool::FilledEllipse)},
        {"Shift+A", Qt::Key_A, shift, tool(Tool::DoubleArrow)},
        {"T", Qt::Key_T, none, tool(Tool::Text)},
        {"1", Qt::Key_1, none, {BoardKey::Thickness, 1}},
        {"4 on the keypad", Qt::Key_4, keypad, {BoardKey::Thickness, 4}},
        {"5 on the keypad", Qt::Key_5, keypad, {BoardKey::Colour, 1}},
        {"6", Qt::Key_6, none, {BoardKey::Colour, 2}},
        {"8", Qt::Key_8, none, {BoardKey::Colour, 4}},
        {"Alt+9", Qt::Key_9, alt, nothing},
        {"W", Qt::Key_W, none, {BoardKey::Page, int(Board::Page::White)}},
        {"K", Qt::Key_K, none, {BoardKey::Page, int(Board::Page::Black)}},
        {"+ (Shift+= on most layouts)", Qt::Key_Plus, shift, {BoardKey::Zoom, 1}},
        {"=", Qt::Key_Equal, none, {BoardKey::Zoom, 1}},
        {"- on the keypad", Qt::Key_Minus, keypad, {BoardKey::Zoom, -1}},
        {"0", Qt::Key_0, none, {BoardKey::Zoom, 0}},
        {"S: the spotlight", Qt::Key_S, none, {BoardKey::Spotlight}},
        {"Shift+S", Qt::Key_S, shift, nothing},
        {"H: the highlighter", Qt::Key_H, none, tool(Tool::Highlighter)},
        {"Shift+P: the laser", Qt::Key_P, shift, tool(Tool::Laser)},
        {"N: numbered marks", Qt::Key_N, none, tool(Tool::NumberedMark)},
        {"Delete: clear the page", Qt::Key_Delete, none, {BoardKey::ClearPage}},
        {"PageDown", Qt::Key_PageDown, none, {BoardKey::TurnPage, 1}},
        {"PageUp on the keypad", Qt::Key_PageUp, keypad, {BoardKey::TurnPage, -1}},
        {"Shift+PageDown", Qt::Key_PageDown, shift, nothing},
        {"Ctrl+Delete", Qt::Key_Delete, ctrl, {BoardKey::RemovePage}},
        {"Ctrl+S", Qt::Key_S, ctrl, {BoardKey::Save}},
        {"Ctrl+Shift+S: every page as one PDF", Qt::Key_S, ctrl | shift, {BoardKey::SaveAll}},
        {"Ctrl+Z", Qt::Key_Z, ctrl, {BoardKey::Undo}},
        {"Ctrl+Shift+Z", Qt::Key_Z, ctrl | shift, {BoardKey::Redo}},
        {"Ctrl+Y", Qt::Key_Y, ctrl, {BoardKey::Redo}},
        {"Ctrl+C", Qt::Key_C, ctrl, {BoardKey::Copy}},
        {"Ctrl+Alt+C", Qt::Key_C, ctrl | alt, nothing},
        {"Esc", Qt::Key_Escape, none, {BoardKey::End}},
        {"Shift+Esc", Qt::Key_Escape, shift, nothing},
        {"Space", Qt::Key_Space, none, nothing},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.key << r.modifiers << r.action;
}

void RulesTest::boardKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(BoardKeyAction, action);
    QCOMPARE(boardKeyOf(key, Qt::KeyboardModifiers(modifiers)), action);
}

// As tooltips and --help write them: the first key of the table that does the action.
void RulesTest::keysAsWritten_data() {
    QTest::addColumn<BoardKeyAction>("action");
    // The string literals below are turned into QString by Qt Test's own overload for const char*,
    // which is why they fit this column.
    QTest::addColumn<QString>("text");
    QTest::newRow("pen") << tool(Tool::Pen) << "P";
    QTest::newRow("filled rectangle") << tool(Tool::FilledRectangle) << "Shift+R";
    QTest::newRow("double arrow") << tool(Tool::DoubleArrow) << "Shift+A";
    QTest::newRow("third thickness") << BoardKeyAction{BoardKey::Thickness, 3} << "3";
    QTest::newRow("cyan") << BoardKeyAction{BoardKey::Colour, 4} << "8";
    QTest::newRow("save") << BoardKeyAction{BoardKey::Save} << "Ctrl+S";
    // Ctrl+Y means redo as well, so this row pins which of the two keys comes first in the table.
    QTest::newRow("redo") << BoardKeyAction{BoardKey::Redo} << "Ctrl+Shift+Z";
    QTest::newRow("zoom in") << BoardKeyAction{BoardKey::Zoom, 1} << "+";
    QTest::newRow("end") << BoardKeyAction{BoardKey::End} << "Esc";
    QTest::newRow("no key") << BoardKeyAction{} << "";
    // An action of a known kind but with an argument that no key carries must give empty text, not
    // the key of a neighbouring colour.
    QTest::newRow("a colour without a key") << BoardKeyAction{BoardKey::Colour, 6} << "";
}

void RulesTest::keysAsWritten() {
    QFETCH(BoardKeyAction, action);
    QFETCH(QString, text);
    QCOMPARE(boardKeyText(action), text);
}

// --help: one line an action with all its keys, each key written back through QKeySequence
// meaning that action, and no key that is only how another is typed ("Shift++").
void RulesTest::everyWrittenKeyMeansItsAction() {
    // Empty parts are skipped so that a final line break adds no line to the count.
    const QStringList lines = boardKeyList().split('\n', Qt::SkipEmptyParts);
    // the actions, then the wheel, the middle button and Shift held
    QCOMPARE(lines.size(), 55 + 3);
    int keysWritten = 0;
    for (const QString& line : lines.mid(0, 55)) {
        // Takes the column of keys by position: two spaces of indent, then 22 characters padded
        // with blanks. Text running past that width would be cut off here and no longer read back
        // as the right key.
        const QString keys = line.mid(2, 22).trimmed();
        QVERIFY2(!keys.isEmpty() && !keys.contains("Shift++"), qPrintable(line));
        // Its kind None marks that no key of this line has been read yet. The check for None below
        // comes before the assignment, so a key without a meaning fails at once and cannot pass
        // for that mark.
        BoardKeyAction first;
        for (const QString& text : keys.split(", ")) {
            // Parses the text as a reader of the help would type it; a single key press fills only
            // the first entry of the sequence.
            const QKeyCombination key = QKeySequence::fromString(text)[0];
            const BoardKeyAction action = boardKeyOf(key.key(), key.keyboardModifiers());
            QVERIFY2(action.kind != BoardKey::None, qPrintable(text));
            if (first.kind == BoardKey::None) first = action;
            QCOMPARE(action, first);
            ++keysWritten;
        }
        // Ties the list to the tooltips: the text for the action must be the first key on its
        // line.
        QCOMPARE(boardKeyText(first), keys.section(", ", 0, 0));
    }
    // 61 keys on 55 lines, so 6 are further keys for an action already listed, such as = beside +
    // or Ctrl+Y beside Ctrl+Shift+Z. A key added to the table changes this number, and a new
    // action changes the 55 above as well.
    QCOMPARE(keysWritten, 61); // every key of the table but Shift with +
    QVERIFY(lines.filter(QRegularExpression("^  \\+, =  +zoom in")).size() == 1);
    QVERIFY(lines.filter(QRegularExpression("^  Ctrl\\+Shift\\+Z, Ctrl\\+Y  +redo")).size() == 1);
    QVERIFY(lines.filter(QRegularExpression("^  Left, Shift\\+Left  +move")).size() == 1);
    QVERIFY(lines.at(55).startsWith("  wheel "));
    QVERIFY(lines.at(57).startsWith("  Shift held "));
}

void RulesTest::carriageReturn_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("types");
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
              alt = Qt::AltModifier, keypad = Qt::KeypadModifier;
    // The key is cast because the column holds int, and a Qt::Key streamed as it is would be
    // refused as another type.
    QTest::newRow("Return") << int(Qt::Key_Return) << none << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << shift << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << true;
    // Ctrl with a letter types the letter's code modulo 32: M is 77, which gives 13, the carriage
    // return. J is 74 and gives 10, the line feed, hence false in the last row.
    QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl << true;
    QTest::newRow("Ctrl+Return: a line feed") << int(Qt::Key_Return) << ctrl << false;
    QTest::newRow("Alt+Return") << int(Qt::Key_Return) << alt << false;
    QTest::newRow("M") << int(Qt::Key_M) << none << false;
    QTest::newRow("Ctrl+Alt+M") << int(Qt::Key_M) << (ctrl | alt) << false;
    QTest::newRow("Ctrl+J") << int(Qt::Key_J) << ctrl << false;
}

void RulesTest::carriageReturn() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, types);
    QCOMPARE(typesCarriageReturn(key, Qt::KeyboardModifiers(modifiers)), types);
}

void RulesTest::devicePixels_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("pointer");     // in the window: the device position / scale
    QTest::addColumn<QPoint>("devicePixel");  // the pixel under the hot spot
    QTest::addColumn<QRect>("logical");       // a repaint rectangle
    QTest::addColumn<QRect>("deviceCovered"); // the device pixels it covers
    QTest::newRow("100 %") << 1.0 << QPointF(301, 17) << QPoint(301, 17) << QRect(10, 20, 5, 5)
                           << QRect(10, 20, 5, 5);
    // The cover is rounded outwards: x runs from 11 * 1.5 = 16.5, down to 16, to 16 * 1.5 = 24, so
    // 8 wide; y from 31.5, down to 31, to 39, so 8 high. Rounding inwards would leave a strip
    // unpainted.
    QTest::newRow("150 %") << 1.5 << QPointF(301 / 1.5, 17 / 1.5) << QPoint(301, 17)
                           << QRect(11, 21, 5, 5) << QRect(16, 31, 8, 8);
    QTest::newRow("200 %") << 2.0 << QPointF(150.5, 8.5) << QPoint(301, 17) << QRect(11, 21, 5, 5)
                           << QRect(22, 42, 10, 10);
    // 61 / 1.75 * 1.75 is a hair below 61 in floating point.
    QTest::newRow("175 %") << 1.75 << QPointF(61 / 1.75, 115 / 1.75) << QPoint(61, 115)
                           << QRect(11, 21, 5, 5) << QRect(19, 36, 9, 10);
}

void RulesTest::devicePixels() {
    QFETCH(double, scale);
    QFETCH(QPointF, pointer);
    QFETCH(QPoint, devicePixel);
    QFETCH(QRect, logical);
    QFETCH(QRect, deviceCovered);
    QCOMPARE(toDevicePixel(pointer, scale), devicePixel);
    QCOMPARE(deviceCover(logical, scale), deviceCovered);
    // Back: the logical rectangle covers at least the device pixels, and logicalRect of them
    // maps onto them exactly.
    QVERIFY(deviceCover(logicalCover(deviceCovered, scale), scale).contains(deviceCovered));
    // Keeps fractions, unlike logicalCover: device x 16 at 150 % is 10.667 and width 8 is 5.333.
    // Multiplied back they may be off in the last bits, which QCOMPARE tolerates for doubles.
    const QRectF exact = logicalRect(deviceCovered, scale);
    QCOMPARE(exact.x() * scale, double(deviceCovered.x()));
    QCOMPARE(exact.width() * scale, double(deviceCovered.width()));
    // Every device pixel of a 4K-wide screen comes back from the position Qt reports for it.
    for (int d = 0; d < 4000; ++d)
        if (toDevicePixel(QPointF(d / scale, d / scale), scale) != QPoint(d, d))
            QFAIL(qPrintable(QStringLiteral("device pixel %1 comes back wrong").arg(d)));
}

// A mouse event as Qt 6.4 hands it to a widget: its position rounded to whole logical pixels,
// its window position the device position divided by the scale. Every device pixel of the
// first 1,100 columns and rows comes back from the event, where the rounded position misses
// many (at 150 % device pixel 4 is 2.67 logical, handed over as 3, which is device pixel 5;
// at 200 % pixel 301 is 150.5, handed over as 151).
void RulesTest::pointerOfAnEvent_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("widgetInWindow");
    // The misses repeat with the scale. At 150 % one column in three is missed, 366 in the first
    // 1,098 and one more at 1099, so 367. At 175 % it is three in seven, 157 * 3 = 471.
    QTest::addColumn<int>("roundedMisses"); // of the 1,100 columns, what the rounded one misses
    QTest::newRow("125 %") << 1.25 << QPoint(0, 0) << 220;
    QTest::newRow("150 %") << 1.5 << QPoint(0, 0) << 367;
    QTest::newRow("175 %") << 1.75 << QPoint(0, 0) << 471;
    QTest::newRow("150 %, a widget 6, 4 into its window") << 1.5 << QPoint(6, 4) << 367;
    QTest::newRow("100 %") << 1.0 << QPoint(0, 0) << 0;
    QTest::newRow("200 %: every odd pixel handed over as the next") << 2.0 << QPoint(0, 0) << 550;
}

void RulesTest::pointerOfAnEvent() {
    QFETCH(double, scale);
    QFETCH(QPoint, widgetInWindow);
    QFETCH(int, roundedMisses);
    // For the widget at (6, 4) and 150 % this is (9, 6). The loop's device pixels start from here,
    // while the expected ones count from the widget's own corner.
    const QPoint origin = (QPointF(widgetInWindow) * scale).toPoint(); // in device pixels
    int misses = 0;
    for (int d = 0; d < 1100; ++d) {
        // Walks a diagonal, so one loop covers every column and every row. As 1099 is odd, x and y
        // are never equal, and a mix-up of the two axes would show.
        const QPoint device = origin + QPoint(d, 1099 - d);
        const QPointF inWindow = QPointF(device) / scale;
        // Rounds as Qt does for the widget's own position; the exact value survives only in the
        // window position passed beside it.
        const QPointF handed = QPointF((inWindow - QPointF(widgetInWindow)).toPoint());
        const QMouseEvent event(QEvent::MouseMove, handed, inWindow, inWindow, Qt::NoButton,
                                Qt::NoButton, Qt::NoModifier);
        const QPoint want(d, 1099 - d);
        if (pointerDevicePixel(event, widgetInWindow, scale) != want)
            QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) comes back as (%3, %4)")
                                 .arg(want.x())
                                 .arg(want.y())
                                 .arg(pointerDevicePixel(event, widgetInWindow, scale).x())
                                 .arg(pointerDevicePixel(event, widgetInWindow, scale).y())));
        if (toDevicePixel(event.position(), scale).x() != want.x()) ++misses;
    }
    // An exact count, not just more than none: it proves that the events built here really carry
    // the rounding that pointerDevicePixel has to get round.
    QCOMPARE(misses, roundedMisses);
}

// Starts with a QCoreApplication only, so the tests run without a display; a test that created a
// widget could not live here. The moc file is included because the class with Q_OBJECT is defined
// in this source and not in a header.
QTEST_GUILESS_MAIN(RulesTest)
#include "tst_rules.moc"
