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
    void devicePixelsShowThesePicturePixels_data();
    void devicePixelsShowThesePicturePixels();
    void pointUnderThePointerStays_data();
    void pointUnderThePointerStays();
    void picturePixelsAreSquaresOfTheFactor();
    void viewStaysInsideThePicture();
    void repaintCoversEveryDevicePixelShowingAChange();
    void zoomedCompositionShowsThePicturePixels();
    void aPageLargerThanTheViewIsShownWhole_data();
    void aPageLargerThanTheViewIsShownWhole();
    void fittedPageZoomsInAndBackToTheWholePage();
    void fittedCompositionLeavesTheWindowColourBesideThePage();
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

// Written out by hand, in columns and rows: the view is zoomed at its top-left corner, dragged
// to the picture's top-left (origin 0) and then by a drag of "drag" device pixels, so that
// device pixel d shows picture pixel floor(origin + (d + 0.5) / z). Rows where a device
// pixel's top edge (d / z) lands on another picture pixel are marked.
void ZoomTest::devicePixelsShowThesePicturePixels_data() {
    QTest::addColumn<int>("notches");
    QTest::addColumn<QPointF>("drag");
    QTest::addColumn<QPoint>("device");
    QTest::addColumn<QPoint>("shown");
    // 1.5x, origin 0: pixel 0 on one device pixel, then two, one, two ...
    QTest::newRow("1.5x (0,0)") << 1 << QPointF() << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("1.5x (1,4), top edge differs") << 1 << QPointF() << QPoint(1, 4) << QPoint(1, 3);
    QTest::newRow("1.5x (2,5)") << 1 << QPointF() << QPoint(2, 5) << QPoint(1, 3);
    QTest::newRow("1.5x (4,1), top edge differs") << 1 << QPointF() << QPoint(4, 1) << QPoint(3, 1);
    QTest::newRow("1.5x (5,3)") << 1 << QPointF() << QPoint(5, 3) << QPoint(3, 2);
    // 3x, origin (100.5, 50.5): device 0 shows 100 and 50, device 1 already 101 and 51.
    const QPointF toHalf(-301.5, -151.5);
    QTest::newRow("3x (0,0)") << 3 << toHalf << QPoint(0, 0) << QPoint(100, 50);
    QTest::newRow("3x (1,1), top edge differs") << 3 << toHalf << QPoint(1, 1) << QPoint(101, 51);
    QTest::newRow("3x (3,2)") << 3 << toHalf << QPoint(3, 2) << QPoint(101, 51);
    QTest::newRow("3x (4,7), top edge differs") << 3 << toHalf << QPoint(4, 7) << QPoint(102, 53);
    // 8x, origin (10.3125, 20.8125): each picture pixel on 8 device pixels, the first ones cut.
    const QPointF toSixteenths(-82.5, -166.5);
    QTest::newRow("8x (1,1), top edge differs")
        << 6 << toSixteenths << QPoint(1, 1) << QPoint(10, 21);
    QTest::newRow("8x (5,1), top edge differs")
        << 6 << toSixteenths << QPoint(5, 1) << QPoint(11, 21);
    QTest::newRow("8x (6,2)") << 6 << toSixteenths << QPoint(6, 2) << QPoint(11, 21);
    QTest::newRow("8x (13,9), top edge differs")
        << 6 << toSixteenths << QPoint(13, 9) << QPoint(12, 22);
}

