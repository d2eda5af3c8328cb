// The window under a tablet's pen and under fingers, through Qt's own input path (the platform
// interface's tablet and touch events, as a platform plugin hands them on): pressure widens the
// pen along a stroke, a pen without pressure and a finger draw what the mouse draws, the eraser
// end erases and gives the tool back, two fingers never leave ink, a palm erases, and the
// toolbar's buttons work by touch. With smoothed ink (on by default for pen and touch) the pen
// leaves soft edges, the mouse the design's own pixels unless asked, and a rough shape held still
// becomes the shape. Run at 100 % and at 150 %.

#include "BoardView.h"
#include "Commands.h"
#include "FakeWindowSystem.h"
#include "FixedPictureCapture.h"
#include "KeptOptions.h"
#include "SessionTimes.h"
#include "ToolbarPanel.h"
#include "UnitMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

QImage knownScreen() {
    const QSize size = QGuiApplication::primaryScreen()->geometry().size() *
                       QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(0xF0, 0xF0 - (y & 0x1F), 0xE0 + (x & 0x1F)));
    return img;
}

QPointingDevice* device(const char* name, QInputDevice::DeviceType type,
                        QPointingDevice::PointerType pointer, QInputDevice::Capabilities caps) {
    static qint64 id = 100;
    auto* d = new QPointingDevice(QString::fromLatin1(name), ++id, type, pointer, caps,
                                  type == QInputDevice::DeviceType::TouchScreen ? 10 : 1, 3);
    QWindowSystemInterface::registerInputDevice(d);
    return d;
}

const auto penCaps = QInputDevice::Capability::Position | QInputDevice::Capability::Pressure;

// The options most of these tests run with: the pen and touch as they drew before smoothed ink
// and shapes came, every pixel worked out by the design's rules. The tests of ink take others.
KeptOptions plainInk() {
    KeptOptions o;
    o.penInk = {};
    return o;
}

// The session's waits in these tests: a fifth of the program's, in the same order.
const SessionTimes shortTimes{40, 600, 40, 600};

// Until the start under way is done (the capture answers from the event loop).
void settle(const TfrmMain& form) {
    QVERIFY(QTest::qWaitFor([&form] { return form.settled(); }, 5000));
}

