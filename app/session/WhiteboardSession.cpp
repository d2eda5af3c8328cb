#include "WhiteboardSession.h"

#include "FreedMemory.h"
#include "ScreenGeometry.h"
#include "SessionDelays.h"
#include "SessionWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <thread>

namespace {
// What a session took goes back to the system once the window has been painted at its small
// size (well within this time), and once more when the window system's answers about the old
// size are in (they come within seconds).
constexpr int freeAfterPaintMs = 200;
constexpr int freeAfterWindowSystemMs = 3000;

// While it lives a start is under way; when it goes, the requests that came meanwhile are
// carried out from the event loop, once the start's caller has had its answer.
class StartUnderWay {
public:
    StartUnderWay(bool& flag, std::function<void()> after) : flag_(flag), after_(std::move(after)) {
        flag_ = true;
    }
    ~StartUnderWay() {
        flag_ = false;
        after_();
    }
    StartUnderWay(const StartUnderWay&) = delete;
    StartUnderWay& operator=(const StartUnderWay&) = delete;

private:
    bool& flag_;
    std::function<void()> after_;
};
} // namespace

WhiteboardSession::WhiteboardSession(Board& board, std::unique_ptr<ScreenCapture> capture,
                                     SessionWindow& window,
                                     std::function<QScreen*()> screenToFreeze, QObject* parent)
    : QObject(parent), board_(board), capture_(std::move(capture)), window_(window),
      screenToFreeze_(std::move(screenToFreeze)) {}

void WhiteboardSession::setMode(Mode mode) {
    mode_ = mode;
    passing_ = false;
    armed_ = Dropping::Nothing; // a note about ending belongs to the mode it was shown in
    window_.showMode(mode != Mode::Rest);
}

void WhiteboardSession::whenSettled(std::function<void()> request) {
    if (starting_ || (!waiting_.empty() && !runningWaiting_))
        waiting_.push_back(std::move(request));
    else
        request();
}

bool WhiteboardSession::deferred(void (WhiteboardSession::*request)()) {
    if (!starting_ && (waiting_.empty() || runningWaiting_)) return false;
    waiting_.push_back([this, request] { (this->*request)(); });
    return true;
}

void WhiteboardSession::afterStart() {
    if (!waiting_.empty()) QTimer::singleShot(0, this, &WhiteboardSession::runWaitingRequests);
}

void WhiteboardSession::runWaitingRequests() {
    if (runningWaiting_) return; // the loop below goes on with the rest
    runningWaiting_ = true;
    while (!starting_ && !waiting_.empty()) {
        const std::function<void()> request = std::move(waiting_.front());
        waiting_.pop_front();
        request(); // a start among them: what comes during it waits for its end
    }
    runningWaiting_ = false;
}

void WhiteboardSession::startOrEnd() {
    if (deferred(&WhiteboardSession::startOrEnd)) return;
    if (mode_ == Mode::Rest) {
        startedElsewhere_ = false; // a click on "开始": the keyboard stays here
        start();
    } else if (mode_ == Mode::Live) {
        // Live ink has no frozen picture to go back to: "退出" keeps the rule of Esc.
        if (!board_.strokes().isDrawing() && pressedTwice(Dropping::End)) end();
    } else {
        end();
    }
}

void WhiteboardSession::live() {
    if (deferred(&WhiteboardSession::live)) return;
    if (mode_ == Mode::Rest)
        startLive();
    else if (mode_ == Mode::Live && !board_.strokes().isDrawing())
        setPassing(!passing_);
}

