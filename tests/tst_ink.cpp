// The smoothed ink, from recorded strokes (tests/data/ink/, made once by
// tools/make-ink-data.py): the final form follows the curve that was meant, smoother than the
// points and never past a sharp turn by more than the pen's width; the filter takes out jitter
// and lags little; widths follow the pressure without steps; edges are soft, the highlighter
// keeps its rule and never darkens itself; the stroke drawn while it comes ends as the replay
// draws it, in areas it reports; live mode's soft pixels; the vector outline; the shapes a
// rough drawing held still becomes, and what never becomes one.

#include "HoldStill.h"
#include "InkFilter.h"
#include "InkOutline.h"
#include "InkPainter.h"
#include "InkWidth.h"
#include "LiveInk.h"
#include "LiveSoftInk.h"
#include "Palette.h"
#include "ShapeLines.h"
#include "ShapeRecognizer.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QTextStream>
#include <cmath>
#include <numbers>

using namespace testpic;

namespace {

// A recorded stroke: the points, and what its file says of them.
struct Recorded {
    int width = 3;
    std::vector<QPointF> intended; // the curve that was meant, as a polyline
    std::vector<QPointF> corners;  // its sharp turns
    QStringList expect;            // a shape file's expected outcome
    std::vector<StrokePoint> points;
};

Recorded load(const QString& path) {
    Recorded r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    QTextStream in(&f);
    bool points = false;
    auto pairs = [](const QStringList& w) {
        std::vector<QPointF> out;
        for (qsizetype i = 1; i + 1 < w.size(); i += 2)
            out.emplace_back(w[i].toDouble(), w[i + 1].toDouble());
        return out;
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith('#')) continue;
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        if (points)
            r.points.push_back(
                {QPoint(w[0].toInt(), w[1].toInt()), w[2].toFloat(), w[3].toLongLong(), 0});
        else if (w[0] == "points")
            points = true;
        else if (w[0] == "width")
            r.width = w[1].toInt();
        else if (w[0] == "intended")
            r.intended = pairs(w);
        else if (w[0] == "corners")
            r.corners = pairs(w);
        else if (w[0] == "expect")
            r.expect = w.mid(1);
    }
    return r;
}

QString inkData(const QString& name) {
    return QStringLiteral(TEST_DATA_DIR "/ink/") + name;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double ll = ab.x() * ab.x() + ab.y() * ab.y();
    const double t = ll > 0 ? std::clamp((ap.x() * ab.x() + ap.y() * ab.y()) / ll, 0.0, 1.0) : 0;
    return std::hypot(ap.x() - t * ab.x(), ap.y() - t * ab.y());
}

double distanceToPolyline(QPointF p, const std::vector<QPointF>& line) {
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i], line[i + 1]));
    return best;
}

std::vector<QPointF> centres(const std::vector<InkNode>& nodes) {
    std::vector<QPointF> out;
    for (const InkNode& n : nodes)
        out.push_back(n.at);
    return out;
}

// How rough a polyline is: at points 1 pixel apart along it, the root mean square distance of
// each from the midpoint of the points 3 pixels before and after (a circle of radius r: 9 / 2r;
// a straight line: 0; jitter: about the jitter's size).
double roughness(const std::vector<QPointF>& line) {
    std::vector<QPointF> even{line.front()};
    double left = 0; // of the piece before, not yet stepped
    for (std::size_t i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], b = line[i];
        const double l = std::hypot(b.x() - a.x(), b.y() - a.y());
        double at = 1 - left;
        for (; at <= l; at += 1)
            even.push_back(a + (b - a) * (at / l));
        left = l - (at - 1);
    }
    double sum = 0;
    int count = 0;
    for (std::size_t i = 3; i + 3 < even.size(); ++i) {
        const QPointF mid = (even[i - 3] + even[i + 3]) / 2;
        sum += std::pow(std::hypot(even[i].x() - mid.x(), even[i].y() - mid.y()), 2);
        ++count;
    }
    return count ? std::sqrt(sum / count) : 0;
}

std::vector<QPointF> rawPositions(const std::vector<StrokePoint>& points) {
    std::vector<QPointF> out;
    for (const StrokePoint& p : points)
        out.emplace_back(p.at);
    return out;
}

// A stroke of straight pieces through the corners, a point every step pixels, 8 ms apart.
std::vector<StrokePoint> through(const std::vector<QPoint>& corners, int step = 4,
                                 float pressure = -1) {
    std::vector<StrokePoint> out;
    std::int64_t t = 1000;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const QPoint a = corners[i], b = corners[i + 1];
        const int n =
            std::max(1, std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())) / step);
        for (int k = i == 0 ? 0 : 1; k <= n; ++k) {
            out.push_back({a + (b - a) * k / n, pressure, t, 0});
            t += 8;
        }
    }
    return out;
}

InkStyle pen(int width, TColor colour = clBlack) {
    return {width, colour, InkMix::Colour, 1};
}

std::uint32_t blueOfPixel(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFF;
}

} // namespace

class InkTest : public QObject {
    Q_OBJECT
private slots:
    void finalFormFollowsTheIntendedCurve_data();
    void finalFormFollowsTheIntendedCurve();
    void sharpTurnsAreNeverOvershot_data();
    void sharpTurnsAreNeverOvershot();
    void filterTakesOutJitterAndLagsLittle();
    void widthsFollowPressureWithoutSteps();
    void edgesAreSoftAndTheWidthExact();
    void highlighterKeepsItsRuleAndNeverDarkensItself();
    void dotsAndStrokesAtThePicturesEdge();
    void whileDrawnThePictureIsTheStrokeSoFar();
    void drawnAsItComesEndsAsTheReplayDrawsIt_data();
    void drawnAsItComesEndsAsTheReplayDrawsIt();
    void liveModeShowsSoftEdgesAsAlpha();
    void liveModeShowsEveryOtherPixelAsBefore();
    void outlineCoversWhatThePictureShows();
    void premultipliedFormOverTransparent();
    void shapesFromRoughDrawings_data();
    void shapesFromRoughDrawings();
    void shapesAsLinesOfInk();
    void holdingStillIsTheSign();
};

