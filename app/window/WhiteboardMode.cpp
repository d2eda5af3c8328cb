// Whiteboard mode: the window steps out of view, the screen is captured into both layers,
// and the window covers the screen with the toolbar panel in its top-right corner; the same
// button puts everything back.

#include "BoardView.h"
#include "ErrorBox.h"
#include "FormLayout.h"
#include "FreedMemory.h"
#include "KeptOptions.h"
#include "PopulateMemory.h"
#include "ScreenGeometry.h"
#include "ToolbarPanel.h"
#include "UnitMain.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <thread>

void TfrmMain::setMode(Mode mode) {
    btnStartTag = mode;
    startButton()->setText(mode == Mode::Rest ? QStringLiteral("开始") : QStringLiteral("退出"));
    view_->setWhiteboardMode(mode == Mode::Whiteboard);
    endArmed_ = false; // a note about ending belongs to the mode it was shown in
    view_->showNote({});
}

void TfrmMain::btnStartClick() {
    if (btnStartTag == Mode::Rest)
        startWhiteboardMode();
    else
        endWhiteboardMode();
    view_->repaintChanges();
    view_->update();
}

// The monitor "开始" freezes, as the options say: the primary (the default), the one under the
// pointer, or a monitor by its number (the primary when there is no such monitor).
QScreen* TfrmMain::screenToFreeze() const {
    const QString which = options().screen;
    QScreen* chosen = nullptr;
    if (which == QLatin1String("pointer")) {
        chosen = QGuiApplication::screenAt(QCursor::pos());
    } else if (which != QLatin1String("primary")) {
        const QList<QScreen*> all = QGuiApplication::screens();
        const int n = which.toInt();
        if (n >= 1 && n <= all.size()) chosen = all.at(n - 1);
    }
    return chosen ? chosen : QGuiApplication::primaryScreen();
}

// Whiteboard mode covers the chosen monitor (the primary, unless the options say otherwise)
// as it is at the press: wherever it lies on the desktop, its device pixels shown one to one.
void TfrmMain::startWhiteboardMode() {
    QScreen* frozen = screenToFreeze();
    if (!frozen) {
        showErrorBox(QCoreApplication::translate("WhiteboardMode", "No screen to capture"));
        return;
    }
    view_->hideTextBox(); // a box opened at rest goes, its text unpainted
    setMode(Mode::Whiteboard);
    savedLeft = x();
    savedTop = y();
    // Out of view at once, on this monitor and its neighbours, before it grows to the screen's
    // size; the window system must have done so before the screen is read. The wait before the
    // capture runs from here.
    hide();
    QElapsedTimer wait;
    wait.start();
    QCoreApplication::processEvents(); // what the window system said of the old geometry
    placeOverScreen(frozen);
    board_.setScale(frozen->devicePixelRatio());
    board_.setLayerSize(deviceGeometry(frozen).size());
    QCoreApplication::processEvents();
    capture_->waitForWindowSystem();
    // The rest of the wait is idle time: the memory the freeze needs is had and touched in it,
    // on both sides of the X server, so that nothing screen-sized is new after it.
    const QRect device = deviceGeometry(frozen);
    frozenDevice_ = device;
    prepareFreeze(device);
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 200 - wait.elapsed())));
    // While the desktop asks the user whether the program may take screenshots, the toolbar is
    // back at rest and "开始" says that it waits; out of view again before the next try.
    capture_->setWaitNotice([this, frozen](bool waiting) {
        if (waiting) {
            setMode(Mode::Rest);
            startButton()->setText(QStringLiteral("等待…"));
            placeAtRest();
            show();
            return;
        }
        setMode(Mode::Whiteboard);
        hide();
        QCoreApplication::processEvents();
        placeOverScreen(frozen);
        QCoreApplication::processEvents();
        capture_->waitForWindowSystem();
        QThread::msleep(200);
    });
    try {
        // Shown as soon as the capture allows (on X11 while the pixels come), and painted once
        // the picture is in: the next events it handles.
        CaptureScreen([this] { show(); });
    } catch (const std::exception& e) {
        // Nothing may stay out of view, or over the screen without a picture: back to rest,
        // then report.
        setMode(Mode::Rest);
        placeAtRest();
        show();
        showErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    showActive();
    view_->setFocus(Qt::OtherFocusReason); // keys reach no button in whiteboard mode
    // On screens of fewer than 24 bits Qt's first flush of the grown window leaves stray copies
    // of the toolbar's captions on it: the window is painted once more after that flush.
    if (frozen->depth() < 24) view_->repaintAfterNextPaint();
}

