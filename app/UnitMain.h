#pragma once
// The program's one window: a thin layer over the Board. At rest a borderless toolbar at the
// top right of the primary screen; in whiteboard mode it covers that screen with the frozen
// picture. Each handler turns a Qt event into a Board call and repaints what the Board
// reports as changed; the layers and the eraser marker are painted by the window itself
// beneath its toolbar panel.

#include "Board.h"
#include "ScreenCapture.h"
#include "TextBox.h"

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>

class QKeyEvent;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(std::unique_ptr<ScreenCapture> capture = makeScreenCapture(),
                      QWidget* parent = nullptr);

    // Read by tests.
    int mode() const { return btnStartTag; }
    const Board& board() const { return board_; }
    QWidget* panel() const { return Panel1; }
    QPushButton* startButton() const { return btnStart; }
    QLineEdit* textBox() const { return etIn; }
    QLabel* fontLabel() const { return lbFont; }
    QButtonGroup* toolButtons() const { return tools_; }
    QButtonGroup* thicknessButtons() const { return thicknesses_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    QToolButton* addToolbarButton(QWidget* bar, QButtonGroup* group, int tag, const char* hint,
                                  const char* icon, const char* objectName, bool showHint);
    // The window at rest: the panel with its margins. The window's size is fixed in either
    // mode (equal minimum and maximum), so that no window manager stretches or trims it.
    QSize toolbarSize() const;
    void setWindowSize(QSize size);
    // Where the toolbar rests: its right edge on the primary screen's right edge, 30 below its
    // top.
    QPoint restPlace() const;
    // A toolbar left outside every screen (a monitor unplugged, the primary switched) comes
    // back to its rest place.
    void keepToolbarOnScreen();
    // A point of the window in the layers' device pixels.
    QPoint toDevice(QPointF logical) const;
    // The mode flag and the start button's caption.
    void setMode(int tag);
    // Shows the window active, so that its text box gets the keyboard and an input method
    // places its candidates there: activation is requested until it is confirmed.
    void showActive();

    void FormCreate();
    void FormClose();
    void btnStartClick();
    void startWhiteboardMode();
    void endWhiteboardMode();
    void CaptureScreen();
    // The window's backing store at its full size, every page touched (during the wait).
    void preparePaintMemory();
    void btnCloseClick();
    void Panel1MouseDown(QMouseEvent* event);
    void Panel1MouseMove();
    void ToolBar1MouseMove();
    void imgColorMouseDown(QPoint at);
    void imgColorMouseMove();
    void StiftBtnClick(int tag);
    void Dicke1BtnClick(int tag);
    void lbFontClick();
    void btnSaveClick();
    void copyPicture();
    void imgEditMouseDown(QPoint at);
    void imgEditMouseMove(QPoint at);
    void imgEditMouseUp(QPoint at);
    // A key typed in the text box; true when it was the Enter that paints the text.
    bool etInKeyPress(QKeyEvent* key);
    void openTextBox(QPoint at);
    // Hides the text box; the keyboard goes back to the window, with no control focused.
    void hideTextBox();
    // The window moved by hand (no window manager to do it), the panel kept on a screen.
    void followManualMove(QPoint pointer);
    // Where the window may lie so that the whole panel (its bare surface and its buttons)
    // stays on a screen: held at the edge of the screen nearest to it.
    QPoint keepPanelOnScreen(QPoint windowPos) const;
    void showLabelFont();
    // Asks for a repaint of what the Board changed since the last call.
    void repaintChanges();

    // Private fields.
    int savedLeft = 0;
    int savedTop = 0;
    int btnStartTag = 0; // the mode flag: 0 at rest, 1 in whiteboard mode
    Board board_;        // sized and scaled for the primary screen at start

    // Pointer events on the window's own surface: the target a press holds them for.
    Board::Target pressed_ = Board::Target::Surface;
    bool manualMove_ = false;
    QPoint moveGrab_;
    QTimer* moveSettled_ = nullptr; // a window manager's move has ended: check the panel's place

    // Child widgets, in creation order.
    QWidget* Panel1 = nullptr;
    QLabel* lbFont = nullptr;
    QLabel* imgColor = nullptr;
    QPushButton* btnStart = nullptr;
    QWidget* ToolBar1 = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* ToolBar2 = nullptr;
    QPushButton* btnSave = nullptr;
    TTextBox* etIn = nullptr;
    QButtonGroup* tools_ = nullptr;
    QButtonGroup* thicknesses_ = nullptr;

    std::unique_ptr<ScreenCapture> capture_;
    BandComposer bands_; // every repaint is composed through it
    bool repaintAfterFirstPaint_ = false;
};