struct Window {
    OptionsKeeper keeper; // the options of the run, kept nowhere
    std::unique_ptr<TfrmMain> form;
    explicit Window(const KeptOptions& options = plainInk()) : keeper({}, options, options) {
        form = std::make_unique<TfrmMain>(std::make_unique<FixedPictureCapture>(knownScreen()),
                                          std::make_unique<FakeWindowSystem>(), shortTimes);
        form->useOptions(&keeper);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void start() {
        form->startButton()->click();
        settle(*form);
        QCOMPARE(form->mode(), TfrmMain::Mode::Whiteboard);
    }
    QWindow* win() const { return form->windowHandle(); }
    QImage picture() const { return form->board().picture()->Image(); }

    void tablet(const QPointingDevice* pen, QPointF at, Qt::MouseButtons buttons, qreal pressure) {
        // The platform interface takes native pixels.
        const qreal s = win()->devicePixelRatio();
        QWindowSystemInterface::handleTabletEvent(win(), pen, at * s, win()->mapToGlobal(at) * s,
                                                  buttons, pressure, 0, 0, 0, 0, 0);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    // One stroke of the pen along the points, the pressure of each given (none: 1).
    void penStroke(const QPointingDevice* pen, const QList<QPointF>& points,
                   const QList<qreal>& pressures = {}) {
        for (int i = 0; i < points.size(); ++i)
            tablet(pen, points[i], Qt::LeftButton, pressures.isEmpty() ? 1 : pressures[i]);
        tablet(pen, points.back(), Qt::NoButton, 0);
    }
    void mouse(QPointF at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
        const qreal s = win()->devicePixelRatio();
        QWindowSystemInterface::handleMouseEvent(win(), at * s, win()->mapToGlobal(at) * s, buttons,
                                                 button, type);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    // The mouse through the same path, at the same (fractional) points.
    void mouseStroke(const QList<QPointF>& points, Qt::MouseButton button = Qt::LeftButton) {
        mouse(points.front(), {}, Qt::NoButton, QEvent::MouseMove);
        mouse(points.front(), button, button, QEvent::MouseButtonPress);
        for (const QPointF& p : points.mid(1))
            mouse(p, button, Qt::NoButton, QEvent::MouseMove);
        mouse(points.back(), {}, button, QEvent::MouseButtonRelease);
    }

    // Fingers: each (id, point, state), their contact sizes in logical pixels.
    struct Finger {
        int id;
        QPointF at;
        QEventPoint::State state;
        qreal across = 10;
    };
    void touch(const QPointingDevice* screen, const QList<Finger>& fingers) {
        QList<QWindowSystemInterface::TouchPoint> points;
        const qreal s = win()->devicePixelRatio();
        for (const Finger& f : fingers) {
            QWindowSystemInterface::TouchPoint p;
            p.id = f.id;
            p.state = f.state;
            p.pressure = f.state == QEventPoint::State::Released ? 0 : 1;
            const QPointF global = win()->mapToGlobal(f.at) * s; // native pixels
            p.area = QRectF(global - QPointF(f.across, f.across) * s / 2,
                            QSizeF(f.across, f.across) * s);
            p.normalPosition = QPointF(0.5, 0.5);
            points.append(p);
        }
        QWindowSystemInterface::handleTouchEvent(win(), screen, points);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    void fingerStroke(const QPointingDevice* screen, const QList<QPointF>& points) {
        touch(screen, {{1, points.front(), QEventPoint::State::Pressed}});
        for (const QPointF& p : points.mid(1))
            touch(screen, {{1, p, QEventPoint::State::Updated}});
        touch(screen, {{1, points.back(), QEventPoint::State::Released}});
    }
};

// How many rows of column x, from y0 to y1, differ from the capture.
int inkInColumn(const QImage& now, const QImage& capture, int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += now.pixel(x, y) != capture.pixel(x, y);
    return n;
}

} // namespace

class PenAndTouchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pressureSetsTheWidthAlongAStroke_data();
    void pressureSetsTheWidthAlongAStroke();
    void pressureWidthsFollowTheCurve_data();
    void pressureWidthsFollowTheCurve();
    void penWithoutPressureAndFingerDrawAsTheMouse_data();
    void penWithoutPressureAndFingerDrawAsTheMouse();
    void eraserEndErasesAndTheToolComesBack();
    void stylusButtonIsTheRightButton();
    void hoveringPenMovesTheEraserMarker();
    void twoFingersNeverLeaveInk_data();
    void twoFingersNeverLeaveInk();
    void palmErasesThenInkWaits();
    void inkWaitsFromThePalmsLiftNotItsTouch();
    void palmLeavesAnOpenTextBoxAlone();
    void pinchZoomsOneLevelPerThird_data();
    void pinchZoomsOneLevelPerThird();
    void toolbarButtonsWorkByTouch();
    void bigButtonsDoubleTheToolbar();
    void penInkIsSoftAndTheMousesStaysAsDesigned();
    void aRoughShapeHeldStillBecomesTheShape_data();
    void aRoughShapeHeldStillBecomesTheShape();

private:
    QPointingDevice* pen_ = nullptr;
    QPointingDevice* penWithoutPressure_ = nullptr;
    QPointingDevice* eraser_ = nullptr;
    QPointingDevice* screen_ = nullptr;
};

void PenAndTouchTest::initTestCase() {
    pen_ =
        device("pen", QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen, penCaps);
    penWithoutPressure_ =
        device("pen without pressure", QInputDevice::DeviceType::Stylus,
               QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position);
    eraser_ = device("eraser end", QInputDevice::DeviceType::Stylus,
                     QPointingDevice::PointerType::Eraser, penCaps);
    screen_ = device("touch screen", QInputDevice::DeviceType::TouchScreen,
                     QPointingDevice::PointerType::Finger,
                     QInputDevice::Capability::Position | QInputDevice::Capability::Area);
}

void PenAndTouchTest::pressureSetsTheWidthAlongAStroke_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("width"); // at 100 %: the pen's, or the highlighter's
    QTest::addRow("pen, thickness 1") << Tool::Pen << 1 << 1;
    QTest::addRow("pen, thickness 2") << Tool::Pen << 2 << 3;
    QTest::addRow("pen, thickness 4") << Tool::Pen << 4 << 9;
    QTest::addRow("highlighter, thickness 2") << Tool::Highlighter << 2 << 12;
}

// A level stroke whose pressure rises from 0.05 to 1: the ink has no gap, starts about as
// narrow as the curve's lowest width and ends as wide as its highest, and never narrows.
void PenAndTouchTest::pressureSetsTheWidthAlongAStroke() {
    QFETCH(Tool, tool);
    QFETCH(int, thickness);
    QFETCH(int, width);
    Window w;
    w.start();
    w.form->board(); // the tool and thickness by their keys, as a user picks them
    QWidget* v = w.form->boardView();
    QTest::keyClick(v, Qt::Key(Qt::Key_0 + thickness));
    QTest::keyClick(v, tool == Tool::Pen ? Qt::Key_P : Qt::Key_H);
    QList<QPointF> points;
    QList<qreal> pressures;
    for (int x = 100; x <= 500; x += 8) {
        points << QPointF(x, 300);
        pressures << 0.05 + 0.95 * (x - 100) / 400.0;
    }
    w.penStroke(pen_, points, pressures);
    const qreal s = w.win()->devicePixelRatio();
    const QImage now = w.picture(), capture = knownScreen();
    const int y = qRound(300 * s), reach = qRound(2 * width * s) + 4;
    int previous = 0;
    for (int x = qRound(110 * s); x <= qRound(495 * s); ++x) {
        const int ink = inkInColumn(now, capture, x, y - reach, y + reach);
        QVERIFY2(ink > 0, qPrintable(QString("a gap at %1").arg(x)));
        QVERIFY2(ink >= previous - 1,
                 qPrintable(QString("narrower at %1: %2 after %3").arg(x).arg(ink).arg(previous)));
        previous = std::max(previous, ink);
    }
    const int scaledWidth = qRound(width * s);
    const int start = inkInColumn(now, capture, qRound(112 * s), y - reach, y + reach);
    QVERIFY2(start <= pressedWidth(scaledWidth, 0.1) + 1, qPrintable(QString::number(start)));
    const int end = inkInColumn(now, capture, qRound(490 * s), y - reach, y + reach);
    QVERIFY2(end >= pressedWidth(scaledWidth, 0.95) - 1, qPrintable(QString::number(end)));
    if (width > 1) QVERIFY(end > start);
    // A mouse stroke after it draws at the thickness's width again.
    w.mouseStroke({QPointF(100, 420), QPointF(500, 420)});
    QCOMPARE(inkInColumn(w.picture(), capture, qRound(300 * s), qRound(420 * s) - reach,
                         qRound(420 * s) + reach),
             tool == Tool::Highlighter ? qRound(12 * s) : w.form->board().penWidth());
}

void PenAndTouchTest::pressureWidthsFollowTheCurve_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<qreal>("pressure");
    QTest::addColumn<int>("at100"); // the stroke's width in device pixels at 100 %
    QTest::addColumn<int>("at150"); // and at 150 %
    // w(p) = lo + (hi - lo) p^0.7 rounded, lo a quarter of the width (rounded, at least 1), hi
    // twice it; 0.05^0.7 = 0.1228, 0.2^0.7 = 0.3241, 0.5^0.7 = 0.6156. At 150 % the widths
    // are 2, 5, 14 and the highlighter's 18.
    // thickness 1 (1 px; 2 at 150 %): lo 1, hi 2 (4)
    QTest::addRow("pen 1, p 0.2") << Tool::Pen << 1 << 0.2 << 1 << 2; // 1.32; 1.97
    QTest::addRow("pen 1, p 0.5") << Tool::Pen << 1 << 0.5 << 2 << 3; // 1.62; 2.85
    // thickness 2 (3 px; 5): lo 1, hi 6 (10)
    QTest::addRow("pen 2, p 0.05") << Tool::Pen << 2 << 0.05 << 2 << 2; // 1.61; 2.11
    QTest::addRow("pen 2, p 0.2") << Tool::Pen << 2 << 0.2 << 3 << 4;   // 2.62; 3.92
    QTest::addRow("pen 2, p 0.5") << Tool::Pen << 2 << 0.5 << 4 << 7;   // 4.08; 6.54
    QTest::addRow("pen 2, p 1") << Tool::Pen << 2 << 1.0 << 6 << 10;
    // thickness 4 (9 px; 14): lo 2 (4), hi 18 (28)
    QTest::addRow("pen 4, p 0.2") << Tool::Pen << 4 << 0.2 << 7 << 12;  // 7.19; 11.78
    QTest::addRow("pen 4, p 0.5") << Tool::Pen << 4 << 0.5 << 12 << 19; // 11.85; 18.77
    // the highlighter at thickness 2 (12 px; 18): lo 3 (5), hi 24 (36)
    QTest::addRow("highlighter 2, p 0.2")
        << Tool::Highlighter << 2 << 0.2 << 10 << 15; // 9.81; 15.05
    QTest::addRow("highlighter 2, p 0.5")
        << Tool::Highlighter << 2 << 0.5 << 16 << 24; // 15.93; 24.08
    QTest::addRow("highlighter 2, p 1") << Tool::Highlighter << 2 << 1.0 << 24 << 36;
}