// ---- The final form

void InkTest::finalFormFollowsTheIntendedCurve_data() {
    QTest::addColumn<QString>("file");
    for (const QString& name : QDir(inkData("strokes")).entryList({"*.txt"}, QDir::Files))
        QTest::newRow(qPrintable(name)) << "strokes/" + name;
}

// Every node of the centre line lies near the curve meant and every point of that curve near
// the centre line: within 4 pixels (a turn the hand rounded, or made between two points far
// apart, may be cut that much), or the pen's width where it is wider; and the centre line is about
// as smooth as the curve meant (its roughness within 0.12 pixels of that curve's; the pen's points,
// drawn slowly, are 0.5 to 1.2 pixels rough).
void InkTest::finalFormFollowsTheIntendedCurve() {
    QFETCH(QString, file);
    const Recorded r = load(inkData(file));
    QVERIFY(!r.points.empty() && r.intended.size() >= 2);
    const std::vector<InkNode> nodes = fitInk(r.points, r.width, 1);
    QVERIFY(nodes.size() >= 2);
    const std::vector<QPointF> line = centres(nodes);
    const double near = std::max(4, r.width);
    for (const QPointF& p : line)
        QVERIFY2(distanceToPolyline(p, r.intended) <= near,
                 qPrintable(QStringLiteral("node (%1, %2) strays %3")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(distanceToPolyline(p, r.intended))));
    for (const QPointF& p : r.intended)
        QVERIFY2(distanceToPolyline(p, line) <= near,
                 qPrintable(QStringLiteral("(%1, %2) is %3 from the ink")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(distanceToPolyline(p, line))));
    QVERIFY2(roughness(line) <= roughness(r.intended) + 0.12,
             qPrintable(QStringLiteral("rough %1, meant %2, the points %3")
                            .arg(roughness(line))
                            .arg(roughness(r.intended))
                            .arg(roughness(rawPositions(r.points)))));
}

void InkTest::sharpTurnsAreNeverOvershot_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("a V drawn fast: points 15 px apart") << "strokes/vee-fast.txt";
    QTest::newRow("a V flicked: points 30 px apart") << "turns/vee-flick.txt";
    QTest::newRow("a zigzag") << "strokes/zigzag.txt";
    QTest::newRow("handwriting's cusps") << "strokes/handwriting-arches.txt";
}

// At each sharp turn of the curve meant, no node near it lies further outside the turn (beyond
// either of its two straight sides, as they run through the turn's point) than the pen's width:
// the turn is neither swung round nor overshot. (Inside, a turn between two points far apart
// is cut; the test above bounds that.)
void InkTest::sharpTurnsAreNeverOvershot() {
    QFETCH(QString, file);
    const Recorded r = load(inkData(file));
    QVERIFY(!r.corners.empty());
    const std::vector<InkNode> nodes = fitInk(r.points, r.width, 1);
    auto cross = [](QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); };
    for (const QPointF& c : r.corners) {
        // The turn's sides: towards the points of the curve meant 10 pixels either way.
        std::size_t at = 0;
        for (std::size_t i = 0; i < r.intended.size(); ++i)
            if (std::hypot(r.intended[i].x() - c.x(), r.intended[i].y() - c.y()) <
                std::hypot(r.intended[at].x() - c.x(), r.intended[at].y() - c.y()))
                at = i;
        auto side = [&](int direction) {
            for (std::size_t i = at;; i += static_cast<std::size_t>(direction)) {
                const QPointF d = r.intended[i] - c;
                if (std::hypot(d.x(), d.y()) >= 10 || i == 0 || i + 1 == r.intended.size())
                    return d / std::hypot(d.x(), d.y());
            }
        };
        const QPointF in = side(-1), out = side(1);
        for (const InkNode& n : nodes) {
            const QPointF d = n.at - c;
            if (std::hypot(d.x(), d.y()) > 40) continue;
            // How far outside each side's line (the inside is where the other side goes).
            const double beyondIn = std::max(0.0, -cross(in, d) * (cross(in, out) > 0 ? 1 : -1));
            const double beyondOut = std::max(0.0, -cross(out, d) * (cross(out, in) > 0 ? 1 : -1));
            QVERIFY2(std::max(beyondIn, beyondOut) <= r.width,
                     qPrintable(QStringLiteral("(%1, %2) lies %3 px outside the turn at (%4, %5)")
                                    .arg(n.at.x())
                                    .arg(n.at.y())
                                    .arg(std::max(beyondIn, beyondOut))
                                    .arg(c.x())
                                    .arg(c.y())));
        }
    }
}

