// The window under a tablet's pen and under fingers, through Qt's own input path (the platform
// interface's tablet and touch events, as a platform plugin hands them on): pressure widens the
// pen along a stroke, a pen without pressure and a finger draw what the mouse draws, the eraser
// end erases and gives the tool back, two fingers never leave ink, a palm erases, and the
// toolbar's buttons work by touch. Run at 100 % and at 150 %.

#include "BoardView.h"
#include "Commands.h"
#include "FixedPictureCapture.h"
#include "KeptOptions.h"
#include "SessionDelays.h"
#include "ToolbarPanel.h"
#include "UnitMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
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

struct Window {
    OptionsKeeper keeper{{}, {}, {}}; // the options of the run, kept nowhere
    std::unique_ptr<TfrmMain> form;
    Window() {
        form = std::make_unique<TfrmMain>(std::make_unique<FixedPictureCapture>(knownScreen()));
        form->useOptions(&keeper);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void start() {
        form->startButton()->click();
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
    void penWithoutPressureAndFingerDrawAsTheMouse_data();
    void penWithoutPressureAndFingerDrawAsTheMouse();
    void eraserEndErasesAndTheToolComesBack();
    void stylusButtonIsTheRightButton();
    void hoveringPenMovesTheEraserMarker();
    void twoFingersNeverLeaveInk_data();
    void twoFingersNeverLeaveInk();
    void palmErasesThenInkWaits();
    void toolbarButtonsWorkByTouch();
    void bigButtonsDoubleTheToolbar();

private:
    QPointingDevice* pen_ = nullptr;
    QPointingDevice* penWithoutPressure_ = nullptr;
    QPointingDevice* eraser_ = nullptr;
    QPointingDevice* screen_ = nullptr;
};

void PenAndTouchTest::initTestCase() {
    SessionDelays::shortenForTests();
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
    QVERIFY(w.form->boardView()->zoomFactor() > 1);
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

void PenAndTouchTest::toolbarButtonsWorkByTouch() {
    using S = QEventPoint::State;
    Window w;
    QPushButton* start = w.form->startButton();
    const QPointF at = start->mapTo(w.form.get(), start->rect().center());
    w.touch(screen_, {{1, at, S::Pressed}});
    w.touch(screen_, {{1, at, S::Released}});
    QTRY_COMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
}

// "大按钮" from the menu: every control twice as large in its place, the palette's cells pick
// their colours, a finger presses "开始"; chosen again, the design's layout exactly.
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
    QCOMPARE(panel->size(), panelSize * 2);
    QCOMPARE(w.form->size(), windowSize + panelSize);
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
    QCOMPARE(panel->geometry().topRight(), QPoint(w.form->width() - 1, 0));
    w.form->startButton()->click();
    choose();
    QCOMPARE(panel->size(), panelSize);
    QCOMPARE(w.form->size(), windowSize);
    for (int i = 0; i < controls.size(); ++i)
        if (controls[i] != w.form->fontLabel()) QCOMPARE(controls[i]->geometry(), designed[i]);
}

QTEST_MAIN(PenAndTouchTest)
#include "tst_pen_and_touch.moc"
