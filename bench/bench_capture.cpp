// Screen capture on the X server (run it on Xvfb at the screen size to measure): the
// program's shared-memory capture, a bare xcb_shm_get_image of the root window into a
// segment set up once, and Qt's screen grab. Then the time from a press of "开始" to the
// full-screen picture being shown, and the peak memory in whiteboard mode.

#include "BoardView.h"
#include "CaptureBackends.h"
#include "PortalScreenCapture.h"
#include "UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <benchmark/benchmark.h>

#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

QRect screenPixels() {
    QScreen* s = QGuiApplication::primaryScreen();
    return QRect(QPoint(0, 0), s->geometry().size() * s->devicePixelRatio());
}

void BM_ProgramShmCapture(benchmark::State& state) {
    auto capture = makeXcbShmCapture();
    if (!capture) {
        state.SkipWithError("no X11 shared memory here");
        return;
    }
    const QRect r = screenPixels();
    for (auto _ : state) {
        QImage img = capture->grab(r);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(r.width()).arg(r.height()).toStdString());
}
BENCHMARK(BM_ProgramShmCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareShmGetImage(benchmark::State& state) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        state.SkipWithError("not on X11");
        return;
    }
    xcb_connection_t* c = x11->connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QRect r = screenPixels();
    const size_t size = size_t(r.width()) * size_t(r.height()) * 4;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    void* addr = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    xcb_shm_attach(c, seg, static_cast<uint32_t>(id), 0);
    for (auto _ : state) {
        auto* reply = xcb_shm_get_image_reply(
            c,
            xcb_shm_get_image(c, screen->root, 0, 0, static_cast<uint16_t>(r.width()),
                              static_cast<uint16_t>(r.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              seg, 0),
            nullptr);
        free(reply);
    }
    xcb_shm_detach(c, seg);
    xcb_flush(c);
    shmdt(addr);
}
BENCHMARK(BM_BareShmGetImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtScreenGrab(benchmark::State& state) {
    auto capture = makeQtScreenCapture();
    const QRect r = screenPixels();
    for (auto _ : state) {
        QImage img = capture->grab(r);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_QtScreenGrab)->Unit(benchmark::kMillisecond)->UseRealTime();

// A desktop's screenshot as a portal leaves it: a PNG file of the whole 1920x1080 desktop (a
// gradient with some fine detail, like a screen with text). The floor reads it; the program
// reads it and makes the frozen picture of the primary from it.
const QString& portalPictureFile() {
    static const QString file = [] {
        QImage shot(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(shot.scanLine(y));
            for (int x = 0; x < shot.width(); ++x)
                row[x] = (y % 24 < 12 && (x * 7 + y * 3) % 11 < 3)
                             ? qRgb(20, 20, 20)
                             : qRgb(232 - y / 8, 240 - y / 10, 255 - y / 12);
        }
        const QString name = QDir::temp().filePath(QStringLiteral("bench-portal-picture.png"));
        shot.save(name, "PNG");
        return name;
    }();
    return file;
}

void BM_PortalPictureRead(benchmark::State& state) {
    for (auto _ : state) {
        QImage img(portalPictureFile());
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PortalPictureRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PortalPictureToFrozen(benchmark::State& state) {
    const QRect desktop(0, 0, 1920, 1080);
    for (auto _ : state) {
        QImage img =
            PortalScreenCapture::primaryPart(QImage(portalPictureFile()), desktop, desktop);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PortalPictureToFrozen)->Unit(benchmark::kMillisecond)->UseRealTime();

long peakResidentKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The press of "开始" until the window has painted the full-screen picture, and memory.
void startToShown() {
    TfrmMain form;
    form.show();
    QApplication::processEvents();
    const long before = peakResidentKiB();
    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted = true;
            return false;
        }
    } watch;
    QElapsedTimer t;
    for (int round = 0; round < 3; ++round) {
        form.boardView()->installEventFilter(&watch); // the view paints the picture
        watch.painted = false;
        t.start();
        form.startButton()->click(); // includes the 200 ms wait
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        form.boardView()->removeEventFilter(&watch);
        std::printf("start of whiteboard mode to picture shown: %.1f ms (200 ms of it the wait)\n",
                    ms);
        std::printf("peak resident size in whiteboard mode: %ld MiB (%ld MiB before the start)\n",
                    peakResidentKiB() / 1024, before / 1024);
        form.startButton()->click(); // back to rest
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("bench_capture needs an X server (DISPLAY); skipped\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    startToShown();
    return 0;
}