// A level stroke at one pressure is as wide as the written curve gives, worked out by hand.
void PenAndTouchTest::pressureWidthsFollowTheCurve() {
    QFETCH(Tool, tool);
    QFETCH(int, thickness);
    QFETCH(qreal, pressure);
    QFETCH(int, at100);
    QFETCH(int, at150);
    Window w;
    w.start();
    QWidget* v = w.form->boardView();
    QTest::keyClick(v, Qt::Key(Qt::Key_0 + thickness));
    QTest::keyClick(v, tool == Tool::Pen ? Qt::Key_P : Qt::Key_H);
    QList<QPointF> points;
    QList<qreal> pressures;
    for (int x = 100; x <= 300; x += 20) {
        points << QPointF(x, 300);
        pressures << pressure;
    }
    w.penStroke(pen_, points, pressures);
    const qreal s = w.win()->devicePixelRatio();
    QVERIFY(s == 1 || s == 1.5);
    const int y = qRound(300 * s);
    QCOMPARE(inkInColumn(w.picture(), knownScreen(), qRound(200 * s), y - 60, y + 60),
             s == 1 ? at100 : at150);
}

void PenAndTouchTest::penWithoutPressureAndFingerDrawAsTheMouse_data() {
    QTest::addColumn<bool>("finger");
    QTest::addColumn<Tool>("tool");
    for (const Tool t : {Tool::Pen, Tool::Eraser, Tool::Line, Tool::FilledRectangle, Tool::Ellipse,
                         Tool::DoubleArrow, Tool::Highlighter, Tool::NumberedMark}) {
        QTest::addRow("pen without pressure, tool %d", int(t)) << false << t;
        QTest::addRow("finger, tool %d", int(t)) << true << t;
    }
}