// On a line drawn slowly (150 px/s) with a shaking hand the filtered points lie little more than
// half as far from the line as the pen's (root mean square, at most 0.6 of it); on a line drawn
// at 1500 px/s each lies within 7 pixels of its own raw point (the lag of a steady hand, at
// most 1 / (2 pi beta) = 4 pixels, a little more while the filter first learns the speed, and
// the jitter).
void InkTest::filterTakesOutJitterAndLagsLittle() {
    const Recorded slow = load(inkData("strokes/line-slow.txt"));
    const std::vector<InkSample> filtered = InkFilter::filterAll(slow.points, 1);
    double raw = 0, smooth = 0;
    for (std::size_t i = 20; i < slow.points.size(); ++i) { // after the first 150 ms
        raw += std::pow(distanceToPolyline(QPointF(slow.points[i].at), slow.intended), 2);
        smooth += std::pow(distanceToPolyline(filtered[i].at, slow.intended), 2);
    }
    QVERIFY2(
        std::sqrt(smooth) <= 0.6 * std::sqrt(raw),
        qPrintable(QStringLiteral("%1 against %2").arg(std::sqrt(smooth)).arg(std::sqrt(raw))));

    const Recorded fast = load(inkData("strokes/line-fast.txt"));
    const std::vector<InkSample> quick = InkFilter::filterAll(fast.points, 1);
    for (std::size_t i = 0; i < fast.points.size(); ++i) {
        const QPointF d = quick[i].at - QPointF(fast.points[i].at);
        QVERIFY2(
            std::hypot(d.x(), d.y()) <= 7,
            qPrintable(QStringLiteral("point %1 lags %2").arg(i).arg(std::hypot(d.x(), d.y()))));
    }
    // Points without times (a record made so) are taken as a pen's usual interval apart: the
    // filter still follows the line.
    const Recorded mouse = load(inkData("strokes/line-mouse.txt"));
    const std::vector<InkSample> untimed = InkFilter::filterAll(mouse.points, 1);
    QVERIFY(std::hypot(untimed.back().at.x() - mouse.points.back().at.x(),
                       untimed.back().at.y() - mouse.points.back().at.y()) <= 6);
}

// A line on row 200 with the pressure rising from 0 to 1 over x = 100 to 700 and width 6:
// w(p) = 2 + 10 p^0.7 (lo = round(6 / 4) = 2, hi = 12), unrounded, p = (x - 100) / 600. Worked
// out by hand: at x = 300 (p = 1/3) 6.63, at x = 400 (p = 1/2) 8.16, at x = 650 (p = 11/12)
// 11.41. The ink's
// thickness in a column (its coverage summed down the column) is its width there, and from one
// column to the next it changes by less than 0.1 pixel (the plain pen's rounded widths step
// by whole pixels).
void InkTest::widthsFollowPressureWithoutSteps() {
    QCOMPARE(inkWidth(6, 0.5), 2 + 10 * std::pow(0.5, 0.7));
    QCOMPARE(inkWidth(6, -1), 6.0);
    const Recorded r = load(inkData("strokes/pressure-ramp.txt"));
    const std::vector<InkNode> nodes = fitInk(r.points, r.width, 1);
    QVERIFY(std::abs(nodes.front().width - 2) < 0.05);
    QVERIFY(std::abs(nodes.back().width - 12) < 0.05);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        QVERIFY(nodes[i].width >= nodes[i - 1].width - 1e-9);
        QVERIFY(nodes[i].width - nodes[i - 1].width <= 0.3);
    }

    QImage img = filled(800, 300, 0xFFFFFF);
    std::vector<QRect> changed;
    InkPainter::paint(img, pen(r.width), r.points, changed);
    auto thickness = [&img](int x) {
        double sum = 0;
        for (int y = 180; y <= 220; ++y)
            sum += (255 - blueOfPixel(img, x, y)) / 255.0;
        return sum;
    };
    QVERIFY2(std::abs(thickness(300) - 6.63) <= 0.1, qPrintable(QString::number(thickness(300))));
    QVERIFY2(std::abs(thickness(400) - 8.16) <= 0.1, qPrintable(QString::number(thickness(400))));
    QVERIFY2(std::abs(thickness(650) - 11.41) <= 0.1, qPrintable(QString::number(thickness(650))));
    for (int x = 120; x < 680; ++x)
        QVERIFY2(std::abs(thickness(x + 1) - thickness(x)) < 0.1,
                 qPrintable(QStringLiteral("x = %1: %2 then %3")
                                .arg(x)
                                .arg(thickness(x))
                                .arg(thickness(x + 1))));
}

// A black horizontal stroke of width 4 on row 20 covers rows 19 to 21 fully and rows 18 and
// 22 by half: (255 * 127 + 0 * 128 + 127) / 255 = 127, 0x7F. A diagonal stroke of width 6 is
// black along its centre, white further than 4 pixels from it, and in every column its two
// edges hold grey pixels between.
void InkTest::edgesAreSoftAndTheWidthExact() {
    QImage flat = filled(100, 40, 0xFFFFFF);
    std::vector<QRect> changed;
    InkPainter::paint(flat, pen(4), through({{10, 20}, {90, 20}}), changed);
    for (int x = 20; x <= 80; ++x) {
        QCOMPARE(rgb(flat, x, 17), 0xFFFFFFu);
        QCOMPARE(rgb(flat, x, 18), 0x7F7F7Fu);
        QCOMPARE(rgb(flat, x, 19), 0x000000u);
        QCOMPARE(rgb(flat, x, 20), 0x000000u);
        QCOMPARE(rgb(flat, x, 21), 0x000000u);
        QCOMPARE(rgb(flat, x, 22), 0x7F7F7Fu);
        QCOMPARE(rgb(flat, x, 23), 0xFFFFFFu);
    }

    QImage img = filled(200, 150, 0xFFFFFF);
    InkPainter::paint(img, pen(6), through({{20, 20}, {180, 120}}), changed);
    const double length = std::hypot(160.0, 100.0);
    for (int x = 40; x <= 160; ++x) {
        int soft = 0;
        for (int y = 0; y < 150; ++y) {
            // Distance from the line through (20, 20) and (180, 120).
            const double d = std::abs((x - 20) * 100.0 - (y - 20) * 160.0) / length;
            const std::uint32_t v = rgb(img, x, y);
            if (d <= 2) QCOMPARE(v, 0x000000u);
            if (d >= 4) QCOMPARE(v, 0xFFFFFFu);
            if (v != 0 && v != 0xFFFFFFu) {
                QCOMPARE(v & 0xFF, (v >> 8) & 0xFF); // grey: black mixed with white
                ++soft;
            }
        }
        QVERIFY2(soft >= 2,
                 qPrintable(QStringLiteral("column %1: %2 soft pixels").arg(x).arg(soft)));
    }
}

