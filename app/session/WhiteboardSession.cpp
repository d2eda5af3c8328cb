#include "WhiteboardSession.h"

#include "FreedMemory.h"
#include "ScreenGeometry.h"
#include "SessionWindow.h"

#include <QCoreApplication>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <thread>

WhiteboardSession::WhiteboardSession(Board& board, std::unique_ptr<ScreenCapture> capture,
                                     SessionWindow& window,
                                     std::function<QScreen*()> screenToFreeze, SessionTimes times,
                                     QObject* parent)
    : QObject(parent), board_(board), capture_(std::move(capture)), window_(window),
      screenToFreeze_(std::move(screenToFreeze)), times_(times), waitTimer_(new QTimer(this)) {
    waitTimer_->setSingleShot(true);
    connect(waitTimer_, &QTimer::timeout, this, [this] {
        const std::function<void()> next = std::move(afterWait_);
        afterWait_ = {};
        if (next) next();
    });
    // While the desktop asks the user whether the program may take screenshots, the toolbar is
    // back at rest and "开始" says that it waits; out of view again before the next try.
    capture_->setWaitNotice([this](bool waiting, std::function<void()> goOn) {
        desktopWaits(waiting, std::move(goOn));
    });
}

void WhiteboardSession::setMode(Mode mode) {
    mode_ = mode;
    armed_ = Dropping::Nothing; // a note about ending belongs to the mode it was shown in
    window_.showMode(policyOf(mode));
}

bool WhiteboardSession::settled() const {
    return !starting_ && waiting_.empty();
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
    // Carried out from the event loop, once the start's last step has returned.
    if (!waiting_.empty()) QTimer::singleShot(0, this, &WhiteboardSession::runWaitingRequests);
}

void WhiteboardSession::settle(State state) {
    state_ = state;
    starting_ = false;
    frozen_ = nullptr;
    afterStart();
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
    } else if (!policyOf(mode_).keptBackground) {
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
    else if (policyOf(mode_).passesThrough && !board_.strokes().isDrawing())
        setPassing(state_ != State::LivePassing);
}

// The ink covers the monitor whiteboard mode would freeze; the screen below runs on.
void WhiteboardSession::startLive() {
    // In one go, but what comes during the window's calls waits for its end all the same.
    starting_ = true;
    QScreen* screen = screenToFreeze_();
    if (!screen) {
        window_.showError(QCoreApplication::translate("WhiteboardMode", "No screen to capture"));
        settle(State::Rest);
        return;
    }
    const QString unavailable = window_.liveUnavailable();
    if (!unavailable.isEmpty()) {
        window_.showError(unavailable);
        settle(State::Rest);
        return;
    }
    startedElsewhere_ = true; // whatever started it, passing through gives the keyboard back
    window_.rememberKeyboard();
    frozenDevice_ = deviceGeometry(screen);
    board_.setScale(screen->devicePixelRatio());
    board_.setLayerSize(frozenDevice_.size());
    board_.startLive(frozenDevice_.size());
    state_ = State::LiveDrawing;
    setMode(Mode::Live);
    window_.showLive(screen);
    settle(State::LiveDrawing);
}

void WhiteboardSession::setPassing(bool passing) {
    state_ = passing ? State::LivePassing : State::LiveDrawing;
    armed_ = Dropping::Nothing;
    window_.showNote({});
    window_.passThrough(passing);
}

void WhiteboardSession::liveScreen(ScreenCapture::Answered answered) {
    liveAsked_.push_back(std::move(answered));
    if (liveAsked_.size() > 1) return; // one under way: its picture answers this one too
    window_.hidePanel(true);
    capture_->waitForWindowSystem();
    // The compositor shows the screen without the panel once the wait is over.
    afterWait_ = [this] {
        capture_->request(
            frozenDevice_, [] {},
            [this](const ScreenCapture::Answer& answer) {
                window_.hidePanel(false);
                const std::vector<ScreenCapture::Answered> asked = std::move(liveAsked_);
                liveAsked_.clear();
                for (const ScreenCapture::Answered& a : asked)
                    a(answer);
            });
    };
    waitTimer_->start(times_.waitBeforeCaptureMs);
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
    noteTimer_->start(times_.secondPressMs);
    return false;
}

// Whiteboard mode covers the chosen monitor as it is at the press: wherever it lies on the
// desktop, its device pixels shown one to one.
void WhiteboardSession::start() {
    QScreen* frozen = screenToFreeze_();
    if (!frozen) {
        window_.showError(QCoreApplication::translate("WhiteboardMode", "No screen to capture"));
        afterStart();
        return;
    }
    starting_ = true;
    frozen_ = frozen;
    setMode(Mode::Whiteboard);
    hide(true);
}

