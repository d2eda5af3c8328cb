// Keeping the drawing on disk against a crash, at 1920x1080 and 3840x2160: a minute of steady
// drawing as the keeper sees it, one round every 2 s (the keeper's delay): three pen strokes,
// then the pages changed go to the writer's thread, as the keeper's timer sends them. Counters
// per minute: the CPU time of the whole process (the writer's thread included), the window
// thread's own CPU time, the bytes written and the files. keep=0 is the floor: the same
// drawing without keeping, in the same run.

#include "BenchSupport.h"
#include "Board.h"
#include "DrawingKeeper.h"
#include "ScreenshotLike.h"

#include <QTemporaryDir>
#include <ctime>

namespace {

constexpr int roundsPerMinute = 60'000 / DrawingKeeper::keepAfterMs;

QSize sizeOf(std::int64_t which) {
    return which == 0 ? QSize(1920, 1080) : QSize(3840, 2160);
}

double msOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Three strokes of a round, each across a fifth of the screen, somewhere new each round.
void drawRound(Board& board, int round, QSize size) {
    for (int s = 0; s < 3; ++s) {
        const int x0 = (round * 97 + s * 331) % (size.width() * 3 / 4);
        const int y0 = (round * 53 + s * 211) % (size.height() - 100) + 50;
        board.press({x0, y0});
        for (int k = 1; k <= 40; ++k)
            board.move({x0 + k * size.width() / 200, y0 + (k % 7) * 3});
        board.release({x0 + 40 * size.width() / 200, y0});
    }
}

void BM_AMinuteOfDrawing(benchmark::State& state) {
    const QSize size = sizeOf(state.range(0));
    const bool keep = state.range(1) != 0;
    const QImage screen = screenshotLike(size);
    double cpu = 0, window = 0;
    qint64 bytes = 0;
    int files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
        Board board;
        board.setLayerSize(size);
        board.start(screen, PixelFormat::trueColour());
        board.chooseTool(Tool::Pen, 100000);
        board.chooseThickness(2);
        auto keeper = keep ? DrawingKeeper::take(board, dir.filePath("pages/")) : nullptr;
        state.ResumeTiming();
        const double cpu0 = msOf(CLOCK_PROCESS_CPUTIME_ID);
        const double window0 = msOf(CLOCK_THREAD_CPUTIME_ID);
        for (int round = 0; round < roundsPerMinute; ++round) {
            drawRound(board, round, size);
            if (keeper) keeper->keepNow(); // the timer's round, then waits for the writer
        }
        cpu += msOf(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        window += msOf(CLOCK_THREAD_CPUTIME_ID) - window0;
        if (keeper) {
            bytes += keeper->writer().bytesWritten();
            files += keeper->writer().filesWritten();
        }
        state.PauseTiming();
        keeper.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_minute"] = cpu / n;
    state.counters["window_thread_ms_per_minute"] = window / n;
    state.counters["bytes_per_minute"] = static_cast<double>(bytes) / n;
    state.counters["files_per_minute"] = files / n;
}
BENCHMARK(BM_AMinuteOfDrawing)
    ->ArgNames({"size", "keep"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