void PenAndTouchTest::penWithoutPressureAndFingerDrawAsTheMouse() {
    QFETCH(bool, finger);
    QFETCH(Tool, tool);
    const QList<QPointF> points = {QPointF(200.5, 200.25), QPointF(260, 230), QPointF(333, 301),
                                   QPointF(401, 350)};
    Window mouse, other;
    for (Window* w : {&mouse, &other}) {
        w->start();
        w->form->commands()->tool(Tool::Pen)->trigger();
        w->mouseStroke({QPointF(150, 320), QPointF(450, 180)}); // something to erase
        w->form->commands()->tool(tool)->trigger();
    }
    mouse.mouseStroke(points);
    if (finger)
        other.fingerStroke(screen_, points);
    else
        other.penStroke(penWithoutPressure_, points);
    QVERIFY(mouse.picture() != knownScreen());
    QVERIFY(other.picture() == mouse.picture());
}

void PenAndTouchTest::eraserEndErasesAndTheToolComesBack() {
    Window w;
    w.start();
    w.mouseStroke({QPointF(60, 300), QPointF(500, 300)});
    const QImage drawn = w.picture();
    // The eraser's square lies above and left of the pen's point.
    w.penStroke(eraser_, {QPointF(300, 310), QPointF(400, 310)});
    QCOMPARE(w.form->board().settings().tool, Tool::Eraser);
    QVERIFY(w.form->commands()->tool(Tool::Eraser)->isChecked()); // and its button
    const qreal s = w.win()->devicePixelRatio();
    QCOMPARE(w.picture().pixel(qRound(350 * s), qRound(300 * s)),
             knownScreen().pixel(qRound(350 * s), qRound(300 * s)));
    QCOMPARE(w.picture().pixel(qRound(150 * s), qRound(300 * s)),
             drawn.pixel(qRound(150 * s), qRound(300 * s)));
    w.penStroke(pen_, {QPointF(60, 450), QPointF(500, 450)}); // the tip: the pen again
    QCOMPARE(w.form->board().settings().tool, Tool::Pen);
    QVERIFY(w.picture().pixel(qRound(350 * s), qRound(450 * s)) !=
            knownScreen().pixel(qRound(350 * s), qRound(450 * s)));
}

// A button of the pen held draws what the right button held draws.
void PenAndTouchTest::stylusButtonIsTheRightButton() {
    Window mouse, pen;
    const QList<QPointF> points = {QPointF(120, 300), QPointF(300, 380), QPointF(500, 320)};
    mouse.start();
    pen.start();
    mouse.mouseStroke(points, Qt::RightButton);
    for (const QPointF& p : points)
        pen.tablet(penWithoutPressure_, p, Qt::RightButton, 0);
    pen.tablet(penWithoutPressure_, points.back(), Qt::NoButton, 0);
    QVERIFY(pen.picture() == mouse.picture());
}

void PenAndTouchTest::hoveringPenMovesTheEraserMarker() {
    Window w;
    w.start();
    QTest::keyClick(w.form->boardView(), Qt::Key_E);
    w.tablet(pen_, QPointF(300, 300), Qt::NoButton, 0);
    const QRect first = w.form->board().marker().rect();
    w.tablet(pen_, QPointF(420, 350), Qt::NoButton, 0);
    const QRect second = w.form->board().marker().rect();
    QVERIFY(w.form->board().marker().isVisible());
    const qreal s = w.win()->devicePixelRatio();
    QCOMPARE(second.topLeft() - first.topLeft(),
             QPoint(qRound(420 * s) - qRound(300 * s), qRound(350 * s) - qRound(300 * s)));
    QCOMPARE(w.picture(), knownScreen()); // hovering draws nothing
}