// The highlighter (yellow, width 16) on white with its mask rule: white turns yellow, black text
// under it stays black, and where the stroke crosses itself no pixel is darker than either pass
// alone makes it at the same distance from its centre line (while drawn, within 8 of 255: the
// passes still bend a little near their turns); mixed twice, such a pixel would be darker by a
// half or more. On the black page (merge) black
// turns yellow and white chalk stays white.
void InkTest::highlighterKeepsItsRuleAndNeverDarkensItself() {
    constexpr std::uint32_t yellow = 0xFFFF00;
    QImage img = filled(220, 150, 0xFFFFFF);
    for (int x = 30; x <= 50; ++x) // a line of "text"
        img.setPixel(x, 60, 0xFF000000u);
    // Right along row 60, round, and down through column 100: it crosses itself at (100, 60).
    const std::vector<StrokePoint> stroke =
        through({{20, 60}, {180, 60}, {180, 15}, {100, 15}, {100, 130}});
    const InkStyle highlighter{16, colorFromRgbHex(yellow), InkMix::Mask, 1};
    // slack: while drawn, the passes are not yet quite straight near their turns.
    auto crossingIsNotDarker = [](const QImage& drawn, std::uint32_t slack) {
        for (int y = 40; y <= 80; ++y)
            for (int x = 80; x <= 120; ++x) {
                QCOMPARE(rgb(drawn, x, y) >> 8, 0xFFFFu); // red and green stay
                // One pass alone: the horizontal at x = 70, the vertical at y = 110.
                const std::uint32_t alone =
                    std::min(blueOfPixel(drawn, 70, y), blueOfPixel(drawn, x, 110));
                QVERIFY2(blueOfPixel(drawn, x, y) + slack >= alone,
                         qPrintable(QStringLiteral("(%1, %2): blue %3, a pass alone %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(blueOfPixel(drawn, x, y))
                                        .arg(alone)));
            }
    };
    // As drawn point by point, before the release.
    QImage live = img.copy();
    InkPainter painter(live, highlighter);
    std::vector<QRect> changed;
    for (const StrokePoint& p : stroke)
        painter.add(p, changed);
    crossingIsNotDarker(live, 8);
    if (QTest::currentTestFailed()) return;

    InkPainter::paint(img, highlighter, stroke, changed);
    QCOMPARE(rgb(img, 100, 60), yellow);
    QCOMPARE(rgb(img, 70, 60), yellow);
    for (int x = 30; x <= 50; ++x)
        QCOMPARE(rgb(img, x, 60), 0x000000u);
    crossingIsNotDarker(img, 0);
    if (QTest::currentTestFailed()) return;
    // The edge is soft: between the yellow inside and the white outside, pixels in between.
    int soft = 0;
    for (int y = 40; y <= 60; ++y)
        if (blueOfPixel(img, 70, y) > 0 && blueOfPixel(img, 70, y) < 255) ++soft;
    QVERIFY(soft >= 1);

    QImage black = filled(120, 60, 0x000000);
    for (int x = 30; x <= 50; ++x)
        black.setPixel(x, 30, 0xFFFFFFFFu);
    InkPainter::paint(black, {16, colorFromRgbHex(yellow), InkMix::Merge, 1},
                      through({{10, 30}, {110, 30}}), changed);
    QCOMPARE(rgb(black, 70, 30), yellow);
    for (int x = 30; x <= 50; ++x)
        QCOMPARE(rgb(black, x, 30), 0xFFFFFFu);
}

// A tap is a dot of the pen's width: width 6 at (20, 20) covers every pixel within 2 of it and
// none 4 away; pressed harder in place it grows to the widest width it had (pressure 0 then 1
// with width 6: 12, so 5 away is covered). A stroke running off the picture is drawn where it
// lies on it, and its areas lie within the picture; a picture of no size takes nothing.
void InkTest::dotsAndStrokesAtThePicturesEdge() {
    QImage img = filled(40, 40, 0xFFFFFF);
    std::vector<QRect> changed;
    InkPainter::paint(img, pen(6), {{QPoint(20, 20), -1, 1000, 0}}, changed);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double d = std::hypot(x - 20, y - 20);
            if (d <= 2) QCOMPARE(rgb(img, x, y), 0x000000u);
            if (d >= 4) QCOMPARE(rgb(img, x, y), 0xFFFFFFu);
        }
    img = filled(40, 40, 0xFFFFFF);
    InkPainter::paint(
        img, pen(6),
        {{QPoint(20, 20), 0, 1000, 0}, {QPoint(20, 20), 1, 1008, 0}, {QPoint(20, 20), 1, 1016, 0}},
        changed);
    QCOMPARE(rgb(img, 25, 20), 0x000000u);
    QCOMPARE(rgb(img, 27, 20), 0xFFFFFFu);

    img = filled(40, 40, 0xFFFFFF);
    changed.clear();
    InkPainter painter(img, pen(4));
    for (const StrokePoint& p : through({{-50, -50}, {90, 90}}))
        painter.add(p, changed);
    painter.finish(changed);
    QVERIFY(!changed.empty());
    for (const QRect& r : changed)
        QVERIFY(img.rect().contains(r));
    for (int k = 0; k < 40; ++k)
        QCOMPARE(rgb(img, k, k), 0x000000u);

    QImage none;
    InkPainter::paint(none, pen(4), through({{0, 0}, {10, 10}}), changed);
    QVERIFY(none.isNull());
}

