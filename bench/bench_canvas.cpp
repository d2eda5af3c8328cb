// Canvas and composite timings at two screen sizes (argument 0: 1920x1080, 1: 3840x2160).

#include "BenchSupport.h"
#include "Bitmap.h"
#include "Board.h"

#include <benchmark/benchmark.h>

namespace {

QSize screenSize(std::int64_t which) {
    return which == 0 ? QSize(1920, 1080) : QSize(3840, 2160);
}

const TPenMode modes[] = {TPenMode::pmCopy, TPenMode::pmMask, TPenMode::pmNotXor};

// One pen step of 20 pixels, as a freehand stroke makes it.
void BM_PenStep20(benchmark::State& state) {
    const QSize size = screenSize(state.range(0));
    TBitmap bmp(screenPicture(size));
    TCanvas& c = bmp.Canvas();
    c.Pen.SetWidth(static_cast<int>(state.range(1)));
    c.Pen.SetMode(modes[state.range(2)]);
    c.Pen.SetColor(0x2050C0);
    std::vector<QRect> changes;
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i % 64) * 3, y = 100 + (i % 16) * 5;
        c.MoveTo(x, y);
        c.LineTo(x + 16, y + 12); // 20 pixels long
        c.TakeChanges(changes);
        changes.clear();
        ++i;
    }
    constexpr const char* modeNames[] = {"pmCopy", "pmMask", "pmNotXor"}; // as modes lists them
    state.SetLabel(std::string(modeNames[state.range(2)]) + " w" + std::to_string(state.range(1)));
}
BENCHMARK(BM_PenStep20)->ArgsProduct({{0, 1}, {1, 3, 6, 9}, {0, 1, 2}});

void BM_FullScreenOutlineNotXorTwice(benchmark::State& state) {
    const QSize size = screenSize(state.range(0));
    TBitmap bmp(screenPicture(size));
    TCanvas& c = bmp.Canvas();
    c.Pen.SetWidth(static_cast<int>(state.range(2)));
    c.Pen.SetMode(TPenMode::pmNotXor);
    c.Brush.SetStyle(TBrushStyle::bsClear);
    std::vector<QRect> changes;
    const bool ellipse = state.range(1) == 1;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            if (ellipse)
                c.Ellipse(0, 0, size.width(), size.height());
            else
                c.Rectangle(0, 0, size.width(), size.height());
        }
        c.TakeChanges(changes);
        changes.clear();
    }
    state.SetLabel(ellipse ? "Ellipse" : "Rectangle");
}
BENCHMARK(BM_FullScreenOutlineNotXorTwice)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 9}})
    ->Unit(benchmark::kMicrosecond);

// A filled rectangle over the whole screen in pmMask, beside a plain pass over the same
// memory (read, AND, write every pixel): the ratio of the two is what matters.
void BM_FullScreenFilledRectMask(benchmark::State& state) {
    const QSize size = screenSize(state.range(0));
    TBitmap bmp(screenPicture(size));
    TCanvas& c = bmp.Canvas();
    c.Pen.SetMode(TPenMode::pmMask);
    c.Pen.SetColor(0xF0F0F0);
    c.Brush.SetColor(0xF0F0F0);
    c.Pen.SetWidth(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        c.Rectangle(0, 0, size.width(), size.height());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * size.width() * size.height() * 4);
}
BENCHMARK(BM_FullScreenFilledRectMask)
    ->ArgsProduct({{0, 1}, {1, 9}})
    ->Unit(benchmark::kMicrosecond);

