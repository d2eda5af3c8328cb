// The presenter's overlays at 3840x2160: the CPU time of one frame of the laser trail and of
// the spotlight as the window paints it, beside one frame of the pen.
//
// The overlays lie over the picture and repaint only what changes: the laser, the dot's old
// and new places and the pieces of trail still fading; the spotlight, the boxes of its circle
// before and after a move (all of the window only when it is switched on). They animate at
// 60 fps (the window's 16 ms frame timer), so at 4K each of their frames has to fit well
// within 16.7 ms, the moving ones with room to spare for the compositor and the rest of the
// desktop. The pen's frame (a stroke's move and its repaint) is the floor they are read
// against, measured in the same run on the same machine.
//
// A frame here is what the window does between the pointer's move (or a tick of the frame
// timer) and its backing store: the areas taken, joined into the update region, the picture
// painted under each rectangle of the region, then the overlays over the region (as
// TBoardView::paintEvent does). The picture is painted as the window paints it with these
// tools (the edit layer's picture drawn as it is; argument composed:0), or composed band by
// band (composed:1), which the window does whenever the picture cannot be shown as it is,
// e.g. with the eraser's marker on it. Flushing the backing store to the screen is not counted.
// Each benchmark's label gives its frame as a share of a 60 fps frame.

#include "BenchSupport.h"
#include "Board.h"
#include "FormLayout.h"
#include "LaserTrail.h"
#include "Spotlight.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr QSize screen(3840, 2160);
constexpr long long frameMs = 16;         // the window's frame timer
constexpr double frameAt60 = 1000.0 / 60; // what one frame may take at 60 fps, in ms

// The process's CPU time in ms. Not the thread's: Qt's raster engine hands large fills and
// blends to its thread pool, so the painting thread alone shows only part of a big frame.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The pointer's way: a straight line at a slant, about 6 px a frame, bouncing off the screen's
// edges 20 px inside them. It crosses the whole screen and does not close a short loop.
class Pointer {
public:
    QPoint next() {
        x_ += dx_;
        y_ += dy_;
        bounce(x_, dx_, screen.width());
        bounce(y_, dy_, screen.height());
        return {qRound(x_), qRound(y_)};
    }

private:
    static void bounce(double& at, double& step, int extent) {
        const double low = margin, high = extent - 1 - margin;
        if (at < low) {
            at = 2 * low - at;
            step = -step;
        } else if (at > high) {
            at = 2 * high - at;
            step = -step;
        }
    }
    static constexpr double margin = 20;
    static constexpr double stepLength = 6;
    double x_ = 400, y_ = 300;
    double dx_ = stepLength * std::cos(0.4), dy_ = stepLength * std::sin(0.4);
};

// The union of rectangles in halves, as the window joins its update region.
QRegion unionOf(const QRect* first, std::size_t count) {
    if (count == 0) return {};
    if (count == 1) return QRegion(*first);
    const std::size_t half = count / 2;
    return unionOf(first, half).united(unionOf(first + half, count - half));
}

// The board view in whiteboard mode over a screen capture: the Board, the overlays and a
// backing store, painted as TBoardView paints them (at 1x, unzoomed).
struct Window {
    Board board{1, formLayout::restLayers()};   // as the window makes it
    QImage store{screen, QImage::Format_RGB32}; // stands in for the window's backing store
    BandComposer bands;
    LaserTrail laser;
    Spotlight spotlight;
    bool composed;            // the picture composed band by band rather than drawn as it is
    std::int64_t painted = 0; // pixels of the picture repainted so far

    Window(Tool tool, bool composedPicture) : composed(composedPicture) {
        board.setLayerSize(screen);
        board.start(screenPicture(screen), PixelFormat::trueColour());
        store.fill(0u);
        board.chooseTool(Tool::Pen, 10000);
        board.chooseThickness(4); // pen width 9, beside the laser's 8
        board.pickColour(colorFromRgbHex(0x2050C0));
        // A first stroke: the edit layer has pixels of its own, as after any drawing.
        board.press({60, 60});
        board.move({600, 200});
        board.release({600, 200});
        board.chooseTool(tool, 10000);
        board.takeDirty();
        paint(QRegion(store.rect()), 0);
    }

