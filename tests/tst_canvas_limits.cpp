// The canvas on any 32-bit input: scripts that once looped, aborted or overflowed finish with
// the pixels the rules give (or the out-of-range rule: nothing); figures do not depend on
// where the bitmap lies (shifting a figure shifts its pixels); pmNotXor twice restores; and
// the ellipse stepping entered at any row is the stepping walked from its start.

#include "Bitmap.h"
#include "CanvasScript.h"
#include "EllipseSteps.h"
#include "TestPictures.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using testpic::gradient;
using testpic::samePixels;

namespace {

enum class Kind { Line, Rect, Ellipse };

struct Figure {
    Kind kind;
    int x1, y1, x2, y2;
    int pen;
    bool filled;
    TPenMode mode;
};

void draw(TCanvas& c, const Figure& f, int dx = 0, int dy = 0) {
    c.Pen.SetWidth(f.pen);
    c.Pen.SetColor(0x2050C0);
    c.Pen.SetMode(f.mode);
    if (f.filled)
        c.Brush.SetColor(0x30A040);
    else
        c.Brush.SetStyle(TBrushStyle::bsClear);
    const int x1 = f.x1 + dx, y1 = f.y1 + dy, x2 = f.x2 + dx, y2 = f.y2 + dy;
    switch (f.kind) {
    case Kind::Line:
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        break;
    case Kind::Rect:
        c.Rectangle(x1, y1, x2, y2);
        break;
    case Kind::Ellipse:
        c.Ellipse(x1, y1, x2, y2);
        break;
    }
}

QString describe(const Figure& f) {
    const char* kinds[] = {"line", "rect", "ellipse"};
    return QStringLiteral("%1 %2 %3 %4 %5 pen %6%7%8")
        .arg(kinds[static_cast<int>(f.kind)])
        .arg(f.x1)
        .arg(f.y1)
        .arg(f.x2)
        .arg(f.y2)
        .arg(f.pen)
        .arg(f.filled ? " filled" : "")
        .arg(f.mode == TPenMode::pmNotXor ? " notxor" : "");
}

// A value around centre, at a random scale from a few pixels up to `scale`.
int around(QRandomGenerator& rng, int centre, int scale) {
    const int bits = rng.bounded(2, 31);
    const qint64 spread = std::min<qint64>(scale, qint64{1} << bits);
    return static_cast<int>(
        std::clamp<qint64>(centre + rng.bounded(-spread, spread + 1), INT_MIN, INT_MAX));
}

Figure randomFigure(QRandomGenerator& rng, int centreX, int centreY, int scale) {
    Figure f{};
    f.kind = static_cast<Kind>(rng.bounded(3));
    f.x1 = around(rng, centreX, scale);
    f.y1 = around(rng, centreY, scale);
    f.x2 = around(rng, centreX, scale);
    f.y2 = around(rng, centreY, scale);
    const int penBits = rng.bounded(0, 12);
    f.pen = rng.bounded(8) == 0 ? rng.bounded(1 << 27) : rng.bounded(1, 2 + (1 << penBits) / 16);
    f.filled = rng.bounded(2) == 0;
    f.mode = rng.bounded(2) == 0 ? TPenMode::pmCopy : TPenMode::pmNotXor;
    return f;
}

// The ellipse stepping walked from its start, one step at a time, in 128 bits: per row j the
// first and last i, for i <= limit.
std::vector<std::pair<qint64, qint64>> walkedRows(qint64 ew, qint64 eh, qint64 limit) {
    __extension__ typedef __int128 Wide;
    const Wide a = ew - 1, b = eh - 1;
    Wide dx = 4 * b * b * (1 - a), dy = 4 * a * a * (1 + b % 2);
    Wide err = dx + dy + a * a * (b % 2);
    qint64 i = 0;
    std::vector<std::pair<qint64, qint64>> rows{{0, 0}};
    while (i <= limit) {
        rows.back().second = i;
        const Wide e2 = 2 * err;
        const bool xm = e2 >= dx, ym = e2 <= dy;
        if (xm) err += dx += 8 * b * b;
        if (ym) err += dy += 8 * a * a;
        if (!xm && !ym) break;
        if (xm) ++i;
        if (ym && i <= limit) rows.push_back({i, i});
    }
    return rows;
}

} // namespace

class CanvasLimits : public QObject {
    Q_OBJECT
private slots:
    void scriptsFinishWithRulePixels();
    void shiftingAFigureShiftsItsPixels();
    void notXorTwiceRestoresAnyFigure();
    void ellipseStepsEnteredAtAnyRow();
};

