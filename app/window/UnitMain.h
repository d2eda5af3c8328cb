#pragma once
// The program's one window. At rest a borderless toolbar at the top right of the primary
// screen; in whiteboard mode it covers that screen with the frozen picture. It holds the
// Board and puts together its two parts: the board view (the layers, the pointer on them,
// the keys and the text box) and the toolbar panel above it (the controls). Here are the
// window's own jobs: the mode and the capture, the window's place, and what each toolbar
// control does to the Board.

#include "Board.h"
#include "BoardKeys.h"
#include "CaptureFactory.h"

#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScreen;
class QTimer;
class GlobalShortcut;
class OptionsKeeper;
struct KeptOptions;
class TBoardView;
class TToolbarPanel;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // The mode flag: the start button's caption follows it.
    enum class Mode { Rest, Whiteboard };

    explicit TfrmMain(std::unique_ptr<ScreenCapture> capture = makeScreenCapture(),
                      QWidget* parent = nullptr);

    // Read by tests.
    Mode mode() const { return btnStartTag; }
    const Board& board() const { return board_; }
    TBoardView* boardView() const { return view_; }
    TToolbarPanel* panel() const { return Panel1; }
    QPushButton* startButton() const;
    QLineEdit* textBox() const;
    QLabel* fontLabel() const;
    QButtonGroup* toolButtons() const;
    QButtonGroup* thicknessButtons() const;

    // Starts whiteboard mode, or ends it as "退出" does; but when the drawing is not saved the
    // first call only shows a note, and a second within 3 seconds ends it. For Esc, the
    // global shortcut and commands from another start of the program.
    void toggleWhiteboardMode();
    // Another start of the program asked for the toolbar: shown, raised and active.
    void comeForward();
    // The options of this run (kept ones and the command line's): the window follows them
    // and writes the user's changes through the keeper. Without one, the defaults.
    void useOptions(OptionsKeeper* keeper);
    // The global shortcut the window grabs and changes as the options say.
    void useShortcut(GlobalShortcut* shortcut);
    const KeptOptions& options() const;
    // The entries of the options menu a right click on the toolbar's bare surface opens.
    void fillOptionsMenu(QMenu& menu);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The window's size is fixed in either mode (equal minimum and maximum), so that no window
    // manager stretches or trims it.
    void setWindowSize(QSize size);
    // Where the toolbar rests on the primary screen.
    QPoint restPlace() const;
    // A toolbar left outside every screen (a monitor unplugged, the primary switched) comes
    // back to its rest place.
    void keepToolbarOnScreen();
    // Where the window may lie so that the whole panel stays on a screen.
    QPoint keepPanelOnScreen(QPoint windowPos) const;
    void watchScreens();
    void setMode(Mode mode);
    // Whiteboard mode's place (out of view until shown) and the place at rest.
    void placeOverScreen(QScreen* frozen);
    void placeAtRest();
    // Shows the window active, so that its text box gets the keyboard and an input method
    // places its candidates there: activation is requested until it is confirmed.
    void showActive();

    // The design's handlers (a group's handler bears the name of one member).
    void FormCreate();
    void FormClose();
    void btnStartClick();
    void startWhiteboardMode();
    QScreen* screenToFreeze() const;
    // The options and their menu.
    void grabShortcut();
    void rememberToolbarPlace();
    void showOptionsMenu(QPoint global);
    void changeOptions(const std::function<void(KeptOptions&)>& change);
    void choosePage(Board::Page page);
    void chooseFolder();
    void openPictureFolder();
    void chooseShortcut();
    void endWhiteboardMode();
    // The capture into the Board; cover() shows the window over the screen as soon as the
    // capture allows.
    void CaptureScreen(const std::function<void()>& cover);
    // During the wait before the capture: the window's backing store at its full size and the
    // capture's memory, every page of them touched on both sides of the X server.
    void prepareFreeze(const QRect& device);
    void btnCloseClick();
    void imgColorMouseDown(QPoint at);
    void StiftBtnClick(int tag);
    void Dicke1BtnClick(int tag);
    void lbFontClick();
    void btnSaveClick();
    // A colour picked from the palette or by key.
    void pickColour(TColor colour);
    // A key of whiteboard mode that stands for a toolbar control.
    void controlKey(BoardKeyAction key);

    // Private fields.
    int savedLeft = 0;
    int savedTop = 0;
    Mode btnStartTag = Mode::Rest;
    Board board_; // sized and scaled for the primary screen at start
    std::unique_ptr<ScreenCapture> capture_;

    // The window's parts, bottom to top: the view (and, topmost, its text box) and the panel.
    TBoardView* view_ = nullptr;
    TToolbarPanel* Panel1 = nullptr;
    QTimer* moveSettled_ = nullptr; // a window manager's move has ended: check the panel's place
    bool endArmed_ = false;         // the note is up: the next toggle ends whiteboard mode
    OptionsKeeper* options_ = nullptr;
    QRect frozenDevice_; // the monitor whiteboard mode covers, in device pixels
    GlobalShortcut* shortcut_ = nullptr;
    QTimer* noteTimer_ = nullptr;
};
