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
// A start runs the event loop in its waits (out of view, the capture, the desktop's question),
// so a key, --toggle, --live or --quit may come before it is done: such a request is
// remembered and carried out once the start is done, in the order they came (two quick presses
// start whiteboard mode and end it again). The mode and the window never disagree.

#include "Board.h"
#include "ScreenCapture.h"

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
    // The mode flag; the design keeps it in the start button's Tag (btnStartTag).
    enum class Mode { Rest, Whiteboard, Live };

    // screenToFreeze: the monitor "开始" freezes now (nullptr: none to be had).
    WhiteboardSession(Board& board, std::unique_ptr<ScreenCapture> capture, SessionWindow& window,
                      std::function<QScreen*()> screenToFreeze, QObject* parent = nullptr);

    Mode mode() const { return mode_; }
    // In live mode: the pointer and the keyboard pass through to the windows below.
    bool passingThrough() const { return passing_; }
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
    // below, without the toolbar. Throws CaptureError when it cannot be had.
    QImage liveScreen();
    // Runs request now, or, while a start is under way or earlier requests wait for one, once
    // those are done (--quit, "关": the window closes after the start, never in the middle).
    void whenSettled(std::function<void()> request);

    // How long the window stays out of view before the screen is read: the window system and
    // compositors take it away (fading it, on some) within this time (as it runs:
    // SessionDelays::of).
    static constexpr int waitBeforeCaptureMs = 200;
    // How long the note waits for the second press (as it runs: SessionDelays::of).
    static constexpr int secondPressMs = 3000;

private:
    void start();
    void end();
    void startLive();
    void setPassing(bool passing);
    void setMode(Mode mode);
    // The capture into the Board; cover() shows the window over the screen as soon as the
    // capture allows.
    void CaptureScreen(const std::function<void()>& cover);
    // In the wait: the memory the freeze needs, had and touched on both sides of the X server.
    void prepareFreeze();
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
    Mode mode_ = Mode::Rest;
    bool passing_ = false;
    bool startedElsewhere_ = false;      // by a key or --toggle: the keyboard goes back at the end
    QRect frozenDevice_;                 // the monitor whiteboard mode covers, in device pixels
    Dropping armed_ = Dropping::Nothing; // the note is up: the same press again goes ahead
    QTimer* noteTimer_ = nullptr;
    bool starting_ = false;                     // start() or startLive() is under way
    bool runningWaiting_ = false;               // a request that waited is being carried out
    std::deque<std::function<void()>> waiting_; // the requests that came meanwhile, in order
};
