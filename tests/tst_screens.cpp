// Two screens on Qt's offscreen platform: the primary scaled to 150 % and away from the
// desktop's origin, a plain one left of the origin. Where the primary lies in device pixels,
// where the toolbar rests, what whiteboard mode asks the capture for, and the device pixel a
// stroke lands on.

#include "BoardView.h"
#include "FakeWindowSystem.h"
#include "FixedPictureCapture.h"
#include "ScreenGeometry.h"
#include "UnitMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {
// The primary as data/two-screens.json sets it: device pixels (1280, 200) to (4159, 1819).
const QRect primaryDevice(1280, 200, 2880, 1620);

// The desktop's device pixels from (0, 0): what the fixed capture cuts its pictures from.
QImage desktopPicture() {
    QImage img(4200, 1900, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) * 16 + (y >> 8)));
    return img;
}
} // namespace

class ScreensTest : public QObject {
    Q_OBJECT
private slots:
    void layoutAsConfigured();
    void deviceGeometryKeepsTheOrigin();
    void restsAtThePrimarysTopRight();
    void whiteboardModeFreezesThePrimary();
};

void ScreensTest::layoutAsConfigured() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(primary->name(), QStringLiteral("a-scaled"));
    QCOMPARE(primary->geometry(), QRect(1280, 200, 1920, 1080)); // Qt divides only the size
    QCOMPARE(primary->devicePixelRatio(), 1.5);
}

void ScreensTest::deviceGeometryKeepsTheOrigin() {
    QCOMPARE(deviceGeometry(QGuiApplication::primaryScreen()), primaryDevice);
    QCOMPARE(deviceGeometry(QGuiApplication::screens().at(1)), QRect(-1280, 0, 1280, 800));
    QCOMPARE(desktopDeviceGeometry(), QRect(QPoint(-1280, 0), QPoint(4159, 1819)));
}

void ScreensTest::restsAtThePrimarysTopRight() {
    TfrmMain form(std::make_unique<FixedPictureCapture>(desktopPicture()),
                  std::make_unique<FakeWindowSystem>());
    form.show();
    QCOMPARE(form.geometry(), QRect(1280 + 1920 - 478, 200 + 30, 478, 89));
}

// The capture reads the primary's device pixels; the picture is theirs, pixel for pixel; the
// window covers the primary; a pen stroke lands on the device pixels under the pointer.
void ScreensTest::whiteboardModeFreezesThePrimary() {
    const QImage desktop = desktopPicture();
    auto fixed = std::make_unique<FixedPictureCapture>(desktop);
    FixedPictureCapture* capture = fixed.get();
    TfrmMain form(std::move(fixed), std::make_unique<FakeWindowSystem>());
    form.show();
    form.startButton()->click();
    QTRY_VERIFY(form.settled()); // the capture answers from the event loop
    QCOMPARE(form.mode(), TfrmMain::Mode::Whiteboard);
    QCOMPARE(capture->lastRect, primaryDevice);
    QCOMPARE(form.geometry(), QRect(1280, 200, 1920, 1080));
    const QImage frozen = desktop.copy(primaryDevice);
    QCOMPARE(form.board().picture()->Image().convertToFormat(QImage::Format_RGB32), frozen);

    // Pen, thickness 2: logical (100, 100) to (200, 100) is device (150, 150) to (300, 150).
    form.toolButtons()->button(2)->click();
    QWidget* view = form.boardView();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(200, 100));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 100));
    const QImage drawn = form.board().picture()->Image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.pixel(225, 150), qRgb(255, 0, 0));        // red, the colour at the start
    QCOMPARE(drawn.pixel(146, 150), frozen.pixel(146, 150)); // starts at device 150
    QCOMPARE(drawn.pixel(225, 147), frozen.pixel(225, 147)); // not at y = 100 or 200
    QCOMPARE(drawn.pixel(225, 100), frozen.pixel(225, 100));
}

int main(int argc, char** argv) {
    // The layout is the platform's configuration, read when the application starts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEST_DATA_DIR "/two-screens.json");
    QApplication app(argc, argv);
    ScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
