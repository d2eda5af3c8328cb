#pragma once
// The board view (imgEdit): the window's surface beneath the toolbar panel, where the layers,
// the eraser marker, the selection's frame and the overlays are painted. It paints through the
// presenter its mode chose (Presenter.h), repaints what the Board's document reports as
// changed, and hands its events on to the parts that each do one thing with them:
//   PointerInput    mouse, tablet and touch events as samples; the fingers through Gestures
//   PointerRouter   each sample to the Board, the zoomed picture's drag, the text box, the laser
//   ViewPort        the zoom and the drag of the zoomed picture
//   TextEntry       the text box (etIn) and its input method
//   Overlays        the laser's dot and trail, the spotlight, their frames
//   Note            the short note in the corner
// Keys of whiteboard mode become boardKey, whose command is the key's. The view covers the
// whole window; the panel lies above it, and the text box above both.

#include "Board.h"
#include "BoardKeys.h"
#include "Gestures.h"
#include "LaserTrail.h"
#include "Presenters.h"
#include "SelectionFrame.h"
#include "Spotlight.h"
#include "ViewPort.h"

#include <QWidget>

class Note;
struct ModePolicy;
class Overlays;
class PointerInput;
class PointerRouter;
class TTextBox;
class TextEntry;

class TBoardView : public QWidget, private DocumentListener {
    Q_OBJECT
public:
    // The view is a child of window, and listens to the board's document from then on: what
    // changed is painted again, and the text box closes when the board drops its text.
    TBoardView(Board& board, QWidget* window);
    ~TBoardView() override;

    // The text box is made last, so that it lies above everything made before it.
    void createTextBox();
    TTextBox* textBox() const;

    // A mode starts (its policy: ModePolicy.h): the presenter, the zoom, the overlays and the
    // keys of whiteboard mode follow it.
    void showMode(const ModePolicy& mode);
    // Hides the text box, its text dropped; the keyboard goes back to the view, where no
    // control has it.
    void hideTextBox();
    // Paints the whole window once more after the next paint has reached the screen.
    void repaintAfterNextPaint() { repaintAfterFirstPaint_ = true; }
    // The short note in the corner away from the toolbar (over the picture, never in it);
    // an empty text takes it away. With hideAfterMs it goes by itself after that time.
    void showNote(const QString& text, int hideAfterMs = 0);
    // How a tablet's pen and touch, and the mouse, draw from their next press (Board::setInk).
    void setInk(Board::InkChoice penAndTouch, Board::InkChoice mouse);
    // The pointer went onto the toolbar: the laser's dot goes (its trail fades).
    void pointerLeft();
    // While live mode grabs the screen for "存" the selection, the laser and the spotlight are
    // not shown.
    void setOverlaysHidden(bool hidden);

    // The parts the commands reach (CommandsHost.h), and what tests read.
    ViewPort& viewport() { return viewport_; }
    Overlays& overlays() const { return *overlays_; }
    TextEntry& textEntry() const { return *text_; }
    double zoomFactor() const { return viewport_.factor(); }
    const Spotlight& spotlight() const;
    const LaserTrail& laser() const;

    static constexpr qreal palmAcross = Gestures::palmAcross;
    static constexpr int afterPalmMs = Gestures::afterPalmMs;

signals:
    // The picture or the marker changed on the window (the board said where).
    void boardChanged();
    // The pen's eraser end came to the picture (true), or its tip again (false): the eraser is
    // the tool meanwhile, then the tool before it.
    void eraserEnd(bool on);
    // A key of whiteboard mode, while it means something (no text box open, no button held):
    // what it does is its command's.
    void boardKey(BoardKeyAction key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    // What the board's document says changed (DocumentListener).
    void areasChanged(const std::vector<QRect>& areas) override;
    void pageTurned() override { viewport_.pageChanged(); }
    void textClosed() override { hideTextBox(); }
    void selectionChanged() override;
    // The zoom left 1x or came back to it: the zoomed presenter, or the mode's.
    void choosePresenter();
    void viewMoved();

    Board& board_;
    ViewPort viewport_;
    SelectionFrame selection_;
    FrozenPresenter frozen_;
    ZoomedPresenter zoomed_;
    LiveInkPresenter live_;
    Presenter* modePresenter_ = &frozen_; // chosen when the mode starts
    Presenter* presenter_ = &frozen_;     // and, zoomed, the zoomed one
    Overlays* overlays_ = nullptr;
    TextEntry* text_ = nullptr;
    Note* note_ = nullptr;
    PointerRouter* router_ = nullptr;
    PointerInput* input_ = nullptr;
    bool drawing_ = false; // whiteboard or live mode: the keys of whiteboard mode act
    bool repaintAfterFirstPaint_ = false;
};