void PenAndTouchTest::twoFingersNeverLeaveInk_data() {
    QTest::addColumn<bool>("staggered");
    QTest::addColumn<Tool>("tool");
    QTest::addRow("second finger a moment later, pen") << true << Tool::Pen;
    QTest::addRow("second finger a moment later, numbered marks") << true << Tool::NumberedMark;
    QTest::addRow("second finger a moment later, rectangle") << true << Tool::Rectangle;
    QTest::addRow("both at once, pen") << false << Tool::Pen;
}

void PenAndTouchTest::twoFingersNeverLeaveInk() {
    QFETCH(bool, staggered);
    QFETCH(Tool, tool);
    using S = QEventPoint::State;
    Window w;
    w.start();
    w.form->commands()->tool(tool)->trigger();
    const QPointF a(200, 250), b(300, 250);
    if (staggered) {
        w.touch(screen_, {{1, a, S::Pressed}});
        w.touch(screen_, {{1, a + QPointF(30, 10), S::Updated}});
        w.touch(screen_, {{1, a + QPointF(40, 12), S::Updated}});
        QVERIFY(w.picture() != knownScreen()); // the first finger drew, for a moment
        w.touch(screen_, {{1, a + QPointF(40, 12), S::Stationary}, {2, b, S::Pressed}});
    } else {
        w.touch(screen_, {{1, a, S::Pressed}, {2, b, S::Pressed}});
    }
    QCOMPARE(w.picture(), knownScreen()); // taken back at once
    // Spread apart: zoomed in; then moved together: panned.
    for (int d = 10; d <= 100; d += 10)
        w.touch(screen_, {{1, a - QPointF(d, 0), S::Updated}, {2, b + QPointF(d, 0), S::Updated}});
    for (int d = 0; d <= 60; d += 20)
        w.touch(screen_,
                {{1, a - QPointF(100, d), S::Updated}, {2, b + QPointF(100, -d), S::Updated}});
    w.touch(screen_,
            {{1, a - QPointF(100, 60), S::Released}, {2, b + QPointF(100, -60), S::Stationary}});
    w.touch(screen_, {{2, b + QPointF(100, -60), S::Released}});
    QCOMPARE(w.form->boardView()->zoomFactor(), 3.0); // three levels, staggered or not
    QCOMPARE(w.picture(), knownScreen());
    QCOMPARE(w.form->board().history().undoSteps(), std::size_t{0});
    QVERIFY(!w.form->board().hasUnsavedDrawing());
}

// A contact as large as a palm erases a square of its size while it moves; new ink waits a
// moment after it lifts.
void PenAndTouchTest::palmErasesThenInkWaits() {
    using S = QEventPoint::State;
    Window w;
    w.start();
    w.mouseStroke({QPointF(40, 300), QPointF(520, 300)});
    const qreal s = w.win()->devicePixelRatio();
    const qreal palm = TBoardView::palmAcross + 30; // 60 on each side of its centre
    w.touch(screen_, {{1, QPointF(150, 300), S::Pressed, palm}});
    w.touch(screen_, {{1, QPointF(300, 300), S::Updated, palm}});
    w.touch(screen_, {{1, QPointF(300, 300), S::Released, palm}});
    const QImage known = knownScreen();
    for (int x : {100, 150, 250, 300, 350})
        QCOMPARE(w.picture().pixel(qRound(x * s), qRound(300 * s)),
                 known.pixel(qRound(x * s), qRound(300 * s)));
    for (int x : {60, 420, 500})
        QVERIFY(w.picture().pixel(qRound(x * s), qRound(300 * s)) !=
                known.pixel(qRound(x * s), qRound(300 * s)));
    QCOMPARE(w.form->board().history().undoSteps(), std::size_t{2}); // the stroke, the palm
    const QImage afterPalm = w.picture();
    w.fingerStroke(screen_, {QPointF(100, 450), QPointF(300, 450)}); // at once: nothing
    QCOMPARE(w.picture(), afterPalm);
    QTest::qWait(TBoardView::afterPalmMs + 100);
    w.fingerStroke(screen_, {QPointF(100, 450), QPointF(300, 450)});
    QVERIFY(w.picture() != afterPalm);
}

// The pause after a palm runs from its lift: a hand resting on the board longer than the pause
// still leaves no dot at the next touch right after it lifts.
void PenAndTouchTest::inkWaitsFromThePalmsLiftNotItsTouch() {
    using S = QEventPoint::State;
    Window w;
    w.start();
    const qreal palm = TBoardView::palmAcross + 30;
    w.touch(screen_, {{1, QPointF(300, 200), S::Pressed, palm}});
    QTest::qWait(TBoardView::afterPalmMs + 300); // resting
    w.touch(screen_, {{1, QPointF(300, 200), S::Released, palm}});
    const QImage afterPalm = w.picture();
    w.fingerStroke(screen_, {QPointF(100, 450), QPointF(300, 450)}); // at once: nothing
    QCOMPARE(w.picture(), afterPalm);
    QTest::qWait(TBoardView::afterPalmMs + 100);
    w.fingerStroke(screen_, {QPointF(100, 450), QPointF(300, 450)});
    QVERIFY(w.picture() != afterPalm);
}