// ---- Drawn as it comes, then at the release

// While the stroke is drawn, the picture shows exactly its mask as it is now (the pieces drawn
// for good and the latest tail, nothing left of tails before): black on white, each pixel
// 255 - c for its coverage c ((255 * (255 - c) + 127) / 255).
void InkTest::whileDrawnThePictureIsTheStrokeSoFar() {
    const Recorded r = load(inkData("strokes/handwriting-loops.txt"));
    QImage img = filled(800, 500, 0xFFFFFF);
    InkPainter painter(img, pen(r.width));
    std::vector<QRect> areas;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        painter.add(r.points[i], areas);
        if (i % 10 != 9) continue;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (blueOfPixel(img, x, y) != 255 - painter.coverage(x, y))
                    QFAIL(qPrintable(QStringLiteral("after point %1, (%2, %3): %4 for coverage %5")
                                         .arg(i)
                                         .arg(x)
                                         .arg(y)
                                         .arg(blueOfPixel(img, x, y))
                                         .arg(painter.coverage(x, y))));
    }
}

void InkTest::drawnAsItComesEndsAsTheReplayDrawsIt_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mix"); // InkMix
    QTest::newRow("a circle, the pen") << "strokes/circle.txt" << int(InkMix::Colour);
    QTest::newRow("handwriting, the pen") << "strokes/handwriting-loops.txt" << int(InkMix::Colour);
    QTest::newRow("a quick V, the highlighter") << "strokes/vee-fast.txt" << int(InkMix::Mask);
    QTest::newRow("a zigzag over the live screen") << "strokes/zigzag.txt" << int(InkMix::Live);
}

// Point by point every pixel that changes lies in the areas the painter gives; at the release
// the same holds, and the picture is then byte for byte what the replay draws from the points
// alone; a stroke taken back leaves the picture as it was.
void InkTest::drawnAsItComesEndsAsTheReplayDrawsIt() {
    QFETCH(QString, file);
    QFETCH(int, mix);
    const Recorded r = load(inkData(file));
    const InkStyle style{r.width, 0x3080E0, InkMix(mix), 1};
    QImage start = gradient(800, 500);
    if (InkMix(mix) == InkMix::Live) start.fill(liveKey);

    auto changedOutside = [](const QImage& before, const QImage& after,
                             const std::vector<QRect>& areas) {
        for (int y = 0; y < before.height(); ++y) {
            const auto* a = reinterpret_cast<const Pixel*>(before.constScanLine(y));
            const auto* b = reinterpret_cast<const Pixel*>(after.constScanLine(y));
            for (int x = 0; x < before.width(); ++x)
                if (a[x] != b[x] &&
                    std::none_of(areas.begin(), areas.end(),
                                 [x, y](const QRect& q) { return q.contains(x, y); }))
                    return QPoint(x, y);
        }
        return QPoint(-1, -1);
    };

    QImage live = start.copy();
    InkPainter painter(live, style);
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const QImage before = live.copy();
        std::vector<QRect> areas;
        painter.add(r.points[i], areas);
        if (i % 5 == 0 || i + 1 == r.points.size()) // every fifth point: the test's own time
            QCOMPARE(changedOutside(before, live, areas), QPoint(-1, -1));
    }
    const QImage beforeRelease = live.copy();
    std::vector<QRect> areas;
    painter.finish(areas);
    QCOMPARE(changedOutside(beforeRelease, live, areas), QPoint(-1, -1));

    QImage replay = start.copy();
    std::vector<QRect> unused;
    InkPainter::paint(replay, style, r.points, unused);
    const PixelDifference d = comparePixels(live, replay, 5);
    QVERIFY2(d.count == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(d.count)));
    QVERIFY(comparePixels(replay, start, 1).count > 0);

    QImage taken = start.copy();
    InkPainter back(taken, style);
    for (const StrokePoint& p : r.points)
        back.add(p, areas);
    back.cancel(areas);
    QCOMPARE(comparePixels(taken, start, 5).count, 0);
}

// ---- Live mode

// A red pen stroke over the live key: inside, exactly the colour the plain pen paints there;
// its edge soft pixels that the window shows at an opacity between none and full, in red
// (premultiplied: no channel above the opacity); further out the key. The highlighter inside
// is its translucent tagged colour, shown at 0x66; its edge less opaque.
void InkTest::liveModeShowsSoftEdgesAsAlpha() {
    const TColor red = liveOpaque(colorFromRgbHex(0xFF0000));
    QImage layer(200, 100, QImage::Format_RGB32);
    layer.fill(liveKey);
    std::vector<QRect> changed;
    InkPainter::paint(layer, {6, red, InkMix::Live, 1}, through({{20, 30}, {180, 70}}), changed);
    QImage shown;
    keyOutLive(layer, layer.rect(), shown);
    int soft = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const Pixel p = layer.pixel(x, y);
            const Pixel s = reinterpret_cast<const Pixel*>(shown.constScanLine(y))[x];
            const double d = std::abs((x - 20) * 40.0 - (y - 30) * 160.0) / std::hypot(160.0, 40.0);
            if (x < 25 || x > 175) continue; // the round ends aside
            if (d <= 2) QCOMPARE(p, pixelFromColor(red));
            if (d >= 4) QCOMPARE(p, liveKey);
            if (isLiveSoft(p)) {
                ++soft;
                const Pixel alpha = s >> 24;
                QVERIFY(alpha > 0 && alpha < 255);
                QVERIFY(((s >> 16) & 0xFF) <= alpha);
                QVERIFY(((s >> 16) & 0xFF) + 9 >= alpha); // red: nearly all of the opacity
                QVERIFY((s & 0xFFFF) == 0);               // no green, no blue
            }
        }
    QVERIFY2(soft >= 300, qPrintable(QString::number(soft)));

    const TColor yellow = liveTranslucent(colorFromRgbHex(0xFFFF00));
    QImage marked(200, 100, QImage::Format_RGB32);
    marked.fill(liveKey);
    InkPainter::paint(marked, {16, yellow, InkMix::LiveHighlight, 1},
                      through({{20, 50}, {180, 50}}), changed);
    keyOutLive(marked, marked.rect(), shown);
    auto at = [&shown](int x, int y) {
        return reinterpret_cast<const Pixel*>(shown.constScanLine(y))[x];
    };
    QCOMPARE(marked.pixel(100, 50), pixelFromColor(yellow));
    QCOMPARE(at(100, 50) >> 24, Pixel{0x66});
    QVERIFY((at(100, 42) >> 24) > 0 && (at(100, 42) >> 24) < 0x66); // the edge, 8 from the middle
    QCOMPARE(at(100, 30), Pixel{0});
}

