// The screen captures on a real X server: a known picture on the root window comes back
// pixel for pixel, from the shared-memory capture and from Qt's grab alike; a window shown as
// soon as the grab allows is not in the picture; the X server's first touch of a window's
// shared memory, paid ahead, changes nothing in it and raises no error.

#include "CaptureBackends.h"
#include "ServerSideMemory.h"
#include "X11Connection.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <thread>

class CaptureDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void capturesTheKnownPicture_data();
    void capturesTheKnownPicture();
    void windowShownOnceSentIsNotInThePicture_data();
    void windowShownOnceSentIsNotInThePicture();
    void serverTouchChangesNothing();
    void aPictureLetGoOfAtRestGivesItsSegmentBack();

private:
    int differing(const QImage& got, const QRect& part) const;

    QImage known_;
};

void CaptureDisplay::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server");
    const QSize size = QGuiApplication::primaryScreen()->geometry().size() *
                       QGuiApplication::primaryScreen()->devicePixelRatio();
    known_ = QImage(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            known_.setPixel(x, y, qRgb((x * 3) & 0xFF, (y * 5) & 0xFF, (x ^ y) & 0xFF));
    QTemporaryDir dir;
    const QString png = dir.filePath("known.png");
    QVERIFY(known_.convertToFormat(QImage::Format_RGB888).save(png));
    QProcess show;
    show.start("display", {"-window", "root", png});
    QVERIFY(show.waitForStarted());
    QTest::qWait(1500);
    show.kill();
    show.waitForFinished();
}

void CaptureDisplay::capturesTheKnownPicture_data() {
    QTest::addColumn<bool>("sharedMemory");
    QTest::newRow("X11 shared memory") << true;
    QTest::newRow("Qt screen grab") << false;
}

void CaptureDisplay::capturesTheKnownPicture() {
    QFETCH(bool, sharedMemory);
    std::unique_ptr<ImmediateCapture> capture =
        sharedMemory ? makeXcbShmCapture() : makeQtScreenCapture();
    QVERIFY(capture);
    const QImage got = capture->grab(known_.rect());
    QCOMPARE(got.size(), known_.size());
    QCOMPARE(got.format(), QImage::Format_RGB32);
    QCOMPARE(differing(got, known_.rect()), 0);
    // A part of the screen.
    const QImage part = capture->grab(QRect(100, 50, 64, 32));
    QCOMPARE(part.pixel(0, 0) & 0xFFFFFF, known_.pixel(100, 50) & 0xFFFFFF);
    QCOMPARE(part.pixel(63, 31) & 0xFFFFFF, known_.pixel(163, 81) & 0xFFFFFF);
}

int CaptureDisplay::differing(const QImage& got, const QRect& part) const {
    int differ = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) !=
                (known_.pixel(part.x() + x, part.y() + y) & 0xFFFFFF))
                ++differ;
    return differ;
}

void CaptureDisplay::windowShownOnceSentIsNotInThePicture_data() {
    capturesTheKnownPicture_data();
}

// A window that the X server fills red the moment it is mapped, mapped from sent() over the
// grabbed part: the picture holds the known picture all the same (on X11 the X server carries
// out the grab before the map), and a grab after it shows the red window.
void CaptureDisplay::windowShownOnceSentIsNotInThePicture() {
    QFETCH(bool, sharedMemory);
    std::unique_ptr<ImmediateCapture> capture =
        sharedMemory ? makeXcbShmCapture() : makeQtScreenCapture();
    QVERIFY(capture);
    xcb_connection_t* c = x11Connection();
    QVERIFY(c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QRect part(300, 200, 400, 300);
    const xcb_window_t red = xcb_generate_id(c);
    const std::uint32_t values[] = {0xFF0000u, 1}; // background pixel, override-redirect
    xcb_create_window(c, XCB_COPY_FROM_PARENT, red, screen->root, std::int16_t(part.x()),
                      std::int16_t(part.y()), std::uint16_t(part.width()),
                      std::uint16_t(part.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    bool sent = false;
    const QImage picture = capture->grabThenShow(part, [&] {
        xcb_map_window(c, red);
        xcb_flush(c);
        sent = true;
    });
    QVERIFY(sent);
    const int beforeTheWindow = differing(picture, part);
    const QImage after = capture->grab(part);
    xcb_destroy_window(c, red);
    xcb_flush(c);
    QCOMPARE(beforeTheWindow, 0);
    QCOMPARE(after.pixel(200, 150) & 0xFFFFFF, 0xFF0000u);
}

// A window's backing store read by the X server ahead of its first flush: its pixels are as
// they were, and a size too large for any of the program's segments (their refusals) brings no
// error either.
void CaptureDisplay::serverTouchChangesNothing() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("XCB error")));
    QWindow window;
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setGeometry(QRect(200, 100, 640, 480));
    QBackingStore store(&window);
    store.resize(window.size());
    store.beginPaint(QRect(QPoint(0, 0), window.size()));
    auto* pixels = dynamic_cast<QImage*>(store.paintDevice());
    QVERIFY(pixels);
    pixels->fill(qRgb(0, 0, 255));
    store.endPaint();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    store.flush(QRect(QPoint(0, 0), window.size()));
    // The backing store is a segment of the program's: found and read.
    QVERIFY(serverTouchNewSegments(pixels->size(), {}) >= 1);
    QVERIFY(serverTouchNewSegments(QSize(8000, 8000), {}) >= 1);
    QTest::qWait(300); // any error of the X server's has reached the program by now
    x11RoundTrip();
    int changed = 0;
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x)
            if ((pixels->pixel(x, y) & 0xFFFFFF) != 0x0000FFu) ++changed;
    QCOMPARE(changed, 0);
}

// Whiteboard mode ended while another thread (the writer keeping the drawing on disk) still
// held the frozen picture: when that thread lets go, the segment goes back to the system at
// once, from that thread, and nothing screen-sized stays at rest.
void CaptureDisplay::aPictureLetGoOfAtRestGivesItsSegmentBack() {
    std::unique_ptr<ImmediateCapture> capture = makeXcbShmCapture();
    QVERIFY(capture);
    const int before = serverTouchNewSegments(QSize(1, 1), {});
    QImage picture = capture->grab(known_.rect());
    QCOMPARE(serverTouchNewSegments(QSize(1, 1), {}), before + 1);
    capture->release();
    QCOMPARE(serverTouchNewSegments(QSize(1, 1), {}), before + 1); // still in use
    std::thread([held = std::move(picture)]() mutable { held = QImage(); }).join();
    QCOMPARE(serverTouchNewSegments(QSize(1, 1), {}), before);
    // The next capture makes a segment again, and works.
    const QImage again = capture->grab(QRect(0, 0, 64, 32));
    QCOMPARE(again.pixel(5, 5) & 0xFFFFFF, known_.pixel(5, 5) & 0xFFFFFF);
}

QTEST_MAIN(CaptureDisplay)
#include "tst_capture_display.moc"