// While the text box is open a palm (a hand resting on the board while typing) leaves the box
// and its text alone and erases nothing, also one that comes as a finger first; Enter then
// paints the text. Once the box is closed a palm erases again.
void PenAndTouchTest::palmLeavesAnOpenTextBoxAlone() {
    using S = QEventPoint::State;
    Window w;
    w.start();
    w.mouseStroke({QPointF(40, 300), QPointF(520, 300)});
    w.form->commands()->tool(Tool::Text)->trigger();
    w.mouseStroke({QPointF(100, 100)});
    QLineEdit* box = w.form->textBox();
    QVERIFY(box->isVisible());
    QTest::keyClicks(box, QStringLiteral("abc"));
    const QImage before = w.picture();
    const qreal palm = TBoardView::palmAcross + 30;
    w.touch(screen_, {{1, QPointF(300, 300), S::Pressed, palm}});
    w.touch(screen_, {{1, QPointF(400, 300), S::Updated, palm}});
    w.touch(screen_, {{1, QPointF(400, 300), S::Released, palm}});
    QCOMPARE(w.picture(), before);
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("abc"));
    // The eraser leaves the box open: a finger erases, then turns out a palm.
    QTest::qWait(TBoardView::afterPalmMs + 100);
    w.form->commands()->tool(Tool::Eraser)->trigger();
    QVERIFY(box->isVisible());
    w.touch(screen_, {{1, QPointF(200, 305), S::Pressed}});
    w.touch(screen_, {{1, QPointF(260, 305), S::Updated}});
    QVERIFY(w.picture() != before); // erasing, for a moment
    w.touch(screen_, {{1, QPointF(260, 305), S::Updated, palm}});
    w.touch(screen_, {{1, QPointF(320, 305), S::Updated, palm}});
    w.touch(screen_, {{1, QPointF(320, 305), S::Released, palm}});
    QCOMPARE(w.picture(), before);
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("abc"));

    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!box->isVisible());
    const qreal s = w.win()->devicePixelRatio();
    const QImage painted = w.picture();
    QVERIFY(painted.copy(QRect(QPoint(qRound(100 * s), qRound(100 * s)), QSize(40, 15) * s)) !=
            before.copy(QRect(QPoint(qRound(100 * s), qRound(100 * s)), QSize(40, 15) * s)));
    QTest::qWait(TBoardView::afterPalmMs + 100);
    w.touch(screen_, {{1, QPointF(300, 300), S::Pressed, palm}});
    w.touch(screen_, {{1, QPointF(300, 300), S::Released, palm}});
    QCOMPARE(w.picture().pixel(qRound(300 * s), qRound(300 * s)),
             knownScreen().pixel(qRound(300 * s), qRound(300 * s)));
}

void PenAndTouchTest::pinchZoomsOneLevelPerThird_data() {
    QTest::addColumn<QList<int>>("first");  // the fingers' distances along the first pinch
    QTest::addColumn<QList<int>>("second"); // and along a second one (none: no second)
    QTest::addColumn<double>("zoom");
    // A step once the distance has grown by a third since the last step (or shrunk by a
    // quarter): 50 to 75 passes 66.7 once; the next step would need 93.3.
    QTest::addRow("a small spread: one level")
        << QList<int>{50, 55, 60, 65, 70, 72, 75} << QList<int>{} << 1.5;
    // 50 to 150: steps at 70 (next at 93.3), 100 (133.3), 140 (186.7).
    QTest::addRow("a wide spread: three levels")
        << QList<int>{50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150} << QList<int>{} << 3.0;
    // 1.5 after the first; the second starts from its own 150 apart, steps at 205 once.
    QTest::addRow("a second pinch starts afresh")
        << QList<int>{50, 60, 70, 75} << QList<int>{150, 175, 205, 210} << 2.0;
    // 2 after the first (steps at 70 and 100); pinched from 150 to 100: one level out at 110
    // (below three quarters of 150), the next would need 82.5.
    QTest::addRow("pinched after a spread")
        << QList<int>{50, 70, 100} << QList<int>{150, 130, 110, 100} << 1.5;
}