// What every other tool leaves in the layer shows as before: the key as nothing, every colour
// the palette and the font dialog offer (as the plain tools paint it there) opaque, and the
// highlighter's tagged colours translucent, e.g. yellow FFFF00, painted FDFD01, shown as
// 0x66 FD*0x66/255 = 0x65 twice and 1*0x66/255 = 0. A soft pixel holds its opacity to a 63rd
// and its colour to a sixteenth of each channel.
void InkTest::liveModeShowsEveryOtherPixelAsBefore() {
    QCOMPARE(liveShownPixel(liveKey), Pixel{0});
    std::vector<std::uint32_t> offered;
    for (int row = 1; row <= palette::rows; ++row)
        for (int column = 1; column <= palette::columns; ++column)
            offered.push_back(palette::cellRgb(row, column));
    for (std::uint32_t c :
         {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0x808080u,
          0xC0C0C0u, 0xFF0000u, 0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu})
        offered.push_back(c);
    for (std::uint32_t rrggbb : offered) {
        const Pixel painted = pixelFromColor(liveOpaque(colorFromRgbHex(rrggbb)));
        QVERIFY2(liveShownPixel(painted) == painted, qPrintable(QString::number(rrggbb, 16)));
        QVERIFY(!isLiveSoft(pixelFromColor(liveTranslucent(colorFromRgbHex(rrggbb)))));
    }
    QCOMPARE(liveShownPixel(pixelFromColor(liveTranslucent(colorFromRgbHex(0xFFFF00)))),
             Pixel{0x66656500});

    for (Pixel alpha : {20u, 100u, 200u, 250u})
        for (std::uint32_t rrggbb : {0xFF0000u, 0x3080E0u, 0x000000u}) {
            auto pre = [alpha](std::uint32_t v) { return (v * alpha + 127) / 255; };
            const Pixel premultiplied = alpha << 24 | pre(rrggbb >> 16) << 16 |
                                        pre((rrggbb >> 8) & 0xFF) << 8 | pre(rrggbb & 0xFF);
            const Pixel layer = liveLayerPixel(premultiplied);
            QVERIFY(isLiveSoft(layer));
            const Pixel back = liveShownPixel(layer);
            for (int shift : {24, 16, 8, 0}) {
                const int a = static_cast<int>((premultiplied >> shift) & 0xFF);
                const int b = static_cast<int>((back >> shift) & 0xFF);
                QVERIFY2(std::abs(a - b) <= (shift == 24 ? 2 : 9),
                         qPrintable(QStringLiteral("%1 came back as %2")
                                        .arg(premultiplied, 8, 16)
                                        .arg(back, 8, 16)));
            }
        }
    QCOMPARE(liveLayerPixel(0), liveKey);
    QCOMPARE(liveLayerPixel(0xFF102030u), Pixel{0xFF102030u});
}

// ---- Other forms

// The outline filled (nonzero) covers what the picture's mask covers. Filled here by QPainter
// without antialiasing at four times the size, and each pixel's 16 samples counted: wherever
// the mask is three quarters full, the outline covers more than half of the pixel, and the
// other way round; on average they differ by little. (QPainter's own antialiasing adds up
// overlapping pieces' coverage at the edge, a third of a pixel too heavy there; a viewer that
// samples, as pdftoppm does, covers the union.)
void InkTest::outlineCoversWhatThePictureShows() {
    for (const char* file : {"strokes/circle.txt", "strokes/handwriting-loops.txt",
                             "strokes/pressure-ramp.txt", "strokes/vee-fast.txt"}) {
        const Recorded r = load(inkData(QString::fromLatin1(file)));
        const std::vector<InkNode> nodes = fitInk(r.points, r.width, 1);
        QImage picture = filled(800, 500, 0x000000);
        std::vector<QRect> changed;
        InkPainter::paintNodes(picture, pen(1, clWhite), nodes, changed);
        QImage fine(3200, 2000, QImage::Format_Grayscale8);
        fine.fill(0);
        {
            QPainter p(&fine);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // Pixel (x, y) is the point (x, y): its square, from x - 0.5 to x + 0.5, becomes
            // the fine pixels 4x to 4x + 3.
            p.scale(4, 4);
            p.translate(0.5, 0.5);
            p.drawPath(inkOutline(nodes));
        }
        double difference = 0;
        int inked = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 800; ++x) {
                int samples = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        samples += fine.constScanLine(4 * y + j)[4 * x + i] > 127;
                const int m = static_cast<int>(picture.pixel(x, y) & 0xFF);
                const int v = samples * 255 / 16;
                if (m == 0 && v == 0) continue;
                ++inked;
                difference += std::abs(m - v);
                const QString where = QStringLiteral("%1 (%2, %3): mask %4, outline %5")
                                          .arg(QString::fromLatin1(file))
                                          .arg(x)
                                          .arg(y)
                                          .arg(m)
                                          .arg(v);
                if (m >= 192) QVERIFY2(v >= 128, qPrintable(where));
                if (v >= 192) QVERIFY2(m >= 128, qPrintable(where));
            }
        QVERIFY(inked > 500);
        QVERIFY2(difference / inked < 12, qPrintable(QString::number(difference / inked)));
    }
}