// Still out of view: on the frozen monitor, at its size and place, the panel in its top-right
// corner, full screen (window managers and compositors put such a window above panels and
// docks, without decorations), so that showing it is all that is left.
void TfrmMain::placeOverScreen(QScreen* frozen) {
    const QRect screen = frozen->geometry(); // logical size, device top-left
    if (QWindow* w = windowHandle()) w->setScreen(frozen);
    setWindowSize(screen.size());
    move(screen.topLeft());
    Panel1->move(screen.width() - Panel1->width(), 0);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

// Back at the toolbar's place at rest, at its size, the panel in its place.
void TfrmMain::placeAtRest() {
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    setWindowSize(formLayout::restSize);
    move(savedLeft, savedTop);
    Panel1->move(formLayout::Panel1.topLeft());
}

// Hiding the window for the capture took away its activation, and showing it again does not
// always bring it back (without a window manager, never by itself): asked for once the window
// is on the screen, and asked again until the window system confirms it.
void TfrmMain::showActive() {
    show();
    raise();
    QWindow* w = windowHandle();
    if (!w) return;
    QElapsedTimer waited;
    waited.start();
    while (!w->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    for (int attempt = 0; attempt < 5 && QGuiApplication::focusWindow() != w; ++attempt) {
        w->requestActivate();
        QElapsedTimer asked;
        asked.start();
        while (QGuiApplication::focusWindow() != w && asked.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
}

// The window's backing store at the screen's size and its pages had; then at once: on a thread
// of its own the capture's side, which first has the X server touch the backing store's new
// shared memory and then gets its own memory ready, and on this thread every page of the
// backing store touched. The X server and both threads work meanwhile.
void TfrmMain::prepareFreeze(const QRect& device) {
    QBackingStore* store = backingStore();
    QImage* pixels = nullptr;
    if (store) {
        store->resize(size());
        store->beginPaint(QRect(QPoint(0, 0), size()));
        pixels = dynamic_cast<QImage*>(store->paintDevice());
    }
    const auto bytes = pixels ? static_cast<std::size_t>(pixels->sizeInBytes()) : 0;
    if (pixels) haveMemory(pixels->bits(), bytes);
    const QSize shown = pixels ? pixels->size() : QSize();
    std::thread captureSide([this, device, shown] {
        capture_->prepareToShow(shown);
        capture_->prepare(device);
    });
    if (pixels) touchMemory(pixels->bits(), bytes);
    if (store) store->endPaint();
    // The panel as whiteboard mode shows it ("退出"), painted once into a throwaway picture:
    // what its first paint would meet first (the captions' glyphs, the style's pictures) is
    // had now.
    QImage panel(Panel1->size() * devicePixelRatio(), QImage::Format_RGB32);
    panel.setDevicePixelRatio(devicePixelRatio());
    Panel1->render(&panel);
    captureSide.join();
}

void TfrmMain::endWhiteboardMode() {
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    move(savedLeft, savedTop);
    Panel1->move(formLayout::Panel1.topLeft());
    board_.end();
    capture_->release(); // nothing screen-sized is kept at rest
    setWindowSize(formLayout::restSize);
    view_->hideTextBox();
    setMode(Mode::Rest);
    startButton()->setFocus(Qt::OtherFocusReason); // Space or Enter starts again
    // What the session took goes back to the system once the window has been painted at its
    // small size, and once more when the window system's answers about the old size are in.
    for (int ms : {200, 3000})
        QTimer::singleShot(ms, this, [this] {
            if (btnStartTag == Mode::Rest) returnFreedMemory();
        });
}

void TfrmMain::CaptureScreen(const std::function<void()>& cover) {
    board_.start(capture_->grabThenShow(frozenDevice_, cover), capture_->pixelFormat());
}