    // The picture can be drawn as it is, as the window does with the pen, laser and spotlight.
    bool shownAsIs() const { return pictureShownAsIs(board.scene(), screen) != nullptr; }
    std::string pictureWay() const { return composed ? "composed in bands" : "picture as is"; }

    // One paint event over the areas (nothing when there are none); clears them.
    void repaint(std::vector<QRect>& areas, long long now) {
        if (!areas.empty()) paint(unionOf(areas.data(), areas.size()), now);
        areas.clear();
    }

    void paint(const QRegion& region, long long now) {
        QPainter painter(&store);
        paintPicture(painter, region);
        paintOverlays(painter, region, now);
    }

    void paintPicture(QPainter& painter, const QRegion& region) {
        const CompositeScene scene = board.scene();
        const QImage* picture = composed ? nullptr : pictureShownAsIs(scene, screen);
        for (const QRect& r : region) {
            const QRect area = r & store.rect();
            painted += std::int64_t{area.width()} * area.height();
            if (picture) {
                painter.drawImage(area, *picture, area);
                continue;
            }
            bands.compose(area, scene, [&](const QRect& part, const QImage& band) {
                painter.drawImage(part, band, QRect(QPoint(0, 0), part.size()));
            });
        }
    }

    void paintOverlays(QPainter& painter, const QRegion& region, long long now) {
        if (!spotlight.isOn() && !laser.fading() && !laser.dot()) return;
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const QRect& r : region)
            spotlight.paint(painter, r);
        painter.setClipRegion(region);
        laser.paint(painter, now);
        painter.setClipping(false);
    }
};

// The frames' CPU time and the pixels they repainted, for the counters and the label (the
// library keeps its own time to itself): from the first frame on, less the work done outside
// the frames.
class FrameTime {
public:
    explicit FrameTime(const Window& w) : window_(w), began_(cpuMs()), painted_(w.painted) {}
    // Work between frames that is no part of them (the timing stops meanwhile).
    template <typename Work> void outsideFrames(benchmark::State& state, Work&& work) {
        state.PauseTiming();
        const double from = cpuMs();
        const std::int64_t paintedBefore = window_.painted;
        work();
        paused_ += cpuMs() - from;
        painted_ += window_.painted - paintedBefore;
        state.ResumeTiming();
    }
    void report(benchmark::State& state, const std::string& what) const {
        const double total = cpuMs() - began_ - paused_;
        state.counters["ms_per_frame"] =
            benchmark::Counter(total, benchmark::Counter::kAvgIterations);
        state.counters["px_per_frame"] = benchmark::Counter(
            static_cast<double>(window_.painted - painted_), benchmark::Counter::kAvgIterations);
        const double perFrame =
            total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.SetLabel(what + ": " + QString::number(perFrame, 'g', 3).toStdString() + " ms, " +
                       QString::number(100 * perFrame / frameAt60, 'g', 2).toStdString() +
                       "% of a 60 fps frame (16.7 ms)");
    }

private:
    const Window& window_;
    double began_;
    double paused_ = 0;
    std::int64_t painted_; // before the first frame, and outside the frames since
};

bool readyToPaint(benchmark::State& state, const Window& w) {
    if (w.composed || w.shownAsIs()) return true;
    state.SkipWithError("the picture cannot be drawn as it is");
    return false;
}

// Each benchmark runs with the picture as is (composed:0) and composed (composed:1). Its CPU
// time is the process's (see cpuMs); its wall time shows what the pool's threads took off the
// painting thread, when the machine has cores to spare.
void asFrames(benchmark::internal::Benchmark* b) {
    b->ArgName("composed")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
}

// ---- The floor: a pen stroke held down, each frame a 6 px move and its repaint. A stroke
// lasts 300 moves (5 s at 60 fps); the next one starts outside the frames, with its first
// move (the stroke's first change copies the picture for undo, once a stroke).
void BM_PenMove(benchmark::State& state) {
    Window w(Tool::Pen, state.range(0) == 1);
    if (!readyToPaint(state, w)) return;
    Pointer pointer;
    std::vector<QRect> areas;
    auto newStroke = [&] {
        w.board.press(pointer.next());
        w.board.move(pointer.next());
        areas = w.board.takeDirty();
        w.repaint(areas, 0);
    };
    newStroke();
    constexpr int strokeMoves = 300;
    int moves = 0;
    FrameTime time(w);
    for (auto _ : state) {
        w.board.move(pointer.next());
        areas = w.board.takeDirty();
        w.repaint(areas, 0);
        if (++moves % strokeMoves == 0)
            time.outsideFrames(state, [&] {
                w.board.release(pointer.next());
                areas = w.board.takeDirty();
                w.repaint(areas, 0);
                newStroke();
            });
    }
    time.report(state, w.pictureWay() + ", pen 9");
}
BENCHMARK(BM_PenMove)->Apply(asFrames);