// A stroke of width 6 from (10, 10) to (50, 10) alone over transparent: full inside, nothing a
// pixel beyond its edge, soft between; it lies where origin says.
void InkTest::premultipliedFormOverTransparent() {
    const std::vector<InkNode> nodes = inkThrough({{10, 10}, {50, 10}}, 6, 1);
    QPoint origin;
    const QImage alone = inkPremultiplied(nodes, colorFromRgbHex(0x3080E0), 255, origin);
    QCOMPARE(alone.format(), QImage::Format_ARGB32_Premultiplied);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const Pixel*>(alone.constScanLine(y - origin.y()))[x - origin.x()];
    };
    QVERIFY(QRect(origin, alone.size()).contains(QRect(7, 7, 47, 7)));
    QCOMPARE(at(30, 10), Pixel{0xFF3080E0});
    QCOMPARE(at(30, 12), Pixel{0xFF3080E0});
    QCOMPARE(at(30, 14), Pixel{0});
    QCOMPARE(at(30, 6), Pixel{0});
    // The round end: (54, 10) lies a pixel beyond it, (53, 10) on its edge, half covered.
    QCOMPARE(alone.width(), 54 - 6 + 1); // from 4 before the first node to 4 after the last
    QCOMPARE(at(54, 10) >> 24, Pixel{0});
    QCOMPARE(at(53, 10) >> 24, Pixel{128});
    const QImage half = inkPremultiplied(nodes, colorFromRgbHex(0x3080E0), 0x66, origin);
    // Each channel (v * 0x66 + 127) / 255: 0x30 -> 19 (0x13), 0x80 -> 51 (0x33), 0xE0 -> 90 (0x5A).
    QCOMPARE(reinterpret_cast<const Pixel*>(half.constScanLine(10 - origin.y()))[30 - origin.x()],
             Pixel{0x6613335A});
}

// ---- Shapes

void InkTest::shapesFromRoughDrawings_data() {
    QTest::addColumn<QString>("file");
    for (const QString& name : QDir(inkData("shapes")).entryList({"*.txt"}, QDir::Files))
        QTest::newRow(qPrintable(name)) << "shapes/" + name;
}

// Each rough drawing becomes the shape its file names, its parameters within 6 % of the
// drawing's size of those meant (an angle within 5 degrees); the refusals become nothing.
void InkTest::shapesFromRoughDrawings() {
    QFETCH(QString, file);
    const Recorded r = load(inkData(file));
    QVERIFY(!r.expect.isEmpty());
    const bool lineOnly = r.expect.contains("lineonly");
    const std::optional<RecognizedShape> s =
        recognizeShape(r.points, lineOnly ? ShapeChoice::LineOnly : ShapeChoice::All, 1);
    const QString kind = r.expect[0];
    if (kind == "none") {
        QVERIFY2(
            !s,
            qPrintable(
                QStringLiteral("recognised as kind %1").arg(int(s ? s->kind : ShapeKind::Line))));
        return;
    }
    QVERIFY2(s, "not recognised");
    std::vector<double> v;
    for (qsizetype i = 1; i < r.expect.size(); ++i) {
        bool number = false;
        const double x = r.expect[i].toDouble(&number);
        if (number) v.push_back(x);
    }
    double l = INFINITY, t = INFINITY, ri = -INFINITY, b = -INFINITY;
    for (const StrokePoint& p : r.points) {
        l = std::min(l, double(p.at.x()));
        ri = std::max(ri, double(p.at.x()));
        t = std::min(t, double(p.at.y()));
        b = std::max(b, double(p.at.y()));
    }
    const double near = 0.06 * std::max(ri - l, b - t);
    auto closeTo = [near](QPointF p, double x, double y) {
        return std::hypot(p.x() - x, p.y() - y) <= near;
    };
    auto says = [](QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); };
    if (kind == "line" || kind == "arrow") {
        QCOMPARE(s->kind, kind == "line" ? ShapeKind::Line : ShapeKind::Arrow);
        QCOMPARE(s->points.size(), std::size_t{2});
        QVERIFY2(closeTo(s->points[0], v[0], v[1]), qPrintable(says(s->points[0])));
        QVERIFY2(closeTo(s->points[1], v[2], v[3]), qPrintable(says(s->points[1])));
        if (kind == "arrow") QCOMPARE(s->headAtEnd, r.expect[5] == "end");
    } else if (kind == "triangle") {
        QCOMPARE(s->kind, ShapeKind::Triangle);
        QCOMPARE(s->points.size(), std::size_t{3});
        for (std::size_t i = 0; i < 3; ++i)
            QVERIFY2(closeTo(s->points[i], v[2 * i], v[2 * i + 1]), qPrintable(says(s->points[i])));
    } else {
        QCOMPARE(s->kind, kind == "rectangle" ? ShapeKind::Rectangle : ShapeKind::Ellipse);
        QVERIFY2(closeTo(s->centre, v[0], v[1]), qPrintable(says(s->centre)));
        QVERIFY2(std::abs(s->radii.width() - v[2]) <= near,
                 qPrintable(QString::number(s->radii.width())));
        QVERIFY2(std::abs(s->radii.height() - v[3]) <= near,
                 qPrintable(QString::number(s->radii.height())));
        QVERIFY2(std::abs(s->angleDegrees - v[4]) <= 5,
                 qPrintable(QString::number(s->angleDegrees)));
        if (kind == "rectangle") {
            QCOMPARE(s->points.size(), std::size_t{4});
            // Its corners: the centre plus and minus the half sides, turned by the angle.
            const double a = v[4] * std::numbers::pi / 180;
            for (const QPointF& c : s->points) {
                const QPointF d = c - QPointF(v[0], v[1]);
                const double along = d.x() * std::cos(a) + d.y() * std::sin(a);
                const double across = -d.x() * std::sin(a) + d.y() * std::cos(a);
                QVERIFY2(std::abs(std::abs(along) - v[2]) <= near &&
                             std::abs(std::abs(across) - v[3]) <= near,
                         qPrintable(says(c)));
            }
        }
    }
}

