// The document at 3840x2160: what pages of strokes cost in memory (ten and fifty pages of three
// strokes each, over one such page, beside the floor of one screen picture), and on a page of
// 2,000 strokes the time of an undo, a redo, a turn to it and its replay from the base, beside
// the floor of one plain copy of the screen's pixels; and a pen move on the board.
//
// The same file builds against the tree before pages were strokes (without the replay's own
// benchmark), so that both are measured in one run.
//
// Memory is the heap in use (glibc's mallinfo2: what malloc has handed out, the large blocks of
// pictures included), read before and after, in MB.

#include "BenchSupport.h"
#include "Board.h"
#if __has_include("Replay.h")
#include "Replay.h"
#endif

#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>
#include <random>

namespace {

constexpr QSize screen4K(3840, 2160);

double heapMB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

struct Board4K {
    QImage capture = screenPicture(screen4K);
    Board board;
    std::mt19937 random{7};
    Board4K() {
        board.setLayerSize(screen4K);
        board.start(capture, PixelFormat::trueColour());
        board.chooseTool(Tool::Pen, 10000);
        board.chooseThickness(2);
        board.pickColour(rgbColor(0x20, 0x60, 0xF0));
    }
    // A handwritten-like pen stroke of n moves somewhere on the screen.
    void penStroke(int moves) {
        std::uniform_int_distribution<int> x(100, screen4K.width() - 400);
        std::uniform_int_distribution<int> y(100, screen4K.height() - 400);
        std::uniform_int_distribution<int> step(-6, 9);
        QPoint at(x(random), y(random));
        board.press(at);
        for (int i = 0; i < moves; ++i) {
            at += QPoint(step(random), step(random));
            board.move(at);
        }
        board.release(at);
        board.takeDirty();
    }
    // Three strokes as a teacher's page has: a word, an arrow, a rectangle.
    void threeStrokes() {
        penStroke(200);
        board.chooseTool(Tool::Arrow, 10000);
        board.press({400, 300});
        board.move({900, 500});
        board.release({900, 500});
        board.chooseTool(Tool::Rectangle, 10000);
        board.press({1200, 700});
        board.move({1800, 1100});
        board.release({1800, 1100});
        board.chooseTool(Tool::Pen, 10000);
        board.takeDirty();
    }
};

void pagesOfThreeStrokes(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    double onePage = 0, all = 0;
    for (auto _ : state) {
        auto b = std::make_unique<Board4K>();
        b->threeStrokes();
        onePage = heapMB();
        for (int i = 1; i < pages; ++i) {
            b->board.nextPage();
            b->threeStrokes();
        }
        while (b->board.previousPage()) {
        }
        b->board.takeDirty();
        all = heapMB();
        benchmark::DoNotOptimize(b);
    }
    state.counters["over_one_page_MB"] = all - onePage;
    state.counters["screen_picture_MB"] =
        static_cast<double>(screen4K.width()) * screen4K.height() * 4 / (1024.0 * 1024.0);
}
BENCHMARK(pagesOfThreeStrokes)
    ->Name("BM_Memory_PagesOfThreeStrokes4K")
    ->Arg(10)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A page of 2,000 strokes, and a second page to turn from.
struct Busy4K : Board4K {
    Busy4K() {
        for (int i = 0; i < 2000; ++i)
            penStroke(24);
    }
};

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

void BM_UndoRedoOn2000Strokes4K(benchmark::State& state) {
    Busy4K b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.board.undo());
        benchmark::DoNotOptimize(b.board.redo());
        benchmark::DoNotOptimize(b.board.takeDirty());
    }
    state.counters["steps"] = 2; // each iteration: one undo and one redo
}
BENCHMARK(BM_UndoRedoOn2000Strokes4K)->Unit(benchmark::kMillisecond);

void BM_TurnTo2000Strokes4K(benchmark::State& state) {
    Busy4K b;
    b.board.nextPage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.board.previousPage());
        state.PauseTiming();
        b.board.nextPage();
        b.board.takeDirty();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TurnTo2000Strokes4K)->Unit(benchmark::kMillisecond);

#if __has_include("Replay.h")
void BM_Replay2000Strokes4K(benchmark::State& state) {
    Busy4K b;
    const DocumentPage& page = b.board.pageRecord(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            replayPage(page.base, PixelFormat::trueColour(), page.strokes, page.state));
    state.counters["strokes"] = static_cast<double>(page.strokes.size());
}
BENCHMARK(BM_Replay2000Strokes4K)->Unit(benchmark::kMillisecond);
#endif

#if __has_include("Replay.h")
// Editing on a page of 2,000 strokes: a click that picks one up, each move of a dragged
// selection of 100 strokes (the areas the window takes included), and the drag's release.
void BM_SelectClickOn2000Strokes4K(benchmark::State& state) {
    Busy4K b;
    const Stroke& some = *b.board.pageRecord(0).strokes[1000];
    const QPointF on(some.points[5].at);
    b.board.chooseTool(Tool::Select, 10000);
    for (auto _ : state) {
        b.board.press(on.toPoint());
        b.board.release(on.toPoint());
        benchmark::DoNotOptimize(b.board.takeDirty());
    }
    state.counters["selected"] = static_cast<double>(b.board.selection().size());
}
BENCHMARK(BM_SelectClickOn2000Strokes4K)->Unit(benchmark::kMillisecond);

struct Selected100 : Busy4K {
    Selected100() {
        std::vector<std::uint64_t> ids;
        const DocumentPage& page = board.pageRecord(0);
        for (std::size_t i = 0; i < 100; ++i)
            ids.push_back(page.strokes[i * 20]->id);
        board.select(ids);
        board.takeDirty();
    }
};

void BM_DragMoveOf100Strokes4K(benchmark::State& state) {
    Selected100 b;
    b.board.beginSelectionDrag();
    int i = 0;
    for (auto _ : state) {
        QTransform t;
        t.translate(i % 200, (i / 200) % 50);
        b.board.dragSelection(t);
        benchmark::DoNotOptimize(b.board.takeDirty());
        ++i;
    }
    b.board.endSelectionDrag(false);
}
BENCHMARK(BM_DragMoveOf100Strokes4K)->Unit(benchmark::kMillisecond);

void BM_DragReleaseOf100Strokes4K(benchmark::State& state) {
    Selected100 b;
    for (auto _ : state) {
        state.PauseTiming();
        b.board.beginSelectionDrag();
        QTransform t;
        t.translate(40, 30);
        b.board.dragSelection(t);
        b.board.takeDirty();
        state.ResumeTiming();
        b.board.endSelectionDrag(true);
        benchmark::DoNotOptimize(b.board.takeDirty());
        state.PauseTiming();
        b.board.undo();
        b.board.takeDirty();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DragReleaseOf100Strokes4K)->Unit(benchmark::kMillisecond);
#endif

// One pen move with its record, and the areas the window takes.
void BM_PenMoveOnBoard4K(benchmark::State& state) {
    Board4K b;
    QPoint at(500, 500);
    b.board.press(at);
    int i = 0;
    for (auto _ : state) {
        at = QPoint(500 + (i % 2000), 500 + ((i / 2000) % 2) * 3 + (i % 7));
        b.board.move(at);
        benchmark::DoNotOptimize(b.board.takeDirty());
        ++i;
    }
    b.board.release(at);
}
BENCHMARK(BM_PenMoveOnBoard4K)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
