// The zoomed view over plain data: which picture pixel each device pixel shows at every zoom
// level, the point under the pointer kept, the view kept inside the picture, and the device
// rectangles a picture change repaints.

#include "Composite.h"
#include "ViewZoom.h"

#include <QTest>
#include <cmath>

class ZoomTest : public QObject {
    Q_OBJECT
private slots:
    void atOneNothingMoves();
    void pointUnderThePointerStays_data();
    void pointUnderThePointerStays();
    void picturePixelsAreSquaresOfTheFactor();
    void viewStaysInsideThePicture();
    void repaintCoversEveryDevicePixelShowingAChange();
    void zoomedCompositionShowsThePicturePixels();
};

namespace {
constexpr QSize picture(1920, 1080);
} // namespace

void ZoomTest::atOneNothingMoves() {
    ViewZoom z;
    z.setPictureSize(picture);
    for (QPoint d : {QPoint(0, 0), QPoint(1919, 1079), QPoint(601, 77)}) {
        QCOMPARE(z.toPicture(d), d);
        QCOMPARE(z.deviceOf(d), d);
    }
    QCOMPARE(z.toDevice(QRect(10, 20, 5, 6)), QRect(10, 20, 5, 6));
    QVERIFY(!z.panBy(QPointF(40, 40)));       // nothing to drag at 1x
    QVERIFY(!z.zoomAround(QPoint(5, 5), -1)); // never smaller than 1x
}

// At each scale factor the view is the screen's device size, and the pointer's device pixel is
// round(logical * s) (DevicePixels); the mapping then works in device pixels alone.
void ZoomTest::pointUnderThePointerStays_data() {
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("steps");
    for (const double s : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        const QSize view(qRound(1920 * s), qRound(1080 * s));
        auto device = [s](int x, int y) { return QPoint(qRound(x * s), qRound(y * s)); };
        QTest::addRow("%g: centre, one notch", s) << view << device(960, 540) << 1;
        QTest::addRow("%g: odd point, two notches", s) << view << device(601, 377) << 2;
        QTest::addRow("%g: far from the edges, all the way", s) << view << device(700, 500) << 6;
    }
}

// Zoomed around a point away from the edges, every level keeps the picture pixel under the
// pointer, and coming back out keeps it too.
void ZoomTest::pointUnderThePointerStays() {
    QFETCH(QSize, view);
    QFETCH(QPoint, pointer);
    QFETCH(int, steps);
    ViewZoom z;
    z.setPictureSize(view);
    const QPoint under = z.toPicture(pointer);
    // Exactly: the picture point under the centre of the pointer's pixel.
    auto exact = [&] { return z.origin() + (QPointF(pointer) + QPointF(0.5, 0.5)) / z.factor(); };
    const QPointF centre = exact();
    for (int i = 0; i < steps; ++i) {
        QVERIFY(z.zoomAround(pointer, 1));
        QCOMPARE(z.toPicture(pointer), under);
        QVERIFY(std::abs(exact().x() - centre.x()) < 1e-9 &&
                std::abs(exact().y() - centre.y()) < 1e-9);
        // The pointer's pixel lies within the square of device pixels showing that picture pixel.
        const QPoint first = z.deviceOf(under);
        QVERIFY(first.x() <= pointer.x() && pointer.x() < first.x() + std::ceil(z.factor()));
    }
    for (int i = 0; i < steps; ++i) {
        QVERIFY(z.zoomAround(pointer, -1));
        QCOMPARE(z.toPicture(pointer), under);
    }
    QVERIFY(!z.isZoomed());
}

// At every level each picture pixel is shown by floor(z) or ceil(z) device pixels in a row,
// and the device pixels walk through the picture pixels without a gap or a step back.
void ZoomTest::picturePixelsAreSquaresOfTheFactor() {
    ViewZoom z;
    z.setPictureSize(picture);
    for (std::size_t level = 1; level < ViewZoom::levels.size(); ++level) {
        QVERIFY(z.zoomAround(QPoint(333, 222), 1));
        const double f = z.factor();
        int run = 1;
        for (int d = 1; d < picture.width(); ++d) {
            const int step = z.pictureX(d) - z.pictureX(d - 1);
            QVERIFY2(step == 0 || step == 1, qPrintable(QString::number(d)));
            if (step == 0) {
                ++run;
                continue;
            }
            if (d > run) // the first run may be cut by the view's edge
                QVERIFY2(run == std::floor(f) || run == std::ceil(f),
                         qPrintable(QStringLiteral("%1 at %2x").arg(run).arg(f)));
            run = 1;
        }
    }
}

void ZoomTest::viewStaysInsideThePicture() {
    ViewZoom z;
    z.setPictureSize(picture);
    for (QPoint corner : {QPoint(0, 0), QPoint(1919, 1079), QPoint(1919, 0)}) {
        z.reset();
        QVERIFY(z.zoomAround(corner, 6));
        QCOMPARE(z.toPicture(corner), corner); // the corner stays under a pointer at it
        QVERIFY(z.toPicture({0, 0}).x() >= 0 && z.toPicture({0, 0}).y() >= 0);
        const QPoint last = z.toPicture({1919, 1079});
        QVERIFY(last.x() <= 1919 && last.y() <= 1079);
    }
    // Dragging far beyond an edge stops at it.
    QVERIFY(z.panBy(QPointF(100000, 100000)));
    QCOMPARE(z.toPicture({0, 0}), QPoint(0, 0));
    QVERIFY(z.panBy(QPointF(-100000, -100000)));
    QCOMPARE(z.toPicture({1919, 1079}), QPoint(1919, 1079));
}

void ZoomTest::repaintCoversEveryDevicePixelShowingAChange() {
    ViewZoom z;
    z.setPictureSize(picture);
    z.zoomAround(QPoint(611, 407), 1); // 1.5x: squares of 1 and 2 device pixels
    z.zoomAround(QPoint(611, 407), 2); // 3x
    const QRect changed(700, 450, 3, 2);
    const QRect repaint = z.toDevice(changed);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (changed.contains(z.toPicture({x, y})) && !repaint.contains(x, y))
                QFAIL(qPrintable(QStringLiteral("device (%1,%2) not repainted").arg(x).arg(y)));
    QVERIFY(repaint.width() <= 3 * 3 + 2 && repaint.height() <= 2 * 3 + 2); // and little more
}

// The composer spreads each picture pixel over exactly the device pixels the view maps to it.
void ZoomTest::zoomedCompositionShowsThePicturePixels() {
    QImage img(200, 120, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, (x * 7 + y) & 255));
    TImageLayer back(200, 120, false), edit(200, 120, true);
    back.SetPicture(img);
    edit.SetPicture(img);
    edit.SetTransparent(false);
    const CompositeScene scene{&back, &edit, false, {}, clBtnFace};
    ViewZoom z;
    z.setPictureSize(img.size());
    z.zoomAround(QPoint(77, 51), 1); // 1.5x
    ZoomedComposer composer;
    const QRect area(5, 3, 180, 100);
    int delivered = 0;
    composer.compose(area, scene, z, [&](const QRect& part, const QImage& band) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) {
                const QPoint p = z.toPicture({x, y});
                if (band.pixel(x - part.left(), y - part.top()) != img.pixel(p))
                    QFAIL(qPrintable(QStringLiteral("device (%1,%2)").arg(x).arg(y)));
                ++delivered;
            }
    });
    QCOMPARE(delivered, area.width() * area.height());
}

QTEST_MAIN(ZoomTest)
#include "tst_zoom.moc"