// A clean shape's centre lines: an arrow from (0, 0) to (100, 0) with barbs 20 back has its
// head from (80, 10) through the tip to (80, -10) (20 back along the shaft, 10 to each side),
// one from (0, 0) down to (0, 100) from (-10, 80) to (10, 80), as the arrow tool's; a
// rectangle goes round its corners to the first again, and drawn as ink its centre line passes
// through each corner; an ellipse's points lie on it and close it.
void InkTest::shapesAsLinesOfInk() {
    RecognizedShape arrow;
    arrow.kind = ShapeKind::Arrow;
    arrow.points = {{0, 0}, {100, 0}};
    const auto a = shapeLines(arrow, 20);
    QCOMPARE(a.size(), std::size_t{2});
    QCOMPARE(a[0], (std::vector<QPointF>{{0, 0}, {100, 0}}));
    QCOMPARE(a[1], (std::vector<QPointF>{{80, 10}, {100, 0}, {80, -10}}));
    arrow.points = {{0, 0}, {0, 100}}; // downwards: FigureTool::arrowBarbs(0, 0, 0, 100, 20)
    QCOMPARE(shapeLines(arrow, 20)[1], (std::vector<QPointF>{{-10, 80}, {0, 100}, {10, 80}}));

    RecognizedShape box;
    box.kind = ShapeKind::Rectangle;
    box.points = {{20, 20}, {80, 20}, {80, 60}, {20, 60}};
    const auto r = shapeLines(box, 20);
    QCOMPARE(r.size(), std::size_t{1});
    QCOMPARE(r[0], (std::vector<QPointF>{{20, 20}, {80, 20}, {80, 60}, {20, 60}, {20, 20}}));
    const std::vector<InkNode> nodes = inkThrough(r[0], 4, 1);
    for (const QPointF& corner : box.points) {
        double nearest = INFINITY;
        for (const InkNode& n : nodes)
            nearest = std::min(nearest, std::hypot(n.at.x() - corner.x(), n.at.y() - corner.y()));
        QCOMPARE(nearest, 0.0);
    }
    for (const InkNode& n : nodes) // and never leaves the rectangle's sides
        QVERIFY(distanceToPolyline(n.at, r[0]) < 1e-9);

    RecognizedShape oval;
    oval.kind = ShapeKind::Ellipse;
    oval.centre = {200, 150};
    oval.radii = {100, 40};
    oval.angleDegrees = 30;
    const auto e = shapeLines(oval, 20);
    QCOMPARE(e.size(), std::size_t{1});
    QVERIFY(e[0].size() >= 73);
    QCOMPARE(e[0].front(), e[0].back());
    const double c = std::cos(std::numbers::pi / 6), sn = std::sin(std::numbers::pi / 6);
    for (const QPointF& p : e[0]) {
        const double dx = p.x() - 200, dy = p.y() - 150;
        const double along = dx * c + dy * sn, across = -dx * sn + dy * c;
        QVERIFY(std::abs(along * along / 1e4 + across * across / 1600 - 1) < 1e-9);
    }
}

// Still within 4 pixels for half a second after going somewhere: the rough shapes' files end so.
// The same stroke lifted at once (without its still points) was not held; a press held still
// without moving is not either.
void InkTest::holdingStillIsTheSign() {
    const Recorded r = load(inkData("shapes/rectangle.txt"));
    const std::int64_t end = r.points.back().timeMs;
    QVERIFY(heldStill(r.points, end, 1));
    const std::int64_t since = stillSince(r.points, hold::radius);
    QVERIFY(end - since >= 500);
    QVERIFY(!heldStill(r.points, since + 499, 1));
    QVERIFY(heldStill(r.points, since + 500, 1));

    std::vector<StrokePoint> lifted = r.points;
    while (lifted.size() > 1 &&
           std::hypot(lifted[lifted.size() - 2].at.x() - r.points.back().at.x(),
                      lifted[lifted.size() - 2].at.y() - r.points.back().at.y()) <= 4)
        lifted.pop_back();
    lifted.pop_back();
    QVERIFY(!heldStill(lifted, lifted.back().timeMs + 10, 1));

    std::vector<StrokePoint> dot;
    for (int k = 0; k < 100; ++k)
        dot.push_back({QPoint(100 + k % 2, 100), 0.5f, 1000 + 8 * k, 0});
    QVERIFY(!heldStill(dot, 2000, 1));
}

QTEST_MAIN(InkTest)
#include "tst_ink.moc"
