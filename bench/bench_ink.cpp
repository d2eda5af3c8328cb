// The smoothed ink at 3840x2160, beside the plain pen: a pen move on the board (the plain pen's
// piece, its record and its areas), the same move of a smoothed stroke (filtered, its curve
// grown, its mask and tail drawn, its areas given), and the smoothed stroke's release (the
// final fit and its drawing) and replay; shape recognition on strokes of 1,000 points, and the
// vector outline.
//
// The moves follow a handwriting-like path: loops of 60 pixels, a point every 6 pixels or so
// (a pen at 133 points a second writing at 800 px/s), 8 ms apart, with pressure.

#include "BenchSupport.h"
#include "Board.h"
#include "InkOutline.h"
#include "InkPainter.h"
#include "ShapeRecognizer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <string>

namespace {

constexpr QSize screen4K(3840, 2160);
constexpr int penWidth = 3; // thickness 2 at 100 %

// The i-th point of a long handwritten line across the screen and down it again.
StrokePoint writing(int i) {
    const double u = i * 0.1;
    const double along = std::fmod(i * 4.0, 3000.0);
    const int line = static_cast<int>(i * 4.0 / 3000.0) % 20;
    const double x = 300 + along + 30 * std::cos(u);
    const double y = 200 + 90 * line + 30 * std::sin(u);
    return {QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))),
            static_cast<float>(0.5 + 0.3 * std::sin(u * 0.3)), 1000 + 8 * std::int64_t{i}, 0};
}

struct Board4K {
    QImage capture = screenPicture(screen4K);
    Board board;
    Board4K() {
        board.setLayerSize(screen4K);
        board.start(capture, PixelFormat::trueColour());
        board.chooseTool(Tool::Pen, 10000);
        board.chooseThickness(2);
        board.pickColour(rgbColor(0x20, 0x60, 0xF0));
    }
};

// The plain pen: one move on the board with the pen's pressure, and the areas the window takes.
void BM_PlainPenMove4K(benchmark::State& state) {
    Board4K b;
    int i = 0;
    b.board.setPressure(writing(0).pressure);
    b.board.press(writing(0).at);
    for (auto _ : state) {
        const StrokePoint p = writing(++i);
        b.board.setPressure(p.pressure);
        b.board.move(p.at);
        benchmark::DoNotOptimize(b.board.takeDirty());
        if (i % 5000 == 0) { // a new stroke now and then, as a hand lifts
            b.board.release(p.at);
            b.board.press(p.at);
        }
    }
    b.board.release(writing(i).at);
}
BENCHMARK(BM_PlainPenMove4K)->Unit(benchmark::kMicrosecond);

