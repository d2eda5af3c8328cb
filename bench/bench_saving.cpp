// One save of a screen-sized picture (1920x1080, 3840x2160) beside a bare write and flush of
// the same number of bytes to the same folder, in the same run.

#include "BmpFile.h"
#include "NumberedPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

QSize sizeOf(std::int64_t which) {
    return which == 0 ? QSize(1920, 1080) : QSize(3840, 2160);
}

QImage screenPicture(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(0xFF336699u);
    return img;
}

void BM_SaveNextPicture(benchmark::State& state) {
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    const QString folder = dir.filePath("img/");
    const QImage picture = screenPicture(sizeOf(state.range(0)));
    for (auto _ : state) {
        const SaveResult r = saveNextPicture(folder, &picture, PixelFormat::trueColour());
        if (r.status != SaveResult::Saved) state.SkipWithError("save failed");
        state.PauseTiming();
        QFile::remove(r.path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bmp::fileSize(picture.width(), picture.height(),
                                                               PixelFormat::trueColour()));
}
BENCHMARK(BM_SaveNextPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_BareWriteAndFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