void ZoomTest::devicePixelsShowThesePicturePixels() {
    QFETCH(int, notches);
    QFETCH(QPointF, drag);
    QFETCH(QPoint, device);
    QFETCH(QPoint, shown);
    ViewZoom z;
    z.setPictureSize(picture);
    QVERIFY(z.zoomAround(QPoint(0, 0), notches));
    z.panBy(QPointF(100000, 100000));
    QCOMPARE(z.origin(), QPointF(0, 0));
    z.panBy(drag);
    QCOMPARE(z.toPicture(device), shown);
    QCOMPARE(QPoint(z.pictureX(device.x()), z.pictureY(device.y())), shown);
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

// A page of another size than the view (a lesson made on another screen) is fitted in, in the
// middle where its shape leaves room; one of the view's size stays 1x. Worked out by hand: device
// pixel d shows floor(origin + (d + 0.5) / z).
void ZoomTest::aPageLargerThanTheViewIsShownWhole_data() {
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QList<QPoint>>("devices");
    QTest::addColumn<QList<QPoint>>("pixels");
    QTest::newRow("4K page on a 1920x1080 view: half size, corner to corner")
        << QSize(3840, 2160) << QSize(1920, 1080) << 0.5 << QPointF(0, 0)
        << QList<QPoint>{{0, 0}, {1919, 1079}, {960, 540}}
        << QList<QPoint>{{1, 1}, {3839, 2159}, {1921, 1081}};
    // 500 device rows of page in a view of 1000: rows 250 to 749, the page's middle there.
    QTest::newRow("wide page: bands above and below")
        << QSize(2000, 1000) << QSize(1000, 1000) << 0.5 << QPointF(0, -500)
        << QList<QPoint>{{0, 250}, {0, 249}, {999, 749}, {999, 750}}
        << QList<QPoint>{{1, 1}, {1, -1}, {1999, 999}, {1999, 1001}};
    // A third: 334 device columns of page (583 to 916) in the middle of 1500.
    QTest::newRow("tall page: bands left and right")
        << QSize(1000, 3000) << QSize(1500, 1000) << 1.0 / 3 << QPointF(-1750, 0)
        << QList<QPoint>{{583, 0}, {582, 0}, {916, 999}, {917, 999}}
        << QList<QPoint>{{0, 1}, {-3, 1}, {999, 2998}, {1002, 2998}};
    // Twice: device pixels 2p and 2p + 1 show page pixel p.
    QTest::newRow("a page of half the view's size: twice, corner to corner")
        << QSize(960, 540) << QSize(1920, 1080) << 2.0 << QPointF(0, 0)
        << QList<QPoint>{{0, 0}, {1, 1}, {2, 3}, {1919, 1079}}
        << QList<QPoint>{{0, 0}, {0, 0}, {1, 1}, {959, 539}};
    QTest::newRow("a page of the view's size stays 1x")
        << QSize(1920, 1080) << QSize(1920, 1080) << 1.0 << QPointF(0, 0)
        << QList<QPoint>{{0, 0}, {1919, 1079}} << QList<QPoint>{{0, 0}, {1919, 1079}};
}

void ZoomTest::aPageLargerThanTheViewIsShownWhole() {
    QFETCH(QSize, page);
    QFETCH(QSize, view);
    QFETCH(double, factor);
    QFETCH(QPointF, origin);
    QFETCH(QList<QPoint>, devices);
    QFETCH(QList<QPoint>, pixels);
    ViewZoom z;
    z.setSizes(page, view);
    QVERIFY(std::abs(z.factor() - factor) < 1e-12);
    QCOMPARE(z.isZoomed(), factor != 1.0);
    QVERIFY(!z.isZoomedIn());
    QVERIFY(std::abs(z.origin().x() - origin.x()) < 1e-9 &&
            std::abs(z.origin().y() - origin.y()) < 1e-9);
    for (qsizetype i = 0; i < devices.size(); ++i)
        QCOMPARE(z.toPicture(devices[i]), pixels[i]);
    // A change anywhere on the page repaints inside the view only.
    QVERIFY(QRect(QPoint(0, 0), view).contains(z.toDevice(QRect(QPoint(0, 0), page))));
    QVERIFY(!z.panBy(QPointF(30, 30))); // the whole page is shown: nothing to drag
}

void ZoomTest::fittedPageZoomsInAndBackToTheWholePage() {
    ViewZoom z;
    z.setSizes(QSize(3840, 2160), QSize(1920, 1080));
    QVERIFY(!z.zoomAround(QPoint(960, 540), -1)); // never smaller than the whole page
    const QPoint under = z.toPicture(QPoint(700, 300));
    QVERIFY(z.zoomAround(QPoint(700, 300), 1));
    QVERIFY(std::abs(z.factor() - 0.75) < 1e-12);
    QVERIFY(z.isZoomedIn());
    QCOMPARE(z.toPicture(QPoint(700, 300)), under);
    QVERIFY(z.panBy(QPointF(-100, 0))); // a part of the page shown now: it can be dragged
    QVERIFY(z.zoomAround(QPoint(700, 300), -1));
    QCOMPARE(z.origin(), QPointF(0, 0)); // the whole page again, where it was
    QVERIFY(!z.isZoomedIn());
    z.reset();
    QVERIFY(std::abs(z.factor() - 0.5) < 1e-12);
}

// The bands beside a fitted page show the window's own colour, the page its pixels.
void ZoomTest::fittedCompositionLeavesTheWindowColourBesideThePage() {
    QImage img(60, 20, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 12, 200));
    TImageLayer back(60, 20, false), edit(60, 20, true);
    back.SetPicture(img);
    edit.SetPicture(img);
    edit.SetTransparent(false);
    const CompositeScene scene{&back, &edit, false, {}, clBtnFace};
    ViewZoom z;
    z.setSizes(img.size(), QSize(30, 30)); // half size: the page in rows 10 to 19
    ZoomedComposer composer;
    QImage shown(30, 30, QImage::Format_RGB32);
    composer.compose(QRect(0, 0, 30, 30), scene, z, [&](const QRect& part, const QImage& band) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                shown.setPixel(x, y, band.pixel(x - part.left(), y - part.top()));
    });
    for (int y : {0, 9, 20, 29})
        for (int x : {0, 15, 29})
            QCOMPARE(shown.pixel(x, y), qRgb(0xF0, 0xF0, 0xF0));
    // Device (x, y) shows page pixel (2x + 1, 2(y - 10) + 1).
    for (const QPoint d : {QPoint(0, 10), QPoint(29, 19), QPoint(7, 14)})
        QCOMPARE(shown.pixel(d), img.pixel(2 * d.x() + 1, 2 * (d.y() - 10) + 1));
}

QTEST_MAIN(ZoomTest)
#include "tst_zoom.moc"