// The ink covers the monitor whiteboard mode would freeze; the screen below runs on.
void WhiteboardSession::startLive() {
    const StartUnderWay underWay(starting_, [this] { afterStart(); });
    QScreen* screen = screenToFreeze_();
    if (!screen) {
        window_.showError(QCoreApplication::translate("WhiteboardMode", "No screen to capture"));
        return;
    }
    const QString unavailable = window_.liveUnavailable();
    if (!unavailable.isEmpty()) {
        window_.showError(unavailable);
        return;
    }
    startedElsewhere_ = true; // whatever started it, passing through gives the keyboard back
    window_.rememberKeyboard();
    frozenDevice_ = deviceGeometry(screen);
    board_.setScale(screen->devicePixelRatio());
    board_.setLayerSize(frozenDevice_.size());
    board_.startLive(frozenDevice_.size());
    setMode(Mode::Live);
    window_.showLive(screen);
}

void WhiteboardSession::setPassing(bool passing) {
    passing_ = passing;
    armed_ = Dropping::Nothing;
    window_.showNote({});
    window_.passThrough(passing);
}

QImage WhiteboardSession::liveScreen() {
    window_.hidePanel(true);
    QCoreApplication::processEvents();
    capture_->waitForWindowSystem();
    // the compositor shows the screen without the panel
    QThread::msleep(static_cast<unsigned long>(SessionDelays::of(waitBeforeCaptureMs)));
    QImage screen;
    try {
        screen = capture_->grab(frozenDevice_);
    } catch (...) {
        window_.hidePanel(false);
        throw;
    }
    window_.hidePanel(false);
    return screen;
}

void WhiteboardSession::toggle() {
    if (deferred(&WhiteboardSession::toggle)) return;
    if (mode_ == Mode::Rest) {
        startedElsewhere_ = true;
        window_.rememberKeyboard();
        start();
        return;
    }
    if (board_.strokes().isDrawing()) return; // a stroke is being drawn: after its release
    if (pressedTwice(Dropping::End)) end();
}

bool WhiteboardSession::mayClose() {
    return mode_ == Mode::Rest || pressedTwice(Dropping::Close);
}

bool WhiteboardSession::pressedTwice(Dropping what) {
    if (!board_.hasUnsavedDrawing() || armed_ == what) {
        armed_ = Dropping::Nothing;
        if (noteTimer_) noteTimer_->stop();
        return true;
    }
    armed_ = what;
    window_.showNote(
        what == Dropping::End
            ? QCoreApplication::translate("KeyCommands",
                                          "Press again to end; the unsaved drawing will be dropped")
            : QCoreApplication::translate(
                  "KeyCommands", "Press again to close; the unsaved drawing will be dropped"));
    if (!noteTimer_) {
        noteTimer_ = new QTimer(this);
        noteTimer_->setSingleShot(true);
        connect(noteTimer_, &QTimer::timeout, this, [this] {
            armed_ = Dropping::Nothing;
            window_.showNote({});
        });
    }
    noteTimer_->start(SessionDelays::of(secondPressMs));
    return false;
}

