// Saving a screen-sized picture (1920x1080, 3840x2160) of what a presenter's screen shows:
// - encoding it as a BMP and as a PNG at several of Qt's compression settings, each with the
//   file's size as the counter file_bytes, beside the floor of copying the picture's bytes;
// - a whole save (encoding, create, write, flush to disk) as each, beside the floor of a bare
//   write and flush of the BMP's number of bytes to the same folder.
// All in the same run.

#include "BenchSupport.h"
#include "BmpFile.h"
#include "NumberedPictures.h"
#include "PngFile.h"
#include "ScreenshotLike.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

namespace {

QSize sizeOf(std::int64_t which) {
    return which == 0 ? QSize(1920, 1080) : QSize(3840, 2160);
}

const QImage& picture(std::int64_t which) {
    static const QImage pictures[2] = {screenshotLike(sizeOf(0)), screenshotLike(sizeOf(1))};
    return pictures[which];
}

// The floor of any encoding: one copy of the picture's bytes.
void BM_CopyPixels(benchmark::State& state) {
    const QImage& img = picture(state.range(0));
    for (auto _ : state) {
        QByteArray copy(reinterpret_cast<const char*>(img.constBits()),
                        static_cast<qsizetype>(img.sizeInBytes()));
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["file_bytes"] = static_cast<double>(img.sizeInBytes());
}
BENCHMARK(BM_CopyPixels)->ArgName("size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EncodeBmp(benchmark::State& state) {
    const QImage& img = picture(state.range(0));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray file = bmp::encode(img, PixelFormat::trueColour());
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeBmp)->ArgName("size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Qt's compression setting (0 to 100; level = setting * 9 / 91): 0 stores, 11 is zlib's level
// 1, 21 level 2, 31 level 3, 61 level 6, 100 level 9; -1 leaves the default (level 6).
void BM_EncodePng(benchmark::State& state) {
    const QImage& img = picture(state.range(0));
    const int setting = static_cast<int>(state.range(1));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray file = png::encode(img, PixelFormat::trueColour(), setting);
        if (file.isEmpty()) state.SkipWithError("encoding failed");
        size = file.size();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    state.counters["of_bmp"] =
        static_cast<double>(size) /
        static_cast<double>(bmp::fileSize(img.width(), img.height(), PixelFormat::trueColour()));
}
BENCHMARK(BM_EncodePng)
    ->ArgNames({"size", "setting"})
    ->ArgsProduct({{0, 1}, {0, 11, 21, 31, 61, -1, 100}})
    ->Unit(benchmark::kMillisecond);

void BM_SaveNextPicture(benchmark::State& state) {
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    const QString folder = dir.filePath("img/");
    const QImage& img = picture(state.range(0));
    const auto fileFormat = static_cast<PictureFileFormat>(state.range(1));
    qint64 size = 0;
    for (auto _ : state) {
        const SaveResult r = saveNextPicture(folder, &img, PixelFormat::trueColour(), fileFormat);
        if (r.status != SaveResult::Saved) state.SkipWithError("save failed");
        state.PauseTiming();
        size = QFileInfo(r.path).size();
        QFile::remove(r.path);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveNextPicture)
    ->ArgNames({"size", "png"})
    ->ArgsProduct({{0, 1},
                   {static_cast<int>(PictureFileFormat::Bmp),
                    static_cast<int>(PictureFileFormat::Png)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The lesson as one PDF: ten pages of the screenshot-like picture (one page, or ten with a
// pen stroke each, so that no two pages are the same picture), written as the next numbered
// PDF. Against the floor of ten BMP saves of the same pages, measured in the same run.
std::vector<QImage> lessonPages(std::int64_t which) {
    std::vector<QImage> pages;
    for (int i = 0; i < 10; ++i) {
        QImage page = picture(which).copy();
        QPainter p(&page);
        p.setPen(QPen(Qt::red, 6));
        p.drawLine(100 + 40 * i, 100, 900, 600 + 20 * i);
        pages.push_back(page);
    }
    return pages;
}

void BM_SaveTenPagesAsPdf(benchmark::State& state) {
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    const std::vector<QImage> pages = lessonPages(state.range(0));
    qint64 size = 0;
    for (auto _ : state) {
        const SaveResult r = saveNextPdf(dir.path(), pages);
        if (r.status != SaveResult::Saved) state.SkipWithError("save failed");
        state.PauseTiming();
        size = QFileInfo(r.path).size();
        QFile::remove(r.path);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveTenPagesAsPdf)
    ->ArgName("size")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SaveTenPagesAsBmp(benchmark::State& state) {
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    const std::vector<QImage> pages = lessonPages(state.range(0));
    for (auto _ : state) {
        for (const QImage& page : pages)
            if (saveNextPicture(dir.path(), &page, PixelFormat::trueColour()).status !=
                SaveResult::Saved)
                state.SkipWithError("save failed");
        state.PauseTiming();
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveTenPagesAsBmp)
    ->ArgName("size")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BareWriteAndFlush(benchmark::State& state) {
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    const QSize size = sizeOf(state.range(0));
    const QByteArray bytes(static_cast<qsizetype>(bmp::fileSize(size.width(), size.height(),
                                                                PixelFormat::trueColour())),
                           '\x33');
    const QByteArray path = QFile::encodeName(dir.filePath("bare.bin"));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
            state.SkipWithError("write");
        ::fsync(fd);
        ::close(fd);
        state.PauseTiming();
        ::unlink(path.constData());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_BareWriteAndFlush)
    ->ArgName("size")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
