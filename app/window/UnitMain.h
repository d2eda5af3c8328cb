#pragma once
// The program's one window. At rest a borderless toolbar at the top right of the primary
// screen; in whiteboard mode it covers that screen with the frozen picture. It holds the Board
// and puts together its parts: the board view (the layers, the pointer on them, the text box),
// the toolbar panel above it (the controls), the commands the controls and keys trigger, the
// options and their menu, the toolbar's place, and the whiteboard session, which moves the
// window between its two modes through the narrow interface the window gives it. What it asks
// of the desktop beyond Qt (the global shortcuts, another program's keyboard, live mode's
// ink window, its activation) goes through the window system it is given.

#include "Board.h"
#include "CaptureFactory.h"
#include "PaintMemory.h"
#include "SessionWindow.h"
#include "WhiteboardSession.h"
#include "WindowSystem.h"

#include <QWidget>
#include <memory>

class Commands;
class OptionsKeeper;
class OptionsMenu;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScreen;
class TBoardView;
class TToolbarPanel;
class ToolbarPlace;
class WindowForCommands;
struct KeptOptions;

class TfrmMain : public QWidget, private SessionWindow {
    Q_OBJECT
public:
    using Mode = WhiteboardSession::Mode;

    // times: the session's waits (the program's own unless a test gives shorter ones).
    explicit TfrmMain(std::unique_ptr<ScreenCapture> capture = makeScreenCapture(),
                      std::unique_ptr<WindowSystem> windowSystem = makeWindowSystem(),
                      SessionTimes times = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Read by tests.
    Mode mode() const { return session_->mode(); }
    // No start under way, nothing waiting for one.
    bool settled() const { return session_->settled(); }
    const Board& board() const { return board_; }
    TBoardView* boardView() const { return view_; }
    Commands* commands() const { return commands_; }
    TToolbarPanel* panel() const { return Panel1; }
    QPushButton* startButton() const;
    QLineEdit* textBox() const;
    QLabel* fontLabel() const;
    QButtonGroup* toolButtons() const;
    QButtonGroup* thicknessButtons() const;

    // Esc, the global shortcut, --toggle: the session's toggle (WhiteboardSession.h).
    void toggleWhiteboardMode();
    // --live, its shortcut, its menu entry: live mode, drawing or passing through.
    void toggleLiveMode();
    // Files given on the command line (or handed over by a later start): opened in whiteboard
    // mode (LessonCommands::openFiles).
    void openFiles(const QStringList& files);
    // A problem of the program's own (a full disk under the kept session), in the note.
    void tellProblem(const QString& text);
    static constexpr int problemNoteMs = 6000; // long enough to read a sentence
    bool passingThrough() const { return session_->passingThrough(); }
    // Another start of the program asked for the toolbar: shown, raised and active.
    void comeForward();
    // --quit from another start: the window closes (a start under way is finished first).
    void quit();
    // The options of this run (kept ones and the command line's): the window follows them
    // and writes the user's changes through the keeper. Without one, the defaults.
    void useOptions(OptionsKeeper* keeper);
    // The global shortcuts (whiteboard mode's and live mode's) grabbed as the options say, and
    // changed with them from now on; pressed, they toggle their mode.
    void grabShortcuts();
    // Whiteboard mode's shortcut grabbed again: another start changed it (--shortcut).
    void grabShortcut();
    const KeptOptions& options() const;
    // The entries of the options menu a right click on the toolbar's bare surface opens.
    void fillOptionsMenu(QMenu& menu);
    // A sentence for the user: the note over the picture in whiteboard and live mode (for
    // hideAfterMs, or until another note when 0); at rest, where the toolbar leaves no room for
    // it, a tooltip under the toolbar (Qt's time for its length when 0).
    void tellUser(const QString& text, int hideAfterMs);
signals:
    // The drawing may have changed: a stroke, undo, a page, a save.
    void drawingChanged();
    // The drawing was dropped on purpose: whiteboard or live mode ended, or the window closed.
    void drawingDropped();
    // Whiteboard mode shows its pages: over the frozen screen, or over opened pages.
    void whiteboardStarted();
    // Pages were saved: "存", the lesson's PDF, the lesson as a file.
    void pagesSaved();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the session asks of the window (SessionWindow.h).
    void showMode(const ModePolicy& mode) override;
    void goOutOfView() override;
    void placeOverScreen(QScreen* frozen) override;
    QSize beginPaintMemory() override;
    void finishPaintMemory() override;
    void showOverScreen() override;
    void showFrozen(QScreen* frozen) override;
    void showAtRest(bool waiting) override;
    void rememberKeyboard() override;
    void showEnded(bool keyboardBack) override;
    void showNote(const QString& text) override;
    void showError(const QString& text) override;
    QString liveUnavailable() override;
    void showLive(QScreen* screen) override;
    void passThrough(bool passing) override;
    void hidePanel(bool hidden) override;
    // Shown, raised and made active (the window system confirms it later).
    void showActivated();
    // The ink window's input region: the panel only (passing through), or all of it.
    void takeInputOn(bool panelOnly);

    // The window as live mode's ink (an alpha channel, above every window; on X11 the window
    // manager bypassed, so that no frame of its own takes the pointer where the ink lets it
    // through) or as the toolbar again: a new native window either way, hidden.
    void becomeInkWindow(bool ink);

    // The window's size is fixed in either mode (equal minimum and maximum), so that no window
    // manager stretches or trims it.
    void setWindowSize(QSize size);
    // At the toolbar's place at rest, at its size, the panel in its place.
    void placeAtRest();
    // The window's size at rest: the panel with its margins.
    QSize restSize() const;
    // "大按钮": the panel at twice its size, or at the design's.
    void useBigButtons(bool on);
    void repaintView();

    // The design's handlers.
    void FormCreate();
    void FormClose();
    void btnStartClick();
    void btnCloseClick();

    bool closeWhenWritten_ = false; // "关" or --quit came while a PDF was being written
    int savedLeft = 0; // the toolbar's place at rest, while whiteboard mode covers the screen
    int savedTop = 0;
    Board board_; // sized and scaled for the primary screen at start
    // The window's parts, bottom to top: the view (and, topmost, its text box) and the panel.
    TBoardView* view_ = nullptr;
    TToolbarPanel* Panel1 = nullptr;
    std::unique_ptr<WindowForCommands> commandsHost_; // what the commands ask of the window
    Commands* commands_ = nullptr;
    OptionsMenu* optionsMenu_ = nullptr;
    ToolbarPlace* place_ = nullptr;
    WhiteboardSession* session_ = nullptr;
    PaintMemory paintMemory_; // the backing store got ready in the wait
    std::unique_ptr<WindowSystem> windowSystem_;
    KeyboardOwner previousKeyboard_; // a slide show's window, while whiteboard mode lasts
};