// ---- The laser, the pointer moving 6 px a frame: the move and the frame timer's tick land in
// one paint (the dot's old and new places, the new piece, every piece still fading). The trail
// is as long as it gets (under a second of moves) before the first frame.
void BM_LaserFrame(benchmark::State& state) {
    Window w(Tool::Laser, state.range(0) == 1);
    if (!readyToPaint(state, w)) return;
    Pointer pointer;
    std::vector<QRect> areas;
    long long now = 0;
    auto frame = [&] {
        now += frameMs;
        const QPoint at = pointer.next();
        w.board.move(at); // the window's move reaches the board first
        areas = w.board.takeDirty();
        w.laser.moveTo(QPointF(at), now, areas);
        w.laser.advance(now, areas);
        w.repaint(areas, now);
    };
    for (int i = 0; i < 60; ++i)
        frame();
    FrameTime time(w);
    for (auto _ : state)
        frame();
    time.report(state, w.pictureWay());
}
BENCHMARK(BM_LaserFrame)->Apply(asFrames);

// ---- The laser with the pointer stopped: only the trail fades, each frame every piece still
// fading repainted. A trail of 60 moves fades over some 57 frames; then another is drawn
// outside the frames, so the figure is the mean over whole fades.
void BM_LaserFadeOnly(benchmark::State& state) {
    Window w(Tool::Laser, state.range(0) == 1);
    if (!readyToPaint(state, w)) return;
    Pointer pointer;
    std::vector<QRect> areas;
    long long now = 0;
    auto drawTrail = [&] {
        for (int i = 0; i < 60; ++i) {
            now += frameMs;
            w.laser.moveTo(QPointF(pointer.next()), now, areas);
        }
        w.repaint(areas, now);
    };
    drawTrail();
    FrameTime time(w);
    for (auto _ : state) {
        now += frameMs;
        w.laser.advance(now, areas);
        w.repaint(areas, now);
        if (!w.laser.fading()) time.outsideFrames(state, drawTrail);
    }
    time.report(state, w.pictureWay());
}
BENCHMARK(BM_LaserFadeOnly)->Apply(asFrames);

// ---- The spotlight on, the pointer moving 6 px a frame: the circle's boxes before and after
// (324 px square at the starting radius) composed and dimmed around the circle.
void BM_SpotlightMove(benchmark::State& state) {
    Window w(Tool::Pen, state.range(0) == 1);
    if (!readyToPaint(state, w)) return;
    Pointer pointer;
    std::vector<QRect> areas;
    w.spotlight.setOn(true, QPointF(pointer.next()), w.store.rect(), areas);
    w.repaint(areas, 0);
    FrameTime time(w);
    for (auto _ : state) {
        const QPoint at = pointer.next();
        w.board.move(at); // no button held: the pen draws nothing
        areas = w.board.takeDirty();
        w.spotlight.moveTo(QPointF(at), areas);
        w.repaint(areas, 0);
    }
    time.report(state, w.pictureWay());
}
BENCHMARK(BM_SpotlightMove)->Apply(asFrames);

// ---- The spotlight switched on: the whole window painted and dimmed once, the overlays'
// worst single frame.
void BM_SpotlightOn(benchmark::State& state) {
    Window w(Tool::Pen, state.range(0) == 1);
    if (!readyToPaint(state, w)) return;
    const QPointF centre(QPoint(screen.width() / 2, screen.height() / 2));
    std::vector<QRect> areas;
    FrameTime time(w);
    for (auto _ : state) {
        w.spotlight = Spotlight(); // off, as before the key
        w.spotlight.setOn(true, centre, w.store.rect(), areas);
        w.repaint(areas, 0);
    }
    time.report(state, w.pictureWay());
}
BENCHMARK(BM_SpotlightOn)->Apply(asFrames);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
