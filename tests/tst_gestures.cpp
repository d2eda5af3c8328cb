// What fingers on the picture mean, without a widget: one finger draws, two pinch (a zoom step
// each time their distance grows past four thirds or shrinks below three quarters of what it
// was at the last step) and drag, a palm erases, a second finger or a palm takes a stroke back,
// and new touches wait after a palm. The target writes down what it is told; every expected
// line is worked out by hand from those rules.

#include "Gestures.h"

#include <QStringList>
#include <QTest>

namespace {
QString pointText(QPointF p) {
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

class Recorder : public Gestures::Target {
public:
    QStringList said;
    void fingerDown(QPointF at) override { said << "down " + pointText(at); }
    void fingerMove(QPointF at) override { said << "move " + pointText(at); }
    void fingerUp(QPointF at) override { said << "up " + pointText(at); }
    void strokeCancelled() override { said << QStringLiteral("cancel"); }
    void palmDown(QPointF at, qreal across) override {
        said << QStringLiteral("palm %1 %2").arg(pointText(at)).arg(across);
    }
    void palmMove(QPointF at, qreal across) override {
        said << QStringLiteral("palm move %1 %2").arg(pointText(at)).arg(across);
    }
    void palmUp() override { said << QStringLiteral("palm up"); }
    void pinchZoom(QPointF centre, int steps) override {
        said << QStringLiteral("zoom %1 at %2").arg(steps).arg(pointText(centre));
    }
    void pinchPan(QPointF by) override {
        if (!by.isNull()) said << "pan " + pointText(by);
    }
};

constexpr qreal fingertip = 12;

TouchContact finger(qreal x, qreal y) {
    return {QPointF(x, y), fingertip};
}

// Two fingers on a horizontal line through y = 500, centred on x = 500, this far apart.
std::vector<TouchContact> twoApart(qreal distance) {
    return {finger(500 - distance / 2, 500), finger(500 + distance / 2, 500)};
}
} // namespace

class GesturesTest : public QObject {
    Q_OBJECT
private slots:
    void oneFingerDraws();
    void pinchStepsAtAThirdMoreOrAQuarterLess_data();
    void pinchStepsAtAThirdMoreOrAQuarterLess();
    void pinchStepsFromTheLastStep();
    void pinchDragsByItsCentre();
    void palmBySize_data();
    void palmBySize();
    void touchesWaitAfterAPalm_data();
    void touchesWaitAfterAPalm();
    void secondFingerTakesTheStrokeBack();
    void palmTakesTheStrokeBack();
    void cancelledTouchLiftsWhereTheFingerWas();
};

void GesturesTest::oneFingerDraws() {
    Recorder r;
    Gestures g(r);
    g.begin({finger(10, 20)}, 5000);
    QCOMPARE(g.state(), Gestures::State::Drawing);
    g.update({finger(15, 22)});
    g.update({finger(30, 40)});
    g.end({finger(31, 41)}, 5100);
    QCOMPARE(r.said, QStringList({"down 10,20", "move 15,22", "move 30,40", "up 31,41"}));
    QCOMPARE(g.state(), Gestures::State::None);
}

// From 90 apart: past 120 (90 * 4/3) one level in, below 67.5 (90 * 3/4) one level out; at
// exactly those distances, nothing.
void GesturesTest::pinchStepsAtAThirdMoreOrAQuarterLess_data() {
    QTest::addColumn<qreal>("distance");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("121: in") << 121.0 << QStringList({"zoom 1 at 500,500"});
    QTest::newRow("120: nothing") << 120.0 << QStringList();
    QTest::newRow("100: nothing") << 100.0 << QStringList();
    QTest::newRow("68: nothing") << 68.0 << QStringList();
    QTest::newRow("67.5: nothing") << 67.5 << QStringList();
    QTest::newRow("67: out") << 67.0 << QStringList({"zoom -1 at 500,500"});
}

void GesturesTest::pinchStepsAtAThirdMoreOrAQuarterLess() {
    QFETCH(qreal, distance);
    QFETCH(QStringList, said);
    Recorder r;
    Gestures g(r);
    g.begin(twoApart(90), 5000); // both at once: a pinch from the start, never ink
    QCOMPARE(g.state(), Gestures::State::Pinching);
    g.update(twoApart(distance));
    QCOMPARE(r.said, said);
}

// Each step measures the next from its own distance: 90, 121 (in), 161 (not past 121 * 4/3 =
// 161.33), 162 (in), 121 (not below 162 * 3/4 = 121.5: out).
void GesturesTest::pinchStepsFromTheLastStep() {
    Recorder r;
    Gestures g(r);
    g.begin(twoApart(90), 5000);
    for (qreal d : {121.0, 161.0, 162.0, 121.0})
        g.update(twoApart(d));
    QCOMPARE(r.said, QStringList({"zoom 1 at 500,500", "zoom 1 at 500,500", "zoom -1 at 500,500"}));
    g.end(twoApart(121), 5100);
    QCOMPARE(r.said.size(), 3); // no ink, no release
}

// Both fingers moved by (30, -10) at the same distance: the centre moves by that much.
void GesturesTest::pinchDragsByItsCentre() {
    Recorder r;
    Gestures g(r);
    g.begin({finger(400, 500), finger(600, 500)}, 5000);
    g.update({finger(430, 490), finger(630, 490)});
    g.update({finger(430, 490), finger(630, 490)}); // held still: nothing
    QCOMPARE(r.said, QStringList({"pan 30,-10"}));
}

// 90 logical pixels across is a palm; 89.5 a finger.
void GesturesTest::palmBySize_data() {
    QTest::addColumn<qreal>("across");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("89.5: a finger") << 89.5 << QStringList({"down 200,300", "up 200,300"});
    QTest::newRow("90: a palm") << 90.0 << QStringList({"palm 200,300 90", "palm up"});
    QTest::newRow("140: a palm") << 140.0 << QStringList({"palm 200,300 140", "palm up"});
}

void GesturesTest::palmBySize() {
    QFETCH(qreal, across);
    QFETCH(QStringList, said);
    Recorder r;
    Gestures g(r);
    g.begin({{QPointF(200, 300), across}}, 5000);
    g.end({{QPointF(200, 300), across}}, 5050);
    QCOMPARE(r.said, said);
}

// A palm lifted at 6000: a touch at 6399 is ignored whole (its moves and end too), one at 6400
// draws.
void GesturesTest::touchesWaitAfterAPalm_data() {
    QTest::addColumn<long long>("at");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("399 ms after") << 6399LL << QStringList();
    QTest::newRow("400 ms after") << 6400LL
                                  << QStringList({"down 50,60", "move 55,60", "up 55,60"});
}

void GesturesTest::touchesWaitAfterAPalm() {
    QFETCH(long long, at);
    QFETCH(QStringList, said);
    Recorder r;
    Gestures g(r);
    g.begin({{QPointF(500, 500), 120}}, 5000);
    g.end({{QPointF(500, 500), 120}}, 6000);
    r.said.clear();
    g.begin({finger(50, 60)}, at);
    g.update({finger(55, 60)});
    g.end({finger(55, 60)}, at + 50);
    QCOMPARE(r.said, said);
}

// The first finger drew; a second comes: its stroke is taken back and the pinch is measured
// from there (no step at once), then steps as any pinch; no release of the stroke follows.
void GesturesTest::secondFingerTakesTheStrokeBack() {
    Recorder r;
    Gestures g(r);
    g.begin({finger(455, 500)}, 5000);
    g.update({finger(455, 500), finger(545, 500)}); // 90 apart
    QCOMPARE(g.state(), Gestures::State::Pinching);
    g.update(twoApart(121));
    g.end(twoApart(121), 5100);
    QCOMPARE(r.said, QStringList({"down 455,500", "cancel", "zoom 1 at 500,500"}));
}

// The first finger drew; the side of the hand comes down as a second, larger contact: the
// stroke is taken back, and the palm (the largest contact, not the first) erases until it
// lifts.
void GesturesTest::palmTakesTheStrokeBack() {
    Recorder r;
    Gestures g(r);
    g.begin({finger(100, 100)}, 5000);
    g.update({finger(105, 100)});
    g.update({finger(106, 100), {QPointF(300, 400), 110}});
    QCOMPARE(g.state(), Gestures::State::Palm);
    g.update({finger(107, 100), {QPointF(310, 400), 115}});
    g.end({}, 5200);
    QCOMPARE(r.said, QStringList({"down 100,100", "move 105,100", "cancel", "palm 300,400 110",
                                  "palm move 300,400 110", "palm move 310,400 115", "palm up"}));
}

// A touch the system cancels may name no contact: the stroke ends where the finger was last.
void GesturesTest::cancelledTouchLiftsWhereTheFingerWas() {
    Recorder r;
    Gestures g(r);
    g.begin({finger(10, 10)}, 5000);
    g.update({finger(40, 25)});
    g.update({});
    g.end({}, 5100);
    QCOMPARE(r.said, QStringList({"down 10,10", "move 40,25", "up 40,25"}));
}

QTEST_GUILESS_MAIN(GesturesTest)
#include "tst_gestures.moc"
