// Undo and redo at 3840x2160: a full-screen filled rectangle undone and redone (with the
// repaint areas the window takes), beside a floor of one plain copy of the screen's pixels;
// the stroke that records it; and what the history holds after 100 pen strokes.

#include "BenchSupport.h"
#include "Board.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr QSize screen4K(3840, 2160);

// The same strokes without a history: the stroke engine on two layers of its own.
struct Engine4K {
    QImage capture = screenPicture(screen4K);
    TImageLayer back{screen4K.width(), screen4K.height(), false};
    TImageLayer edit{screen4K.width(), screen4K.height(), true};
    StrokeEngine engine{back, edit};
    std::vector<QRect> dirty;
    Engine4K() {
        back.SetPicture(capture);
        edit.SetPicture(capture);
        edit.Canvas().Pen.SetWidth(3);
    }
    void press(const ToolRow& tool, QPoint at) {
        TFont font;
        font.Color = rgbColor(0x20, 0x60, 0xF0);
        engine.MouseDown(tool, at, font, 18);
    }
    void takeDirty() {
        back.TakeChanges(dirty);
        edit.TakeChanges(dirty);
        dirty.clear();
    }
};

// A board in whiteboard mode over a 4K capture.
struct Board4K {
    QImage capture = screenPicture(screen4K);
    Board board;
    Board4K() {
        board.setLayerSize(screen4K);
        board.start(capture, PixelFormat::trueColour());
    }
    void filledRectangle() {
        board.chooseTool(Tool::FilledRectangle, 10000);
        board.pickColour(rgbColor(0x20, 0x60, 0xF0));
        board.press({0, 0});
        board.move({screen4K.width(), screen4K.height()});
        board.release({screen4K.width(), screen4K.height()});
        board.takeDirty();
    }
};

// The floor: one copy of the screen's pixels, as a swap has to make at least.
void BM_Floor_CopyScreen4K(benchmark::State& state) {
    const QImage from = screenPicture(screen4K);
    QImage to(screen4K, QImage::Format_RGB32);
    to.fill(0);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_CopyScreen4K)->Unit(benchmark::kMillisecond);

void BM_UndoFullScreenFilledRectangle4K(benchmark::State& state) {
    Board4K b;
    b.filledRectangle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.board.undo());
        benchmark::DoNotOptimize(b.board.takeDirty());
        state.PauseTiming();
        b.board.redo();
        b.board.takeDirty();
        state.ResumeTiming();
    }
    state.counters["history_bytes"] = static_cast<double>(b.board.history().bytes());
}
BENCHMARK(BM_UndoFullScreenFilledRectangle4K)->Unit(benchmark::kMillisecond);

void BM_RedoFullScreenFilledRectangle4K(benchmark::State& state) {
    Board4K b;
    b.filledRectangle();
    for (auto _ : state) {
        state.PauseTiming();
        b.board.undo();
        b.board.takeDirty();
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.board.redo());
        benchmark::DoNotOptimize(b.board.takeDirty());
    }
}
BENCHMARK(BM_RedoFullScreenFilledRectangle4K)->Unit(benchmark::kMillisecond);

// The stroke itself with its recording (the press's shared copy, the compare at the release),
// undone between iterations so that every one paints over the capture.
void BM_StrokeFullScreenFilledRectangle4K(benchmark::State& state) {
    Board4K b;
    for (auto _ : state) {
        b.filledRectangle();
        state.PauseTiming();
        b.board.undo();
        b.board.takeDirty();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StrokeFullScreenFilledRectangle4K)->Unit(benchmark::kMillisecond);

void BM_Floor_StrokeFullScreenFilledRectangleWithoutHistory4K(benchmark::State& state) {
    Engine4K e;
    const ToolRow& tool = toolRow(Tool::FilledRectangle);
    for (auto _ : state) {
        e.press(tool, {0, 0});
        e.engine.MouseMove(tool, {screen4K.width(), screen4K.height()}, 18);
        e.engine.MouseUp(tool, {screen4K.width(), screen4K.height()}, 18);
        e.takeDirty();
        state.PauseTiming();
        e.edit.SetPicture(e.capture); // over the capture again
        e.edit.Canvas().Pen.SetMode(TPenMode::pmCopy);
        e.takeDirty();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Floor_StrokeFullScreenFilledRectangleWithoutHistory4K)->Unit(benchmark::kMillisecond);

// The pen strokes below, at the same places.
template <typename Press, typename Move, typename Release>
void hundredPenStrokes(Press&& press, Move&& move, Release&& release) {
    for (int s = 0; s < 100; ++s) {
        const int x0 = 100 + (s % 10) * 350, y0 = 100 + (s / 10) * 200;
        press(QPoint(x0, y0));
        for (int k = 1; k <= 12; ++k)
            move(QPoint(x0 + 25 * k, y0 + (k % 2) * 30));
        release(QPoint(x0 + 300, y0));
    }
}

void BM_Floor_100PenStrokesWithoutHistory4K(benchmark::State& state) {
    const ToolRow& pen = toolRow(Tool::Pen);
    for (auto _ : state) {
        state.PauseTiming();
        Engine4K e;
        state.ResumeTiming();
        hundredPenStrokes(
            [&](QPoint p) {
                e.press(pen, p);
                e.takeDirty();
            },
            [&](QPoint p) {
                e.engine.MouseMove(pen, p, 18);
                e.takeDirty();
            },
            [&](QPoint p) {
                e.engine.MouseUp(pen, p, 18);
                e.takeDirty();
            });
    }
}
BENCHMARK(BM_Floor_100PenStrokesWithoutHistory4K)->Unit(benchmark::kMillisecond)->Iterations(2);

// 100 pen strokes of 2号 (3 pixels wide), each a zigzag of 12 moves 40 pixels apart across a
// part of the screen: the history's bytes afterwards, as a counter.
void BM_HistoryAfter100PenStrokes4K(benchmark::State& state) {
    std::size_t bytes = 0, steps = 0, limit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Board4K b;
        b.board.chooseTool(Tool::Pen, 10000);
        b.board.chooseThickness(2);
        state.ResumeTiming();
        hundredPenStrokes(
            [&](QPoint p) {
                b.board.press(p);
                b.board.takeDirty();
            },
            [&](QPoint p) {
                b.board.move(p);
                b.board.takeDirty();
            },
            [&](QPoint p) {
                b.board.release(p);
                b.board.takeDirty();
            });
        bytes = b.board.history().bytes();
        steps = b.board.history().undoSteps();
        limit = b.board.history().limit();
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["limit_bytes"] = static_cast<double>(limit);
}
BENCHMARK(BM_HistoryAfter100PenStrokes4K)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