// The same moves smoothed, on a picture of the screen's size.
void BM_SmoothedPenMove4K(benchmark::State& state) {
    QImage picture = screenPicture(screen4K);
    const InkStyle style{penWidth, rgbColor(0x20, 0x60, 0xF0), InkMix::Colour, 1};
    auto painter = std::make_unique<InkPainter>(picture, style);
    std::vector<QRect> areas;
    int i = 0;
    painter->add(writing(0), areas);
    for (auto _ : state) {
        areas.clear();
        painter->add(writing(++i), areas);
        benchmark::DoNotOptimize(areas.data());
        if (i % 5000 == 0) {
            state.PauseTiming(); // the release is timed below
            painter = std::make_unique<InkPainter>(picture, style);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SmoothedPenMove4K)->Unit(benchmark::kMicrosecond);

std::vector<StrokePoint> strokeOf(int points) {
    std::vector<StrokePoint> out;
    for (int i = 0; i < points; ++i)
        out.push_back(writing(i));
    return out;
}

// The release of a smoothed stroke of 300 points (about two seconds of writing): the final fit
// and its drawing over what the moves drew.
void BM_SmoothedRelease300Points4K(benchmark::State& state) {
    const QImage screen = screenPicture(screen4K);
    const InkStyle style{penWidth, rgbColor(0x20, 0x60, 0xF0), InkMix::Colour, 1};
    const std::vector<StrokePoint> stroke = strokeOf(300);
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = screen;
        InkPainter painter(picture, style);
        std::vector<QRect> areas;
        for (const StrokePoint& p : stroke)
            painter.add(p, areas);
        areas.clear();
        state.ResumeTiming();
        painter.finish(areas);
        benchmark::DoNotOptimize(areas.data());
    }
}
BENCHMARK(BM_SmoothedRelease300Points4K)->Unit(benchmark::kMillisecond);

// A recorded smoothed stroke of 300 points drawn again (the replay), beside the plain pen's
// record of the same points through the board.
void BM_SmoothedReplay300Points4K(benchmark::State& state) {
    const QImage screen = screenPicture(screen4K);
    const InkStyle style{penWidth, rgbColor(0x20, 0x60, 0xF0), InkMix::Colour, 1};
    const std::vector<StrokePoint> stroke = strokeOf(300);
    QImage picture = screen;
    for (auto _ : state) {
        std::vector<QRect> areas;
        InkPainter::paint(picture, style, stroke, areas);
        benchmark::DoNotOptimize(areas.data());
    }
}
BENCHMARK(BM_SmoothedReplay300Points4K)->Unit(benchmark::kMillisecond);

void BM_PlainStroke300Points4K(benchmark::State& state) {
    Board4K b;
    const std::vector<StrokePoint> stroke = strokeOf(300);
    for (auto _ : state) {
        b.board.press(stroke.front().at);
        for (const StrokePoint& p : stroke) {
            b.board.setPressure(p.pressure);
            b.board.move(p.at);
        }
        b.board.release(stroke.back().at);
        benchmark::DoNotOptimize(b.board.takeDirty());
    }
}
BENCHMARK(BM_PlainStroke300Points4K)->Unit(benchmark::kMillisecond);

// Rough shapes of 1,000 points at 4K, ending in a hold, as recognition gets them.
std::vector<StrokePoint> roughShape(int kind, int points) {
    std::mt19937 random(51);
    std::normal_distribution<double> jitter(0, 0.8);
    std::vector<StrokePoint> out;
    const int drawn = points - 60;
    for (int i = 0; i < drawn; ++i) {
        const double t = static_cast<double>(i) / (drawn - 1);
        QPointF p;
        if (kind == 0) { // a rectangle 1200 x 700, closed past its start
            const double s = std::fmod(t * 1.04, 1.0) * 3800, w = 1200, h = 700;
            p = s < w           ? QPointF(800 + s, 600)
                : s < w + h     ? QPointF(800 + w, 600 + s - w)
                : s < 2 * w + h ? QPointF(800 + w - (s - w - h), 600 + h)
                                : QPointF(800, 600 + h - (s - 2 * w - h));
        } else if (kind == 1) { // an ellipse 800 x 500
            const double a = t * 2 * 3.14159265;
            p = QPointF(1900 + 800 * std::cos(a), 1100 + 500 * std::sin(a));
        } else { // a scribble: loops wandering across
            const double a = t * 40;
            p = QPointF(800 + 2000 * t + 200 * std::cos(a), 1000 + 300 * std::sin(a * 1.3));
        }
        out.push_back({QPoint(static_cast<int>(std::lround(p.x() + jitter(random))),
                              static_cast<int>(std::lround(p.y() + jitter(random)))),
                       0.5f, 1000 + 8 * std::int64_t{i}, 0});
    }
    const QPoint end = out.back().at;
    for (int i = 0; i < 60; ++i)
        out.push_back({end + QPoint(i % 2, 0), 0.5f, out.back().timeMs + 8, 0});
    return out;
}

void BM_Recognise1000Points(benchmark::State& state) {
    const std::vector<StrokePoint> stroke = roughShape(static_cast<int>(state.range(0)), 1000);
    for (auto _ : state) {
        auto shape = recognizeShape(stroke);
        benchmark::DoNotOptimize(shape);
    }
    const bool found = recognizeShape(stroke).has_value();
    const char* const names[] = {"rectangle", "ellipse", "scribble"};
    state.SetLabel(std::string(names[state.range(0)]) + (found ? ": recognised" : ": refused"));
}
BENCHMARK(BM_Recognise1000Points)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The vector outline of a 300-point stroke, for the exports.
void BM_Outline300Points(benchmark::State& state) {
    const std::vector<InkNode> nodes = fitInk(strokeOf(300), penWidth, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(inkOutline(nodes));
    state.counters["nodes"] = static_cast<double>(nodes.size());
}
BENCHMARK(BM_Outline300Points)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
