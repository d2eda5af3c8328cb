// The slowest figures found for a 64x64 bitmap (huge ellipses, wide pens, far-off lines):
// the time of one figure, which should stay well under 10 ms, beside a plain 64x64 ellipse
// as the floor. Not all do yet: wide-pen ellipses far larger than the bitmap whose outline or
// pen's edge runs close by it for a long way take tens of milliseconds to seconds.

#include "BenchSupport.h"
#include "Bitmap.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int R = 1 << 26; // half the widest accepted pen

struct Figure {
    const char* name;
    char kind; // 'l' line, 'r' rectangle, 'e' ellipse
    int x1, y1, x2, y2;
    int pen;
    bool filled;
};

const Figure figures[] = {
    {"floor: ellipse 0 0 64 64, pen 1", 'e', 0, 0, 64, 64, 1, true},
    {"reported: ellipse 8388609 -1 -466853 36, pen 1000", 'e', 8388609, -1, -466853, 36, 1000,
     false},
    {"ellipse +-2^27 through the bitmap, pen 1", 'e', -(1 << 27), 0, 1 << 27, 1 << 27, 1, false},
    {"ellipse +-2^27 through the bitmap, pen 4096", 'e', -(1 << 27), 0, 1 << 27, 1 << 27, 4096,
     false},
    {"ellipse +-2^27 through the bitmap, pen 100000", 'e', -(1 << 27), 0, 1 << 27, 1 << 27, 100000,
     false},
    {"circle of radius 2^26 around the bitmap, pen 2^27", 'e', 32 - R, 32 - R, 32 + R, 32 + R,
     1 << 27, false},
    {"circle of radius 2^26 + 40 around the bitmap, pen 2^27", 'e', -8 - R, -8 - R, 72 + R, 72 + R,
     1 << 27, false},
    {"circle of radius 2^25 around the bitmap, pen 2^26", 'e', 32 - R / 2, 32 - R / 2, 32 + R / 2,
     32 + R / 2, 1 << 26, true},
    {"circle of radius 3000 around the bitmap, pen 6000", 'e', 32 - 3000, 32 - 3000, 32 + 3000,
     32 + 3000, 6000, false},
    {"circle of radius 3000 around the bitmap, pen 5950", 'e', 32 - 3000, 32 - 3000, 32 + 3000,
     32 + 3000, 5950, false},
    {"flat ellipse 2^28 x 40 beside the bitmap, pen 2^27", 'e', -(1 << 27), 80, 1 << 27, 120,
     1 << 27, false},
    {"ellipse corner 2^27 off, pen 2^27 just missing", 'e', -(1 << 27), -(1 << 27), -R + 1, -R + 1,
     1 << 27, false},
    {"line 10 10 - 20 20, pen 2^27", 'l', 10, 10, 20, 20, 1 << 27, false},
    {"line across +-2^31, pen 2^27", 'l', INT_MIN, INT_MIN + 5, INT_MAX, INT_MAX, 1 << 27, false},
    {"line far beside, pen 2^27", 'l', INT_MIN, 20 + R + 100, INT_MAX, 20 + R + 100, 1 << 27,
     false},
    {"rectangle +-2^27, pen 2^27", 'r', -(1 << 27), -(1 << 27), 1 << 27, 1 << 27, 1 << 27, true},
    // The slowest known (found by hand after fuzzing): the pen's reach runs along the outline
    // a few dozen pixels short of the bitmap nearly all the way round.
    {"circle of radius 2^25.5 whose pen only just reaches the bitmap", 'e', -48273831, -48273804,
     48273806, 48273832, 96547542, false},
};

void BM_Figure64(benchmark::State& state) {
    const Figure& f = figures[state.range(0)];
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    TBitmap bmp(img);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetWidth(f.pen);
    c.Pen.SetMode(TPenMode::pmNotXor);
    c.Pen.SetColor(0x2050C0);
    if (f.filled)
        c.Brush.SetColor(0x30A040);
    else
        c.Brush.SetStyle(TBrushStyle::bsClear);
    std::vector<QRect> changes;
    for (auto _ : state) {
        switch (f.kind) {
        case 'l':
            c.MoveTo(f.x1, f.y1);
            c.LineTo(f.x2, f.y2);
            break;
        case 'r':
            c.Rectangle(f.x1, f.y1, f.x2, f.y2);
            break;
        default:
            c.Ellipse(f.x1, f.y1, f.x2, f.y2);
        }
        c.TakeChanges(changes);
        changes.clear();
    }
    state.SetLabel(f.name);
}
BENCHMARK(BM_Figure64)
    ->DenseRange(0, static_cast<int>(std::size(figures)) - 1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