// Two fingers zoom exactly one level each time their distance has changed by a third since the
// last level (or the pinch's start); each pinch starts from its own distance.
void PenAndTouchTest::pinchZoomsOneLevelPerThird() {
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(double, zoom);
    using S = QEventPoint::State;
    Window w;
    w.start();
    const QPointF centre(250, 200); // within the window at 150 % too
    auto pinch = [&](const QList<int>& distances) {
        for (int i = 0; i < distances.size(); ++i) {
            const QPointF half(distances[i] / 2.0, 0);
            const S state = i == 0 ? S::Pressed : S::Updated;
            w.touch(screen_, {{1, centre - half, state}, {2, centre + half, state}});
        }
        const QPointF half(distances.back() / 2.0, 0);
        w.touch(screen_, {{1, centre - half, S::Released}, {2, centre + half, S::Released}});
    };
    pinch(first);
    if (!second.isEmpty()) pinch(second);
    QCOMPARE(w.form->boardView()->zoomFactor(), zoom);
    QCOMPARE(w.picture(), knownScreen()); // and no ink
}

void PenAndTouchTest::toolbarButtonsWorkByTouch() {
    using S = QEventPoint::State;
    Window w;
    QPushButton* start = w.form->startButton();
    const QPointF at = start->mapTo(w.form.get(), start->rect().center());
    w.touch(screen_, {{1, at, S::Pressed}});
    w.touch(screen_, {{1, at, S::Released}});
    QTRY_COMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    settle(*w.form);
}

// "大按钮" from the menu: every control twice as large in its place, the palette's cells pick
// their colours, a finger presses "开始"; chosen again, the design's layout exactly.
namespace {
// Pixels of a white page's picture that are neither white nor the pure red of the ink: the soft
// edge's mixes of the two.
int softPixels(const QImage& picture, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
            n += c != 0xFFFFFF && c != 0xFF0000;
        }
    return n;
}

// A diagonal stroke of red at thickness 2 on a new white page, drawn by draw (the pen or the
// mouse); the picture after it.
template <class Draw> QImage redOnWhite(Window& w, Draw draw) {
    w.start();
    QWidget* v = w.form->boardView();
    QTest::keyClick(v, Qt::Key_W);
    QTest::keyClick(v, Qt::Key_2);
    QTest::keyClick(v, Qt::Key_5); // red
    QTest::keyClick(v, Qt::Key_P);
    QList<QPointF> points;
    for (int i = 0; i <= 20; ++i)
        points << QPointF(100 + 15 * i, 200 + 7 * i + (i % 2)); // a little jitter
    draw(points);
    return w.picture();
}
} // namespace

// With the defaults the pen's stroke has soft edges (mixes of ink and page); the mouse's is the
// design's own pixels, byte for byte as with smoothed ink off, until the user turns smoothing on
// for the mouse too.
void PenAndTouchTest::penInkIsSoftAndTheMousesStaysAsDesigned() {
    const qreal s = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect area = QRect(QPoint(80, 180) * s, QPoint(420, 360) * s);
    Window pen(KeptOptions{}); // the defaults
    const QImage soft = redOnWhite(
        pen, [&](const QList<QPointF>& p) { pen.penStroke(pen_, p, QList<qreal>(p.size(), 0.6)); });
    QVERIFY2(softPixels(soft, area) > 50, qPrintable(QString::number(softPixels(soft, area))));

    Window mouse(KeptOptions{}), plainMouse;
    const QImage byDefault =
        redOnWhite(mouse, [&](const QList<QPointF>& p) { mouse.mouseStroke(p); });
    const QImage plain =
        redOnWhite(plainMouse, [&](const QList<QPointF>& p) { plainMouse.mouseStroke(p); });
    QCOMPARE(softPixels(byDefault, area), 0);
    QVERIFY(byDefault != knownScreen());
    QVERIFY(byDefault == plain);

    KeptOptions smoothMouse;
    smoothMouse.mouseInk.smooth = true;
    Window asked(smoothMouse);
    const QImage smoothed =
        redOnWhite(asked, [&](const QList<QPointF>& p) { asked.mouseStroke(p); });
    QVERIFY(softPixels(smoothed, area) > 50);
}

void PenAndTouchTest::aRoughShapeHeldStillBecomesTheShape_data() {
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("shape"); // what the stroke is at its release
    QTest::addRow("pen, held still") << false << true << true;
    QTest::addRow("pen, lifted at once") << false << false << false;
    QTest::addRow("mouse (off by default), held still") << true << true << false;
}

