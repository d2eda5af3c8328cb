// The screen captures on a real X server: a known picture on the root window comes back
// pixel for pixel, from the shared-memory capture and from Qt's grab alike.

#include "CaptureBackends.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class CaptureDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void capturesTheKnownPicture_data();
    void capturesTheKnownPicture();

private:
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
    std::unique_ptr<ScreenCapture> capture =
        sharedMemory ? makeXcbShmCapture() : makeQtScreenCapture();
    QVERIFY(capture);
    const QImage got = capture->grab(known_.rect());
    QCOMPARE(got.size(), known_.size());
    QCOMPARE(got.format(), QImage::Format_RGB32);
    int differ = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) != (known_.pixel(x, y) & 0xFFFFFF)) ++differ;
    QCOMPARE(differ, 0);
    // A part of the screen.
    const QImage part = capture->grab(QRect(100, 50, 64, 32));
    QCOMPARE(part.pixel(0, 0) & 0xFFFFFF, known_.pixel(100, 50) & 0xFFFFFF);
    QCOMPARE(part.pixel(63, 31) & 0xFFFFFF, known_.pixel(163, 81) & 0xFFFFFF);
}

QTEST_MAIN(CaptureDisplay)
#include "tst_capture_display.moc"