// Whiteboard mode covers the chosen monitor as it is at the press: wherever it lies on the
// desktop, its device pixels shown one to one.
void WhiteboardSession::start() {
    const StartUnderWay underWay(starting_, [this] { afterStart(); });
    QScreen* frozen = screenToFreeze_();
    if (!frozen) {
        window_.showError(QCoreApplication::translate("WhiteboardMode", "No screen to capture"));
        return;
    }
    setMode(Mode::Whiteboard);
    // Out of view at once, on this monitor and its neighbours, before it grows to the screen's
    // size; the window system must have done so before the screen is read. The wait before the
    // capture runs from here.
    window_.goOutOfView();
    QElapsedTimer wait;
    wait.start();
    // What the window system said of the old geometry, and that the window is unmapped: the
    // full-screen state is then set as the window's property, for its next map, and never sent
    // to the window manager for a window it still shows.
    capture_->waitForWindowSystem();
    QCoreApplication::processEvents();
    window_.placeOverScreen(frozen);
    board_.setScale(frozen->devicePixelRatio());
    board_.setLayerSize(deviceGeometry(frozen).size());
    QCoreApplication::processEvents();
    capture_->waitForWindowSystem();
    // The rest of the wait is idle time: the memory the freeze needs is had and touched in it,
    // on both sides of the X server, so that nothing screen-sized is new after it.
    frozenDevice_ = deviceGeometry(frozen);
    prepareFreeze();
    QThread::msleep(static_cast<unsigned long>(
        std::max<qint64>(0, SessionDelays::of(waitBeforeCaptureMs) - wait.elapsed())));
    // While the desktop asks the user whether the program may take screenshots, the toolbar is
    // back at rest and "开始" says that it waits; out of view again before the next try.
    capture_->setWaitNotice([this, frozen](bool waiting) {
        if (waiting) {
            setMode(Mode::Rest);
            window_.showAtRest(true);
            return;
        }
        setMode(Mode::Whiteboard);
        window_.goOutOfView();
        capture_->waitForWindowSystem();
        QCoreApplication::processEvents();
        window_.placeOverScreen(frozen);
        QCoreApplication::processEvents();
        capture_->waitForWindowSystem();
        QThread::msleep(static_cast<unsigned long>(SessionDelays::of(waitBeforeCaptureMs)));
    });
    try {
        // Shown as soon as the capture allows (on X11 while the pixels come), and painted once
        // the picture is in: the next events it handles.
        CaptureScreen([this] { window_.showOverScreen(); });
    } catch (const std::exception& e) {
        // Nothing may stay out of view, or over the screen without a picture: back to rest,
        // then report.
        setMode(Mode::Rest);
        window_.showAtRest(false);
        window_.showError(QString::fromUtf8(e.what()));
        return;
    }
    window_.showFrozen(frozen);
}

void WhiteboardSession::startWith(std::vector<Board::OpenedPage> pages) {
    if (mode_ != Mode::Rest || pages.empty()) return;
    QScreen* screen = screenToFreeze_();
    if (!screen) {
        window_.showError(QCoreApplication::translate("WhiteboardMode", "No screen to capture"));
        return;
    }
    startedElsewhere_ = false;
    setMode(Mode::Whiteboard);
    window_.goOutOfView();
    window_.placeOverScreen(screen);
    frozenDevice_ = deviceGeometry(screen);
    board_.setScale(screen->devicePixelRatio());
    board_.setLayerSize(frozenDevice_.size());
    board_.startWith(std::move(pages), capture_->pixelFormat());
    window_.showOverScreen();
    window_.showFrozen(screen);
}

// The window's paint memory at the screen's size and its pages had; then at once: on a thread
// of its own the capture's side, which first has the X server touch the window's new shared
// memory and then gets its own memory ready, and on this thread every page of the window's
// touched. The X server and both threads work meanwhile.
void WhiteboardSession::prepareFreeze() {
    const QSize shown = window_.beginPaintMemory();
    std::thread captureSide([this, shown] {
        capture_->prepareToShow(shown);
        capture_->prepare(frozenDevice_);
    });
    window_.finishPaintMemory();
    captureSide.join();
}

void WhiteboardSession::CaptureScreen(const std::function<void()>& cover) {
    board_.start(capture_->grabThenShow(frozenDevice_, cover), capture_->pixelFormat());
}

void WhiteboardSession::end() {
    board_.end();
    capture_->release(); // nothing screen-sized is kept at rest
    setMode(Mode::Rest);
    window_.showEnded(startedElsewhere_);
    startedElsewhere_ = false;
    for (int ms : {freeAfterPaintMs, freeAfterWindowSystemMs})
        QTimer::singleShot(ms, this, [this] {
            if (mode_ != Mode::Rest) return;
            // Qt converts and scales large pictures on its pool of threads, one a processor;
            // idle, they stay half a minute, each with its stack's pages and its own cache of
            // freed blocks, which the heap cannot give back while they hold it. Nothing waits
            // for them at rest: they end now (none is ended while it works).
            QThreadPool::globalInstance()->waitForDone(0);
            returnFreedMemory();
        });
}
