#pragma once
// The board view: the window's surface beneath the toolbar panel, where the layers and the
// eraser marker are painted (imgBack, imgEdit, shSchwamm). It turns pointer events on the
// layers into Board calls and keys of whiteboard mode into their commands, runs the text box
// (etIn) and the zoom, and repaints what the Board reports as changed. It covers the whole window;
// the panel lies above it, and the text box above both.

#include "Board.h"
#include "BoardKeys.h"
#include "Composite.h"
#include "LaserTrail.h"
#include "Spotlight.h"

#include <QWidget>

class QEventPoint;
class QKeyEvent;
class QSinglePointEvent;
class QTabletEvent;
class QTouchEvent;
class QPainter;
class QLabel;
class QTimer;
class QMouseEvent;
class QWheelEvent;
class TTextBox;

class TBoardView : public QWidget, private DocumentListener {
    Q_OBJECT
public:
    // The view and the text box are children of window; the text box is made last, so that
    // it lies above everything made before it. It listens to the board's document from then
    // on: what changed is painted again, and the box closes when the board drops its text.
    TBoardView(Board& board, QWidget* window);
    ~TBoardView() override;

    TTextBox* textBox() const { return etIn; }
    void createTextBox();

    // In whiteboard mode the keys of whiteboard mode act (while the view has the keyboard).
    void setWhiteboardMode(bool on);
    // Hides the text box, its text dropped; the keyboard goes back to the view, where no
    // control has it.
    void hideTextBox();
    // Paints the whole window once more after the next paint has reached the screen.
    void repaintAfterNextPaint() { repaintAfterFirstPaint_ = true; }
    // The short note in the corner away from the toolbar (over the picture, never in it);
    // an empty text takes it away. With hideAfterMs it goes by itself after that time.
    void showNote(const QString& text, int hideAfterMs = 0);

    // Zoom: steps levels in (or out) around the pointer; back to 1x. While the spotlight is on,
    // the zoom keys and the wheel size its circle instead.
    void zoomAroundPointer(int steps);
    void zoomReset();
    double zoomFactor() const { return zoom_.factor(); }

    // How a tablet's pen and touch, and the mouse, draw from their next press (Board::setInk).
    void setInk(Board::InkChoice penAndTouch, Board::InkChoice mouse);

    // The spotlight (S) on or off; off again by Esc, which then does nothing else: true when
    // it was on.
    void toggleSpotlight();
    bool endSpotlight();
    const Spotlight& spotlight() const { return spotlight_; }
    // The pointer went onto the toolbar: the laser's dot goes (its trail fades).
    void pointerLeft();
    // While live mode grabs the screen for "存" the laser and the spotlight are not shown.
    void setOverlaysHidden(bool hidden);
    const LaserTrail& laser() const { return laser_; }

