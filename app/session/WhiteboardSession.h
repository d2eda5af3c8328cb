#pragma once
// A whiteboard session: the mode (at rest, whiteboard mode over a frozen screen, or live mode:
// ink over the running screen) and the way between them. "开始" hides the window, waits, captures
// the screen into the Board and shows the window over it; "退出" puts everything back. Esc, the
// global shortcut and --toggle never drop an unsaved drawing on one press: the first shows a note,
// a second within 3 s ends. The session reaches its window only through SessionWindow, so that it
// runs with the fixed-picture capture and no window at all.
//
// Live mode: --live, its global shortcut and its menu entry go from rest to drawing, from
// drawing to passing through (the ink stays, the pointer and the keyboard reach the windows
// below) and back to drawing. "退出", Esc and --toggle end it with the rule above.
//
// The session is a state machine driven by timers and the capture's answer, never by a nested
// event loop or a sleep:
//   Rest --start--> Hiding --wait over--> Capturing --picture--> Frozen --end--> Rest
//   Capturing --error--> Rest;  Capturing --desktop asks--> WaitingForDesktop
//   WaitingForDesktop --answered--> Hiding (again, the window out of view) ...;  --error--> Rest
//   Rest --live--> LiveDrawing <--live--> LivePassing --end--> Rest
// Hiding, Capturing and WaitingForDesktop pass: a key, --toggle, --live or --quit that comes
// in one of them is remembered and carried out once the start is done, in the order they came
// (two quick presses start whiteboard mode and end it again). The mode and the window never
// disagree. The waits are the session's SessionTimes.

#include "Board.h"
#include "ModePolicy.h"
#include "ScreenCapture.h"
#include "SessionTimes.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QScreen;
class QTimer;
class SessionWindow;

class WhiteboardSession : public QObject {
    Q_OBJECT
public:
    // The mode; its policy (ModePolicy.h) is what the window is told.
    using Mode = SessionMode;
    // Where the session is (see above). Rest, Frozen, LiveDrawing and LivePassing are settled.
    enum class State {
        Rest,
        Hiding,
        Capturing,
        WaitingForDesktop,
        Frozen,
        LiveDrawing,
        LivePassing
    };

    // screenToFreeze: the monitor "开始" freezes now (nullptr: none to be had).
    WhiteboardSession(Board& board, std::unique_ptr<ScreenCapture> capture, SessionWindow& window,
                      std::function<QScreen*()> screenToFreeze, SessionTimes times = {},
                      QObject* parent = nullptr);

    Mode mode() const { return mode_; }
    State state() const { return state_; }
    // No start under way, nothing waiting for one.
    bool settled() const;
    // In live mode: the pointer and the keyboard pass through to the windows below.
    bool passingThrough() const { return state_ == State::LivePassing; }
    // The screen's pixel format, as the capture reads it.
    PixelFormat pixelFormat() const { return capture_->pixelFormat(); }

    // "开始" and "退出": start whiteboard mode, or end it at once.
    void startOrEnd();
    // Esc, the global shortcut, --toggle: start, or end; but with a drawing not saved the first
    // call only shows the note, and a second within 3 s ends.
    void toggle();
    // "关": whether the program may close now. In whiteboard mode with a drawing not saved the
    // first press only shows the note, and a second within 3 s closes (the rule of toggle()).
    bool mayClose();
    // --live, its shortcut, its menu entry: at rest, live mode, drawing; in live mode, from
    // drawing to passing through and back. In whiteboard mode nothing.
    void live();
    // "Open…", a file given on the command line: whiteboard mode over the opened pages, with no
    // frozen screen (nothing is captured).
    void startWith(std::vector<Board::OpenedPage> pages);
    // "存", Ctrl+S and Ctrl+C in live mode: the screen as it looks, the ink over what runs
    // below, without the toolbar, answered once the panel has been out of view for the wait
    // before a capture and the capture has answered (its error when it cannot be had).
    void liveScreen(ScreenCapture::Answered answered);
    // Runs request now, or, while a start is under way or earlier requests wait for one, once
    // those are done (--quit, "关": the window closes after the start, never in the middle).
    void whenSettled(std::function<void()> request);

private:
    void start();
    void end();
    void startLive();
    void setPassing(bool passing);
    void setMode(Mode mode);
    // Hiding: out of view, then (from the event loop, once the window system's answers are in)
    // over the screen at its size; fullWait: the whole wait before the capture from then on,
    // else what is left of it since the window went out of view.
    void hide(bool firstTry);
    void placeOverScreen(bool firstTry);
    // Capturing: the capture into the Board; the window is shown over the screen as soon as
    // the capture allows.
    void CaptureScreen();
    void captured(const ScreenCapture::Answer& answer);
    // The desktop asks the user (waiting), or has been answered and the capture tries again.
    void desktopWaits(bool waiting, std::function<void()> goOn);
    // In the wait: the memory the freeze needs, had and touched on both sides of the X server.
    void prepareFreeze();
    // The start is done, into a settled state: the requests that came meanwhile run next.
    void settle(State state);
    // What would drop the unsaved drawing: the first call arms it and shows the note, the same
    // call again within 3 s goes ahead (true).
    enum class Dropping { Nothing, End, Close };
    bool pressedTwice(Dropping what);
    // A request that must wait for the start under way: remembered, and true.
    bool deferred(void (WhiteboardSession::*request)());
    // The requests that waited, in order, once no start is under way.
    void afterStart();
    void runWaitingRequests();

    Board& board_;
    std::unique_ptr<ScreenCapture> capture_;
    SessionWindow& window_;
    std::function<QScreen*()> screenToFreeze_;
    SessionTimes times_;
    Mode mode_ = Mode::Rest;
    State state_ = State::Rest;
    QScreen* frozen_ = nullptr;       // the monitor the start under way freezes
    QTimer* waitTimer_ = nullptr;     // the wait before a capture
    std::function<void()> afterWait_; // what the wait leads to
    QElapsedTimer outOfView_;         // since the window went out of view
    std::function<void()> retry_;     // the capture's next try, after the desktop's question
    std::vector<ScreenCapture::Answered> liveAsked_; // what waits for the live screen
    bool startedElsewhere_ = false;      // by a key or --toggle: the keyboard goes back at the end
    QRect frozenDevice_;                 // the monitor whiteboard mode covers, in device pixels
    Dropping armed_ = Dropping::Nothing; // the note is up: the same press again goes ahead
    QTimer* noteTimer_ = nullptr;
    bool starting_ = false;                     // a start is under way (Hiding to Frozen)
    bool runningWaiting_ = false;               // a request that waited is being carried out
    std::deque<std::function<void()>> waiting_; // the requests that came meanwhile, in order
};