// A rough rectangle drawn with the pen and held still (no event at all, as a resting pen sends
// none) becomes a rectangle before the lift; undo brings the freehand stroke back. Lifted at
// once, or drawn with the mouse, it stays as drawn.
void PenAndTouchTest::aRoughShapeHeldStillBecomesTheShape() {
    QFETCH(bool, mouse);
    QFETCH(bool, held);
    QFETCH(bool, shape);
    Window w(KeptOptions{});
    w.start();
    QTest::keyClick(w.form->boardView(), Qt::Key_P);
    QList<QPointF> points;
    auto side = [&](QPointF from, QPointF to, int jitter) {
        for (int i = 0; i < 12; ++i) {
            const qreal t = i / 12.0;
            points << from + (to - from) * t + QPointF((i % 3) - 1, (i % 2)) * jitter;
        }
    };
    side({200, 200}, {500, 203}, 2);
    side({500, 203}, {498, 400}, 2);
    side({498, 400}, {202, 397}, 2);
    side({202, 397}, {201, 205}, 2);
    points << QPointF(203, 201);
    const Board& board = w.form->board();
    auto last = [&]() -> StrokeType { // the page's last stroke, while one is drawn too
        const auto& strokes = board.pageRecord(board.pageIndex()).strokes;
        return strokes.empty() ? StrokeType::Clear : strokes.back()->type;
    };
    if (mouse) {
        w.mouse(points.front(), {}, Qt::NoButton, QEvent::MouseMove);
        w.mouse(points.front(), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        for (const QPointF& p : points.mid(1))
            w.mouse(p, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    } else {
        for (const QPointF& p : points)
            w.tablet(pen_, p, Qt::LeftButton, 0.7);
    }
    // Before the lift: the shape once the hold's check has run (a loaded machine runs it late),
    // or, where none comes, still the stroke after longer than the hold.
    if (shape)
        QTRY_COMPARE_WITH_TIMEOUT(last(), StrokeType::Shape, 5000);
    else if (held)
        QTest::qWait(800);
    if (mouse)
        w.mouse(points.back(), {}, Qt::LeftButton, QEvent::MouseButtonRelease);
    else
        w.tablet(pen_, points.back(), Qt::NoButton, 0);
    QCOMPARE(last() == StrokeType::Shape, shape);
    if (!shape) return;
    const QImage asShape = w.picture();
    QTest::keyClick(w.form->boardView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(last(), StrokeType::Tool); // the freehand stroke as drawn
    QVERIFY(w.picture() != asShape);
}

void PenAndTouchTest::bigButtonsDoubleTheToolbar() {
    using S = QEventPoint::State;
    Window w;
    QWidget* panel = w.form->panel();
    QList<QRect> designed;
    const QList<QWidget*> controls = panel->findChildren<QWidget*>();
    for (QWidget* c : controls)
        designed << c->geometry();
    const QSize panelSize = panel->size(), windowSize = w.form->size();
    const int right = w.form->x() + w.form->width();
    auto choose = [&] {
        QMenu menu;
        w.form->fillOptionsMenu(menu);
        for (QAction* a : menu.actions())
            if (a->text() == QStringLiteral("Big buttons")) return a->trigger();
        QFAIL("no \"Big buttons\" in the menu");
    };
    choose();
    // Twice the design's size, and the second row below: 33 pixels of buttons, twice.
    const QSize secondRow(0, 66);
    QCOMPARE(panel->size(), panelSize * 2 + secondRow);
    QCOMPARE(w.form->size(), windowSize + panelSize + secondRow);
    // Grown to the left and down; on a screen too narrow for it, its left edge on the screen's.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (w.form->width() <= screen.width())
        QCOMPARE(w.form->x() + w.form->width(), right);
    else
        QCOMPARE(w.form->x() + panel->x(), screen.left());
    for (int i = 0; i < controls.size(); ++i)
        if (controls[i] != w.form->fontLabel())
            QCOMPARE(controls[i]->geometry(),
                     QRect(designed[i].topLeft() * 2, designed[i].size() * 2));
    // The palette's second cell of its first row (yellow), pressed in its middle.
    QLabel* palette = nullptr;
    for (QWidget* c : controls)
        if (c->objectName() == "imgColor") palette = qobject_cast<QLabel*>(c);
    QVERIFY(palette);
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint((12 + 6) * 2, 6 * 2));
    QCOMPARE(w.form->board().settings().labelFont.Color, colorFromRgbHex(0xFFFF00));
    QPushButton* start = w.form->startButton();
    const QPointF at = start->mapTo(w.form.get(), start->rect().center());
    w.touch(screen_, {{1, at, S::Pressed}});
    w.touch(screen_, {{1, at, S::Released}});
    QTRY_COMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    settle(*w.form);
    QCOMPARE(panel->geometry().topRight(), QPoint(w.form->width() - 1, 0));
    w.form->startButton()->click();
    settle(*w.form);
    choose();
    QCOMPARE(panel->size(), panelSize);
    QCOMPARE(w.form->size(), windowSize);
    for (int i = 0; i < controls.size(); ++i)
        if (controls[i] != w.form->fontLabel()) QCOMPARE(controls[i]->geometry(), designed[i]);
}

QTEST_MAIN(PenAndTouchTest)
#include "tst_pen_and_touch.moc"