void BM_PlainPassSameMemory(benchmark::State& state) {
    const QSize size = screenSize(state.range(0));
    QImage img = screenPicture(size);
    for (auto _ : state) {
        uchar* bits = img.bits();
        const qsizetype stride = img.bytesPerLine();
        const int w = img.width(), h = img.height();
        for (int y = 0; y < h; ++y) {
            auto* p = reinterpret_cast<Pixel*>(bits + stride * y);
            for (int x = 0; x < w; ++x)
                p[x] &= 0xFFF0F0F0u;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * size.width() * size.height() * 4);
}
BENCHMARK(BM_PlainPassSameMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CopyRect54(benchmark::State& state) {
    const QSize size = screenSize(state.range(0));
    TBitmap back(screenPicture(size));
    TBitmap edit(screenPicture(size));
    edit.Canvas().MoveTo(0, 0);
    edit.Canvas().LineTo(10, 10); // private pixels
    std::vector<QRect> changes;
    int i = 0;
    for (auto _ : state) {
        const int x = 200 + (i % 100) * 7, y = 200 + (i % 50) * 5;
        edit.Canvas().CopyRect({x - 54, y - 54, x, y}, back.Canvas(), {x - 54, y - 54, x, y});
        edit.Canvas().TakeChanges(changes);
        changes.clear();
        ++i;
    }
}
BENCHMARK(BM_CopyRect54)->Arg(0)->Arg(1);

void BM_Composite(benchmark::State& state) {
    const QSize size = screenSize(state.range(0));
    TImageLayer back(size.width(), size.height(), false), edit(size.width(), size.height(), true);
    const QImage capture = screenPicture(size);
    back.SetPicture(capture);
    edit.SetPicture(capture);
    edit.Canvas().Pen.SetWidth(9);
    edit.Canvas().MoveTo(0, 0);
    edit.Canvas().LineTo(size.width(), size.height());
    QImage buffer(size, QImage::Format_RGB32);
    buffer.fill(0u); // the window's buffer exists before any repaint
    CompositeScene scene{&back, &edit, true, QRect(500, 500, 54, 54), 0xF0F0F0};
    const QRect area = state.range(1) == 0 ? QRect(300, 300, 256, 256) : QRect(QPoint(0, 0), size);
    for (auto _ : state) {
        composeScene(buffer, area, scene);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(1) == 0 ? "256x256" : "whole screen");
}
BENCHMARK(BM_Composite)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_TextOut20Chinese(benchmark::State& state) {
    TBitmap bmp(screenPicture(screenSize(state.range(0))));
    TCanvas& c = bmp.Canvas();
    c.Font.Name = QStringLiteral("新宋体");
    c.Font.Height = -27;
    c.Font.Charset = GB2312_CHARSET;
    c.Font.Color = clRed;
    c.Brush.SetStyle(TBrushStyle::bsClear);
    const QString text = QStringLiteral("屏幕批注白板保存图片橡皮擦直线矩形椭圆箭头");
    for (auto _ : state)
        c.TextOut(100, 100, text);
}
BENCHMARK(BM_TextOut20Chinese)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the window does for one pointer move: the Board's drawing, then the repaint of the
// areas it reports, composed into the window's buffer.
struct Whiteboard {
    Board board;
    QImage buffer;      // stands in for the window's backing store
    BandComposer bands; // as the window composes
    explicit Whiteboard(QSize s) : buffer(s, QImage::Format_RGB32) {
        board.setLayerSize(s);
        board.start(screenPicture(s), PixelFormat::trueColour());
        buffer.fill(0u);
        board.chooseThickness(4); // pen width 9, eraser 54
        board.press({0, 0});
        board.release({1, 1}); // the edit layer has its own pixels by now
        repaint();
    }
    ViewZoom zoom;         // the view: 1x unless zoomed
    ZoomedComposer zoomed; // as the window composes a zoomed view
    void deliver(const QRect& part, const QImage& band) {
        for (int y = 0; y < part.height(); ++y)
            std::copy_n(reinterpret_cast<const Pixel*>(band.constScanLine(y)), part.width(),
                        reinterpret_cast<Pixel*>(buffer.scanLine(part.y() + y)) + part.x());
    }
    // Repaints the device area, as the view does at 1x or zoomed.
    void repaintView(const QRect& device, const CompositeScene& scene) {
        auto to = [this](const QRect& part, const QImage& band) { deliver(part, band); };
        if (zoom.isZoomed())
            zoomed.compose(device & buffer.rect(), scene, zoom, to);
        else
            bands.compose(device & buffer.rect(), scene, to);
    }
    std::int64_t repaint() {
        const CompositeScene scene = board.scene();
        std::int64_t area = 0;
        for (const QRect& r : board.takeDirty()) {
            const QRect device = zoom.toDevice(r);
            repaintView(device, scene);
            area += std::int64_t{device.width()} * device.height();
        }
        return area;
    }
    // Zoomed by this many levels around the screen's centre.
    void zoomIn(int steps) {
        zoom.setPictureSize(buffer.size());
        zoom.zoomAround(QPoint(buffer.width() / 2, buffer.height() / 2), steps);
    }
};

void BM_PenMoveWithRepaint4K(benchmark::State& state) {
    Whiteboard w(QSize(3840, 2160));
    w.board.press({100, 100});
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i % 100) * 16, y = 100 + (i / 100 % 100) * 12;
        w.board.move({x + 16, y + 12}); // 20 pixels from the last point
        benchmark::DoNotOptimize(w.repaint());
        ++i;
        if (i % 100 == 0) w.board.press({100, 100 + (i / 100 % 100) * 12});
    }
    state.SetLabel("width 9");
}
BENCHMARK(BM_PenMoveWithRepaint4K);

