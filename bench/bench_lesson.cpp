// The lesson as a file at 3840x2160, beside floors from the same run:
//   - a 30-page PDF opened: the first page shown (open returns with it), any page turned to
//     (the background's compressed page decoded, and one rendered at once before the background
//     reached it), and what the 30 pages cost in memory once all are rendered; beside one page
//     rendered by Poppler alone and one 4K picture's 33 MB;
//   - a stroke's commit in the session's journal, from the request to the commit on the disk
//     (WAL, FULL sync), beside an fsync of 4 KB in the same folder;
//   - the bytes written in a minute of steady drawing (3 strokes every 2 s, the base written
//     before), counted by the kernel (/proc/self/io wchar), beside today's kept drawing (4.6 MB);
//   - a 20-page lesson file of 60 strokes a page opened and its first page shown;
//   - the journal made at whiteboard mode's start, which the window waits for: SQLite's driver
//     loaded anew (at rest it is not in memory), beside the same with the driver loaded.
// The journal's folder is BENCH_FOLDER when set (a disk of the user's), else a temporary one.

#include "BenchSupport.h"
#include "BoardDriver.h"
#include "Journal.h"
#include "LessonFile.h"
#include "LessonSave.h"
#include "OpenedPages.h"
#include "ScreenshotLike.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <malloc.h>
#include <thread>
#include <unistd.h>