    // A contact this large (logical pixels across; about 25 mm on a usual touch screen) is a
    // palm or the side of a hand, not a finger; after a palm, new ink waits this long.
    static constexpr qreal palmAcross = 90;
    static constexpr int afterPalmMs = 400;
    // The selection tool: how near a stroke's ink a click picks it up, how near one of the
    // frame's handles, and a handle's side, in logical pixels of the screen.
    static constexpr double pickReach = 4, handleReach = 6;
    static constexpr qreal handleSide = 7;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the board's document says changed (DocumentListener).
    void areasChanged(const std::vector<QRect>& areas) override;
    void textClosed() override { hideTextBox(); }
    void selectionChanged() override;
    QRect selectionArea() const;
    void paintSelection(QPainter& painter, const QRegion& region);
    void paintPicture(QPainter& painter, const QRegion& region);
    void paintLive(QPainter& painter, const QRegion& region, const CompositeScene& scene);
    // The laser and the spotlight, over the picture.
    void paintOverlays(QPainter& painter, const QRegion& region);
    // The overlays' areas (window coordinates) to repaint, and their frames: while the trail
    // fades or the spotlight is on, a frame every 16 ms.
    void updateOverlays(std::vector<QRect>& areas);
    void overlayFrame();
    static long long nowMs(); // a steady clock's milliseconds
    // Paints the box's text (as Enter does) and closes the box.
    void commitTextBox();
    void fitTextBox();
    // A pointer's event, from the mouse, a tablet's pen or a finger.
    struct Pointer {
        Qt::MouseButton button; // the one pressed or let go
        Qt::MouseButtons buttons;
        QPointF position;      // in the view
        QPointF scenePosition; // in the window, with the fraction the device pixel has
        Qt::KeyboardModifiers modifiers;
    };
    Pointer pointerOf(const QSinglePointEvent& event) const;
    void pointerPress(const Pointer& p);
    void pointerMove(const Pointer& p);
    void pointerRelease(const Pointer& p);
    // The layers' pixel under the pointer (the device pixel, and through the zoom the picture
    // pixel shown there).
    QPoint toDevice(const Pointer& p) const;
    // ---- A tablet's pen and touch (BoardViewTouch.cpp)
    void touch(QTouchEvent* event);
    void touchBegins(const QTouchEvent& event);
    void touchMoves(const QTouchEvent& event);
    void touchEnds(const QTouchEvent& event);
    // A finger as the left button: its press, move and release.
    Pointer fingerOf(const QEventPoint& point, Qt::MouseButtons buttons) const;
    // The largest contact of the event, in logical pixels across, and where it lies.
    qreal contactSize(const QEventPoint& point) const;
    void pinch(const QTouchEvent& event);
    // Zoom: steps levels in (or out) around a window point; after it, a reset or a drag of
    // the picture, the view and the text box follow.
    void zoomAround(QPointF logical, int steps);
    void viewMoved();
    bool startsPan(Qt::MouseButton button) const;
    // The text box over its picture point, at the zoomed size.
    void placeTextBox();
    void imgEditMouseDown(QPoint at);
    void imgEditMouseMove(QPoint at, bool straight);
    bool drawingFigure() const;
    void imgEditMouseUp(QPoint at);
    // The ink of the device that presses now.
    void useInk(const Board::InkChoice& ink);
    // After a move of a stroke being drawn: a shape when the hand has held still long enough,
    // or a check once more when it may have by then (no move comes while the hand rests).
    void watchHold();
    void openTextBox(QPoint at);
    void openTextBox(QPoint at, const TFont& font);
    // A key typed in the text box; true when it was the Enter that paints the text.
    bool etInKeyPress(QKeyEvent* key);

    Board& board_;
    TTextBox* etIn = nullptr;
    QLabel* note_ = nullptr;
    QTimer* noteTimer_ = nullptr; // takes away a note shown for a moment
    bool whiteboardMode_ = false;
    // The target a press holds the pointer events for, up to its release.
    Board::Target pressed_ = Board::Target::Surface;
    BandComposer bands_; // every repaint at 1x is composed through it
    ZoomedComposer zoomed_;
    QImage liveBand_; // a band of live ink, the key made transparent
    ViewZoom zoom_;
    int wheelAngle_ = 0;
    bool panning_ = false;
    bool spaceHeld_ = false;
    QPointF panFrom_;
    QPoint textAt_; // the picture point the text box belongs to, and its font
    TFont boxFont_;
    bool repaintAfterFirstPaint_ = false;
    LaserTrail laser_;
    Spotlight spotlight_;
    bool overlaysHidden_ = false;
    QTimer* frames_ = nullptr;
    QPoint lastAt_; // the layer pixel of the latest move, for Shift pressed or let go mid-figure
    // Touch: what the fingers on the picture do until every one has lifted.
    enum class Touch { None, Drawing, Pinching, Palm, Ignored };
    Touch touch_ = Touch::None;
    long long palmLiftedAt_ = -1000000;
    qreal pinchFrom_ = 0; // the fingers' distance at the last zoom step
    int boxesOpened_ = 0; // text boxes opened so far, to tell whether a touch opened one
    int boxesBeforeTouch_ = 0;
    QPointF pinchCentre_;
    bool eraserEnd_ = false; // the pen's eraser end is in use
    QRect shownSelection_;   // where the selection's frame was painted last
    Board::InkChoice penInk_, mouseInk_;
    bool recognising_ = false;     // the press now recognises shapes held still
    QTimer* holdTimer_ = nullptr;  // the check at the end of a hold
};