// The same pen moves, 20 device pixels each, on a zoomed view: the Board gets the picture
// points under them (20 / z picture pixels apart), the repaint is composed zoomed.
void BM_PenMoveWithRepaintZoomed4K(benchmark::State& state) {
    Whiteboard w(QSize(3840, 2160));
    w.zoomIn(static_cast<int>(state.range(0)));
    auto at = [&](int x, int y) { return w.zoom.toPicture({x, y}); };
    w.board.press(at(100, 100));
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i % 100) * 16, y = 100 + (i / 100 % 100) * 12;
        w.board.move(at(x + 16, y + 12));
        benchmark::DoNotOptimize(w.repaint());
        ++i;
        if (i % 100 == 0) w.board.press(at(100, 100 + (i / 100 % 100) * 12));
    }
    state.SetLabel(QStringLiteral("width 9 at %1x").arg(w.zoom.factor()).toStdString());
}
BENCHMARK(BM_PenMoveWithRepaintZoomed4K)->Arg(1)->Arg(2)->Arg(6);

// A wheel notch repaints the whole view: at 1x (the floor: the plain band composition) and at
// 1.5x, 2x and 8x. One frame at 60 Hz is 16.7 ms.
void BM_WholeViewRepaint4K(benchmark::State& state) {
    Whiteboard w(QSize(3840, 2160));
    if (state.range(0) > 0) w.zoomIn(static_cast<int>(state.range(0)));
    const CompositeScene scene = w.board.scene();
    for (auto _ : state) {
        w.repaintView(w.buffer.rect(), scene);
        benchmark::ClobberMemory();
    }
    state.SetLabel(QStringLiteral("%1x").arg(w.zoom.factor()).toStdString());
}
BENCHMARK(BM_WholeViewRepaint4K)->Arg(0)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_EllipseRubberBandMoveWithRepaint4K(benchmark::State& state) {
    Whiteboard w(QSize(3840, 2160));
    w.board.chooseThickness(static_cast<int>(state.range(0)));
    w.board.chooseTool(Tool::Ellipse, 3840);
    w.board.press({0, 0});
    w.board.move({3838, 2158});
    w.repaint();
    int i = 0;
    std::int64_t area = 0;
    for (auto _ : state) {
        // The pointer at the far corner, one pixel this way or that.
        w.board.move({3839 + (i & 1), 2159 + (i & 1)});
        area = w.repaint();
        ++i;
    }
    state.counters["repainted_px"] = static_cast<double>(area);
    state.SetLabel("pen " + std::to_string(PenWidths[static_cast<std::size_t>(state.range(0))]) +
                   ", repaint bands vs box 8294400 px");
}
// Thickness 2 (pen 3) and 4 (pen 9).
BENCHMARK(BM_EllipseRubberBandMoveWithRepaint4K)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksOffscreen(argc, argv);
}