// Each script once hung, aborted or overflowed (a pixel colour of "-" means the bitmap as
// the script made it before the figure, i.e. nothing painted). All run in one canvas-script
// process, which must finish cleanly.
void CanvasLimits::scriptsFinishWithRulePixels() {
    struct Case {
        const char* name;
        const char* script;
        int everyPixel; // -1: unchanged (white)
    };
    const Case cases[] = {
        // The ten from the report.
        {"huge_ellipse", "size 64 64\nellipse -800000 -800000 800000 800000", 0xFFFFFF},
        {"huge_ellipse_clear", "size 64 64\nbrush clear\nellipse -800000 -800000 800000 800000",
         -1},
        {"pen_2000000", "size 64 64\npen 000000 2000000\nmoveto 10 10\nlineto 20 20", 0x000000},
        {"ellipse_far_fill", "size 41 40\nellipse -478619 524288 600000 -600000", 0xFFFFFF},
        {"line_at_int_max", "size 64 64\npen 000000 3\nmoveto 2147483647 10\nlineto 2147483600 100",
         -1},
        {"pen_int_max", "size 64 64\npen 000000 2147483647\nmoveto 10 10\nlineto 20 20", -1},
        {"pen_2_30", "size 64 64\npen 000000 1073741824\nmoveto 10 10\nlineto 20 20", -1},
        {"ellipse_pen_huge",
         "size 28 12\npen 00FF00 2147483646\nellipse -91599 2147483634 23 2147483646", -1},
        {"copy_scaled_extreme",
         "size 32 33\nsnapshot\ncopyrect 26 -2147483648 31 15 0 -2147483647 1073741824 1045968696",
         -1},
        {"ellipse_pen_1000_far",
         "size 60 52\nbrush clear\npen 275D49 1000\nellipse 8388609 -1 -466853 36", 0x275D49},
        // The same with colours that show the fill, and the edges of the accepted range.
        {"huge_ellipse_fill",
         "size 64 64\nbrush solid 3366CC\nellipse -800000 -800000 800000 800000", 0x3366CC},
        {"ellipse_far_fill_colour",
         "size 41 40\nbrush solid 3366CC\nellipse -478619 524288 600000 -600000", 0x3366CC},
        {"ellipse_at_limit",
         "size 16 16\nbrush solid 3366CC\nellipse -134217728 -134217728 134217728 134217728",
         0x3366CC},
        {"ellipse_beyond_limit",
         "size 16 16\nbrush solid 3366CC\nellipse -134217729 -134217728 134217728 134217728", -1},
        {"pen_at_limit", "size 16 16\npen 000000 134217728\nmoveto 8 8\nlineto 9 9", 0x000000},
        {"pen_beyond_limit", "size 16 16\npen 000000 134217729\nmoveto 8 8\nlineto 9 9", -1},
        {"ellipse_pen_at_limit",
         "size 16 16\nbrush clear\npen 000000 134217728\nellipse -100000000 0 100000000 9",
         0x000000},
        {"rect_extreme_filled",
         "size 16 16\nbrush solid 3366CC\nrect -2147483648 -2147483648 2147483647 2147483647",
         0x3366CC},
    };
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (const Case& c : cases) {
        QFile f(dir.filePath(QStringLiteral("%1.txt").arg(c.name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(c.script) + "\ndump " + c.name + ".ppm\n");
        files << f.fileName();
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(BUILD_DIR "/canvas-script"), files);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    for (const Case& c : cases) {
        const QImage got =
            CanvasScript::readPpm(dir.filePath(QStringLiteral("%1.ppm").arg(c.name)));
        QVERIFY2(!got.isNull(), c.name);
        const std::uint32_t want = c.everyPixel < 0 ? 0xFFFFFFu : std::uint32_t(c.everyPixel);
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                if (testpic::rgb(got, x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("%1: pixel (%2,%3) is %4, not %5")
                                         .arg(c.name)
                                         .arg(x)
                                         .arg(y)
                                         .arg(testpic::rgb(got, x, y), 6, 16, QLatin1Char('0'))
                                         .arg(want, 6, 16, QLatin1Char('0'))));
    }
}

// A figure drawn on a large bitmap and again, shifted, on a small one: the small bitmap shows
// the same pixels as the part of the large one it stands for. The small bitmap sees only part
// of most figures, so its outline is entered somewhere in the middle.
void CanvasLimits::shiftingAFigureShiftsItsPixels() {
    QRandomGenerator rng(18);
    const QImage white = testpic::filled(1, 1, 0xFFFFFF);
    std::vector<Figure> figures = {
        {Kind::Ellipse, 10, 8, 150, 110, 1, false, TPenMode::pmNotXor},
        {Kind::Ellipse, 10, 8, 150, 110, 9, true, TPenMode::pmCopy},
        {Kind::Ellipse, -300, 20, 400, 95, 6, false, TPenMode::pmCopy},
        {Kind::Ellipse, 30, -500, 131, 700, 2, true, TPenMode::pmNotXor},
        {Kind::Ellipse, 61, 40, 66, 101, 25, false, TPenMode::pmNotXor},
        {Kind::Line, -1000, -700, 1100, 801, 9, false, TPenMode::pmCopy},
        {Kind::Rect, 20, 15, 140, 100, 4, true, TPenMode::pmNotXor},
        // Outlines that pass a small bitmap's corner diagonally, within a wide pen's reach.
        {Kind::Ellipse, -200, -150, 120, 90, 31, false, TPenMode::pmNotXor},
        {Kind::Ellipse, 40, 30, 400, 300, 45, true, TPenMode::pmCopy},
        {Kind::Ellipse, -900, -20, 150, 700, 60, false, TPenMode::pmCopy},
        // Pens wider than the ellipse's radius: the bitmap sees the edge of the hole, drawn by
        // outline points far beyond it.
        {Kind::Ellipse, -600, -500, 700, 600, 1000, false, TPenMode::pmCopy},
        {Kind::Ellipse, -900, -300, 1000, 450, 700, true, TPenMode::pmNotXor},
        {Kind::Ellipse, -2000, -1000, 2100, 1100, 2000, false, TPenMode::pmNotXor},
    };
    for (int n = 0; n < 300; ++n) {
        Figure f = randomFigure(rng, 80, 60, n < 200 ? 400 : 1 << 27);
        f.pen = std::min(f.pen, n < 200 ? 40 : 1 << 27);
        figures.push_back(f);
    }
    for (const Figure& f : figures) {
        TBitmap large(testpic::filled(160, 120, 0xFFFFFF));
        draw(large.Canvas(), f);
        for (int k = 0; k < 8; ++k) {
            const int sx = rng.bounded(-20, 150), sy = rng.bounded(-20, 110);
            TBitmap small(testpic::filled(41, 37, 0xFFFFFF));
            draw(small.Canvas(), f, -sx, -sy);
            for (int y = 0; y < 37; ++y)
                for (int x = 0; x < 41; ++x) {
                    if (x + sx < 0 || y + sy < 0 || x + sx >= 160 || y + sy >= 120) continue;
                    if (testpic::rgb(small.Image(), x, y) !=
                        testpic::rgb(large.Image(), x + sx, y + sy))
                        QFAIL(qPrintable(QStringLiteral("%1, window at (%2,%3): pixel (%4,%5)")
                                             .arg(describe(f))
                                             .arg(sx)
                                             .arg(sy)
                                             .arg(x + sx)
                                             .arg(y + sy)));
                }
        }
    }
}

void CanvasLimits::notXorTwiceRestoresAnyFigure() {
    QRandomGenerator rng(1818);
    const QImage start = gradient(64, 48);
    TBitmap bmp(start);
    for (int n = 0; n < 400; ++n) {
        Figure f = randomFigure(rng, 32, 24, n % 2 ? 1 << 27 : 2000);
        f.mode = TPenMode::pmNotXor;
        draw(bmp.Canvas(), f);
        draw(bmp.Canvas(), f);
        QVERIFY2(samePixels(bmp.Image(), start), qPrintable(describe(f)));
    }
}

void CanvasLimits::ellipseStepsEnteredAtAnyRow() {
    auto check = [](qint64 ew, qint64 eh, qint64 limit, qint64 j0,
                    const std::vector<std::pair<qint64, qint64>>& walked) {
        std::vector<std::pair<qint64, qint64>> got;
        raster::EllipseSteps(ew, eh).rows(j0, INT64_MAX, limit, [&](qint64, qint64 f, qint64 l) {
            got.emplace_back(f, l);
            return true;
        });
        const std::vector<std::pair<qint64, qint64>> want(
            walked.begin() + std::min<qint64>(j0, qint64(walked.size())), walked.end());
        return got == want
                   ? QString()
                   : QStringLiteral("box %1 x %2 entered at row %3").arg(ew).arg(eh).arg(j0);
    };
    for (qint64 ew = 2; ew <= 48; ++ew)
        for (qint64 eh = 2; eh <= 48; ++eh)
            for (qint64 limit : {ew / 2, ew - 1 - ew / 2}) {
                const auto walked = walkedRows(ew, eh, limit);
                for (qint64 j0 = 0; j0 <= qint64(walked.size()); ++j0) {
                    const QString wrong = check(ew, eh, limit, j0, walked);
                    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                }
            }
    QRandomGenerator rng(27);
    for (int n = 0; n < 40; ++n) {
        const qint64 ew = 3 + rng.bounded(n % 2 ? 300 : 400000);
        const qint64 eh = 3 + rng.bounded(n % 2 ? 400000 : 300);
        const auto walked = walkedRows(ew, eh, ew / 2);
        for (int k = 0; k < 30; ++k) {
            const QString wrong =
                check(ew, eh, ew / 2, rng.bounded(qint64(walked.size()) + 1), walked);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
}

QTEST_GUILESS_MAIN(CanvasLimits)
#include "tst_canvas_limits.moc"