namespace {

const QSize screen4k(3840, 2160);
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double residentMb() {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() > 1 ? f[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

qint64 bytesWrittenByProcess() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    return 0;
}

QString folder(QTemporaryDir& dir) {
    const QString chosen = qEnvironmentVariable("BENCH_FOLDER");
    return chosen.isEmpty() ? dir.path() : chosen;
}

// 30 slides of 960x540 points: a title, bullet lines, a chart of bars and a photograph-like
// gradient, different on every page.
QString slides(const QString& dir) {
    QString path = QDir(dir).filePath(QStringLiteral("slides.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(
        QPageSize(QSize(960, 540), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p(&writer);
    for (int i = 0; i < 30; ++i) {
        if (i > 0) writer.newPage();
        p.fillRect(QRect(0, 0, 960, 80), QColor(30, 60, 120));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 32));
        p.drawText(QPoint(40, 55), QStringLiteral("Slide %1: the lesson's part %1").arg(i + 1));
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 18));
        for (int l = 0; l < 8; ++l)
            p.drawText(
                QPoint(60, 130 + 40 * l),
                QStringLiteral("• Point %1 of slide %2, with a few words").arg(l + 1).arg(i + 1));
        for (int b = 0; b < 6; ++b)
            p.fillRect(
                QRect(560 + 55 * b, 480 - 30 * ((b + i) % 7 + 1), 40, 30 * ((b + i) % 7 + 1)),
                QColor::fromHsv((b * 50 + i * 20) % 360, 200, 220));
        QLinearGradient g(QPointF(560, 100), QPointF(900, 250));
        g.setColorAt(0, QColor::fromHsv(i * 12 % 360, 150, 250));
        g.setColorAt(1, QColor::fromHsv((i * 12 + 120) % 360, 200, 120));
        p.fillRect(QRect(560, 100, 340, 150), g);
    }
    return path;
}

void BM_OpenA30PagePdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString pdf = slides(dir.path());
    const QStringList modules{QStringLiteral(BUILD_DIR)};
    for (auto _ : state) {
        const double before = residentMb();
        const auto firstAt = Clock::now();
        QString error;
        auto opened = lesson::OpenedPages::open({pdf}, screen4k, &error, modules);
        if (!opened) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const QImage first = opened->base(0)->image();
        const double firstMs = msSince(firstAt);
        // Before the background reaches it: rendered now.
        const auto nowAt = Clock::now();
        const QImage last = opened->base(29)->image();
        const double renderedNowMs = msSince(nowAt);
        opened->finish();
        double turnMs = 0;
        for (int i : {5, 15, 25}) {
            const auto t = Clock::now();
            const QImage page = opened->base(i)->image();
            turnMs = std::max(turnMs, msSince(t));
        }
        const double after = residentMb();
        // Floors: Poppler alone for one page, and one 4K picture.
        auto pages = lesson::PdfPages::open(pdf, &error, modules);
        const auto popplerAt = Clock::now();
        const QImage alone = pages->render(7, screen4k);
        const double popplerMs = msSince(popplerAt);
        state.counters["first page ms"] = firstMs;
        state.counters["turn ms (kept, max of 3)"] = turnMs;
        state.counters["turn ms (not rendered yet)"] = renderedNowMs;
        state.counters["30 pages MB"] = after - before;
        state.counters["floor: Poppler one page ms"] = popplerMs;
        state.counters["floor: one 4K picture MB"] = 3840.0 * 2160 * 4 / 1e6;
    }
}
BENCHMARK(BM_OpenA30PagePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// A pen stroke across a fifth of the screen (41 points), as bench_keeping draws them.
StrokeRef penStroke(int round, int s) {
    auto st = std::make_shared<Stroke>();
    st->id = newStrokeId();
    st->before.pen.SetColor(clRed);
    st->before.pen.SetWidth(6);
    st->font.Color = clRed;
    const int x0 = (round * 97 + s * 331) % (3840 * 3 / 4);
    const int y0 = (round * 53 + s * 211) % (2160 - 100) + 50;
    for (int k = 0; k <= 40; ++k)
        st->points.push_back(
            {QPoint(x0 + k * 3840 / 200, y0 + (k % 7) * 3), -1, std::int64_t{16} * k, 0});
    st->released = true;
    st->bounds = QRect(x0 - 3, y0 - 3, 40 * 3840 / 200 + 7, 26);
    return st;
}

std::unique_ptr<lesson::Journal> journalOnAScreen(const QString& where) {
    auto journal = lesson::Journal::create(where, nullptr);
    lesson::Lesson l;
    l.pages.resize(1);
    l.pages[0].base = lesson::LessonBase::picture(screenshotLike(screen4k));
    journal->begin(l);
    journal->flush(); // the base is written before the drawing
    return journal;
}

void BM_StrokeCommit(benchmark::State& state) {
    QTemporaryDir dir;
    auto journal = journalOnAScreen(folder(dir));
    std::vector<double> latencies;
    double askMs = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        journal->addStep(0, {penStroke(static_cast<int>(latencies.size()), 0)});
        askMs = std::max(askMs, msSince(t));
        const std::uint64_t wanted = journal->requested();
        while (journal->committed() < wanted)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        latencies.push_back(msSince(t));
        // The next stroke comes a moment later, as a hand draws.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::sort(latencies.begin(), latencies.end());
    // Floor: 4 KB written and synced in the same folder.
    const QByteArray name = QFile::encodeName(QDir(folder(dir)).filePath("fsync-floor"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<double> syncs;
    const QByteArray page(4096, 'x');
    for (int i = 0; i < 20; ++i) {
        const auto t = Clock::now();
        if (::pwrite(fd, page.constData(), 4096, 0) != 4096 || ::fsync(fd) != 0) break;
        syncs.push_back(msSince(t));
    }
    ::close(fd);
    ::unlink(name.constData());
    std::sort(syncs.begin(), syncs.end());
    state.counters["commit ms median"] = latencies[latencies.size() / 2];
    state.counters["commit ms max"] = latencies.back();
    state.counters["request ms max (the window's cost)"] = askMs;
    state.counters["floor: fsync 4 KB ms median"] = syncs.empty() ? 0 : syncs[syncs.size() / 2];
}
BENCHMARK(BM_StrokeCommit)->Unit(benchmark::kMillisecond)->Iterations(50);

// A minute's 30 rounds of three strokes, each stroke committed before the next (as 2 s apart
// they are), the 4K base written before.
void BM_BytesPerMinuteOfDrawing(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        auto journal = journalOnAScreen(folder(dir));
        const qint64 before = bytesWrittenByProcess();
        for (int round = 0; round < 30; ++round)
            for (int s = 0; s < 3; ++s) {
                journal->addStep(0, {penStroke(round, s)});
                journal->flush();
            }
        const qint64 written = bytesWrittenByProcess() - before;
        journal->discard();
        state.counters["MB written per minute"] = double(written) / 1e6;
        state.counters["before: kept drawing MB per minute"] = 4.6;
    }
}
BENCHMARK(BM_BytesPerMinuteOfDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

// 20 pages, each on a screen-like 4K picture of its own, 60 pen strokes each.
void BM_OpenA20PageLesson(benchmark::State& state) {
    QTemporaryDir dir;
    lesson::Lesson l;
    const QImage screen = screenshotLike(screen4k);
    for (int p = 0; p < 20; ++p) {
        lesson::LessonPage page;
        QImage own = screen.copy();
        QPainter(&own).fillRect(QRect(100 + 50 * p, 100, 400, 60),
                                QColor::fromHsv(p * 17, 200, 200));
        page.base = lesson::LessonBase::picture(own);
        for (int s = 0; s < 60; ++s)
            page.strokes.push_back(penStroke(p * 20 + s / 3, s % 3));
        l.pages.push_back(std::move(page));
    }
    const QString path = dir.filePath(QStringLiteral("lesson.tavrel"));
    const auto writeAt = Clock::now();
    if (!lesson::writeLessonFile(path, l).isEmpty()) {
        state.SkipWithError("not written");
        return;
    }
    const double writeMs = msSince(writeAt);
    l = lesson::Lesson();
    for (auto _ : state) {
        const auto t = Clock::now();
        const lesson::LessonRead read = lesson::readLessonFile(path);
        const double readMs = msSince(t);
        const QImage shown = lesson::pagePicture(read.lesson.pages[0], read.lesson.format);
        state.counters["opened and first page shown ms"] = msSince(t);
        state.counters["read ms"] = readMs;
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.counters["file MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["written (20 pictures compressed) ms"] = writeMs;
}
BENCHMARK(BM_OpenA20PageLesson)->Unit(benchmark::kMillisecond)->Iterations(3);

// The journal made at whiteboard mode's start (Journal::create waits for its writer to open the
// file): at rest SQLite's driver is not in memory, so each session loads it again (arg 0). The
// floor (arg 1): the same while another lesson file is open, the driver loaded already.
void BM_JournalMade(benchmark::State& state) {
    QTemporaryDir dir;
    std::unique_ptr<lesson::Journal> other;
    if (state.range(0) == 1) other = lesson::Journal::create(folder(dir), nullptr);
    std::vector<double> made;
    for (auto _ : state) {
        const auto t = Clock::now();
        auto journal = lesson::Journal::create(folder(dir), nullptr);
        made.push_back(msSince(t));
        if (!journal) {
            state.SkipWithError("no journal");
            return;
        }
        journal->discard();
    }
    std::sort(made.begin(), made.end());
    state.counters[state.range(0) == 1 ? "made ms median (driver loaded: floor)"
                                       : "made ms median (driver loaded now)"] =
        made[made.size() / 2];
    state.counters["made ms max"] = made.back();
    if (other) other->discard();
}
BENCHMARK(BM_JournalMade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