// Out of view at once, on this monitor and its neighbours, before it grows to the screen's
// size; the window system must have done so before the screen is read. The wait before the
// capture runs from here.
void WhiteboardSession::hide(bool firstTry) {
    state_ = State::Hiding;
    window_.goOutOfView();
    outOfView_.start();
    // What the window system said of the old geometry, and that the window is unmapped, is
    // handled by the event loop before the window is placed: the full-screen state is then set
    // as the window's property, for its next map, and never sent to the window manager for a
    // window it still shows.
    capture_->waitForWindowSystem();
    QTimer::singleShot(0, this, [this, firstTry] { placeOverScreen(firstTry); });
}

void WhiteboardSession::placeOverScreen(bool firstTry) {
    QScreen* frozen = frozen_;
    window_.placeOverScreen(frozen);
    if (firstTry) {
        board_.setScale(frozen->devicePixelRatio());
        board_.setLayerSize(deviceGeometry(frozen).size());
    }
    // The window's new geometry handled by the event loop, then sent and carried out.
    QTimer::singleShot(0, this, [this, firstTry] {
        capture_->waitForWindowSystem();
        if (firstTry) {
            // The rest of the wait is idle time: the memory the freeze needs is had and touched
            // in it, on both sides of the X server, so that nothing screen-sized is new after it.
            frozenDevice_ = deviceGeometry(frozen_);
            prepareFreeze();
        }
        afterWait_ = [this] { CaptureScreen(); };
        const qint64 left = firstTry ? times_.waitBeforeCaptureMs - outOfView_.elapsed()
                                     : times_.waitBeforeCaptureMs;
        waitTimer_->start(int(std::max<qint64>(0, left)));
    });
}

void WhiteboardSession::desktopWaits(bool waiting, std::function<void()> goOn) {
    if (state_ != State::Capturing && state_ != State::WaitingForDesktop) {
        if (goOn) goOn(); // not a start's capture (the live screen's): nothing to show
        return;
    }
    if (waiting) {
        state_ = State::WaitingForDesktop;
        setMode(Mode::Rest);
        window_.showAtRest(true);
        return;
    }
    // hide() leads to the wait; its end asks the capture to go on instead of a new request.
    retry_ = std::move(goOn);
    setMode(Mode::Whiteboard);
    hide(false);
}

void WhiteboardSession::startWith(std::vector<Board::OpenedPage> pages) {
    if (mode_ != Mode::Rest || pages.empty()) return;
    QScreen* screen = screenToFreeze_();
    if (!screen) {
        window_.showError(QCoreApplication::translate("WhiteboardMode", "No screen to capture"));
        return;
    }
    startedElsewhere_ = false;
    state_ = State::Frozen;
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

void WhiteboardSession::CaptureScreen() {
    if (retry_) {
        // The desktop's question has been answered: the capture tries again.
        state_ = State::Capturing;
        const std::function<void()> goOn = std::move(retry_);
        retry_ = {};
        goOn();
        return;
    }
    state_ = State::Capturing;
    // Shown as soon as the capture allows (on X11 while the pixels come), and painted once the
    // picture is in: the next events it handles.
    capture_->request(
        frozenDevice_, [this] { window_.showOverScreen(); },
        [this](const ScreenCapture::Answer& answer) { captured(answer); });
}

void WhiteboardSession::captured(const ScreenCapture::Answer& answer) {
    if (!answer.error.isEmpty()) {
        // Nothing may stay out of view, or over the screen without a picture: back to rest,
        // then report.
        state_ = State::Rest;
        setMode(Mode::Rest);
        window_.showAtRest(false);
        window_.showError(answer.error);
        settle(State::Rest);
        return;
    }
    QScreen* frozen = frozen_;
    board_.start(answer.picture, capture_->pixelFormat());
    window_.showFrozen(frozen);
    settle(State::Frozen);
}

void WhiteboardSession::end() {
    board_.end();
    capture_->release(); // nothing screen-sized is kept at rest
    state_ = State::Rest;
    setMode(Mode::Rest);
    window_.showEnded(startedElsewhere_);
    startedElsewhere_ = false;
    for (int ms : {times_.freeAfterPaintMs, times_.freeAfterWindowSystemMs})
        QTimer::singleShot(ms, this, [this] {
            if (mode_ != Mode::Rest) return;
            // Qt's pool threads (large pictures converted and scaled) stay idle half a minute,
            // each holding its stack and freed blocks: at rest they end now (none that works).
            QThreadPool::globalInstance()->waitForDone(0);
            returnFreedMemory();
        });
}
