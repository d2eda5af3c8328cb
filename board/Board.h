#pragma once
// The whiteboard: both layers, the drawing settings, the stroke in progress, the eraser
// marker and the text anchor. It takes plain data (a captured picture, pointer positions in
// layer pixels, the user's choices) and gives the window what it shows: the areas to repaint
// since the last paint, the scene to compose and the picture to save. It knows no widget.
//
// Layer pixels are the window's device pixels: both layers lie at the window's origin. On a
// screen scaled by s, the sizes given in pixels for drawing (pen widths, the eraser square and
// its marker, arrowheads, the text height) are drawn s times larger, rounded, so that a drawing
// looks as it does at 100%; at s = 1 every pixel is as given.

#include "Composite.h"
#include "DrawingSettings.h"
#include "EraserMarker.h"
#include "History.h"
#include "Layer.h"
#include "StrokeEngine.h"

#include <QImage>
#include <QSize>
#include <array>
#include <memory>
#include <vector>

// The pointer shape a handler asks for.
enum class PointerShape { Hidden, Cross };

// Where the layers and the eraser marker lie at rest, in pixels at 100 %: the window's layout
// says (at rest only the window's margins show the layers).
struct RestLayers {
    QSize back;
    QSize edit;
    QRect marker; // where the marker waits before its first use, and its size
};

class Board {
public:
    explicit Board(qreal scale = 1, const RestLayers& rest = {});

    // The screen's device pixels per logical pixel (see above).
    void setScale(qreal scale);
    qreal scale() const { return scale_; }
    // A size given in pixels, as drawn at this scale.
    int scaled(int pixels) const;

    // ---- Whiteboard mode
    // The layer controls' size: an empty layer asked for its canvas gets a white picture of it.
    void setLayerSize(QSize size);
    QSize layerSize() const { return QSize(edit_.Width(), edit_.Height()); }
    // Both layers take the captured picture, sharing its pixels until the edit layer first
    // changes; the edit layer's pen gets the thickness's width, pmCopy and psSolid.
    void start(const QImage& capture, const PixelFormat& format);
    // The display's pixel format, for the white pictures of canvas requests at rest.
    void setDisplayFormat(const PixelFormat& format);
    // Both layers drop their pictures, and the history goes with the drawing.
    void end();

    // ---- Live mode (LiveInk.h)
    // The edit layer takes a picture of the given size in the live key: ink over the running
    // screen (the background holds none: nothing is below to restore).
    // The history starts empty and there are no blank pages; every tool paints in its colour,
    // with the blank pages' modes, as there is no picture below to mix with.
    void startLive(QSize size);
    bool isLive() const { return live_; }

    // ---- Settings
    struct ToolChoice {
        bool hidePointer = false;  // the eraser hides the pointer at once
        bool closeTextBox = false; // the text being typed is dropped
    };
    // parkX: where the eraser marker waits, outside the window's visible area.
    ToolChoice chooseTool(Tool tool, int parkX);
    // The pen width at once (an empty edit layer gets its white picture), and the eraser's size.
    void chooseThickness(int thickness);
    // The drawing colour and the edit layer's pen colour.
    void pickColour(TColor colour);
    // A font confirmed in the font dialog: the edit layer gets it at the next press.
    void setLabelFont(const TFont& font);
    const DrawingSettings& settings() const { return settings_; }

    // ---- The pointer
    // What a pointer event at p reaches, when no press holds the events for a control.
    enum class Target { Surface, Edit, Background };
    Target targetAt(QPoint p) const;
    // A press on the edit layer; true when the text box opens at the press point.
    bool press(QPoint at);
    // A move over the edit layer (or held for it); the pointer shape it asks for. straight:
    // Shift is held, and a figure being drawn snaps (Straight.h).
    PointerShape move(QPoint at, bool straight = false);
    void release(QPoint at);
    // Enter in the text box: its text where the text tool's press opened it (nothing when no
    // box is open: "开始" and "退出" close it, as a tool that closes it does).
    void commitText(const QString& text);

    // ---- A tablet's pen and touch
    // The pressure of the pen that moves (0 to 1), which sets the freehand pen's and the
    // highlighter's width (pressedWidth in Tools.h); negative: none reported (a mouse, a pen
    // without pressure), the thickness's width as ever.
    void setPressure(double pressure) { pressure_ = pressure; }
    // The stroke being drawn is taken back without a trace or an undo step (a second finger
    // made it a pinch, or a palm came down).
    void cancelStroke();
    // A palm (or the side of a hand) on the picture: it erases a square of its size centred on
    // it, as the eraser restores, until it lifts: one undo step.
    void palmDown(QPoint at, int size);
    void palmMove(QPoint at, int size);
    void palmUp();

    // ---- Clearing the page
    // Delete: every stroke of the page shown goes at once, as one undo step; the frozen
    // picture (or the blank page's colour, or the live key) comes back and the numbered marks
    // count from 1 again. False while a stroke is being drawn and when there is no picture.
    bool clearPage();

    // ---- Undo and redo of finished strokes (see History.h)
    // False when there is nothing to undo or redo, and while a stroke is being drawn (a button
    // is held): the keys do nothing until its release.
    bool undo();
    bool redo();
    const StrokeHistory& history() const { return history_; }

    // ---- Pages
    // The frozen screen is the first page; then blank pages of its size, white or black, in the
    // order they were first shown. Each keeps its own drawing and undo history while
    // whiteboard mode lasts; the eraser restores the page's colour. Saving and copying take the
    // page shown. A blank page costs no memory of its own until something is drawn on it (every
    // page of a colour shares one plain picture until then).
    enum class Page { Screen, White, Black };
    // W and K: from the frozen screen, the first white (or black) page, made if there is none
    // yet; from a blank page, the frozen screen again. False while a stroke is being drawn
    // (nothing changes then), outside whiteboard mode and in live mode; so are the others.
    bool togglePage(Page blank);
    // PageDown: the next page; past the last one, a new blank page: black after a black page,
    // white after any other.
    bool nextPage();
    // PageUp: the page before; false on the first.
    bool previousPage();
    // What the page shown is, where it lies (0: the frozen screen) and how many there are.
    Page page() const { return pages_[current_].kind; }
    int pageIndex() const { return static_cast<int>(current_); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Every page's picture, in order (each page there is was shown); none in live mode.
    std::vector<QImage> pagePictures() const;
    // The pages with drawing not saved, to keep on disk against a crash: each page's place, the
    // picture under its drawing (the frozen screen, or the page's colour) and the drawing. The
    // pictures share the pages' pixels. None in live mode: its ink alone would not show what
    // it marked.
    struct UnsavedPage {
        int index = 0;
        QImage under;
        QImage drawing;
    };
    std::vector<UnsavedPage> unsavedPages() const;
    // The frozen screen's pixel format, which every page is saved in.
    const PixelFormat& pictureFormat() const { return format_; }

    // ---- Whether a drawing would be lost
    // Anything drawn, undone or redone on any page since the start of whiteboard mode or
    // that page's last save.
    bool hasUnsavedDrawing() const;
    // The page shown was saved as it is now.
    void markSaved() { unsaved_ = false; }
    // Every page was saved as it is now (the lesson as one file).
    void markAllSaved();
    // The pages were saved as pagePictures() gave them earlier (keys: each one's cacheKey, in
    // page order; the lesson written meanwhile): each page not drawn on since is saved as it is
    // now.
    void markSavedAsOf(const std::vector<qint64>& keys);

    // ---- What the window shows
    // The window areas changed since the last call (layers and marker alike).
    std::vector<QRect> takeDirty();
    CompositeScene scene() const;
    // What "存" saves: the edit layer's picture, or nothing when it has none.
    const TBitmap* picture() const { return edit_.Picture(); }

    const TImageLayer& background() const { return back_; }
    const TImageLayer& edit() const { return edit_; }
    const EraserMarker& marker() const { return marker_; }
    const StrokeEngine& strokes() const { return engine_; }
    // The edit layer's pen, brush and font as the next operation finds them.
    const TCanvas* editCanvas() const;
    // The pen width of the thickness, at this scale.
    int penWidth() const { return scaled(settings_.penWidth()); }

private:
    const ToolRow& tool() const { return toolRow(settings_.tool); }
    // Takes the layers' and the marker's changes into dirty_, and the edit layer's into the
    // stroke being recorded.
    void collectChanges();
    void beginStroke();
    void finishStroke();
    // What strokes are drawn on now, for the engine.
    Surface surface() const;

    qreal scale_;
    DrawingSettings settings_;
    TImageLayer back_;
    TImageLayer edit_;
    StrokeEngine engine_{back_, edit_}; // the stroke in progress and the text anchor
    EraserMarker marker_;
    int markerSize_; // the marker's size as the settings give it, before scaling
    StrokeHistory history_;
    std::vector<QRect> dirty_;
    std::vector<QRect> strokeChanges_;
    bool unsaved_ = false; // of the page shown
    bool live_ = false;
    double pressure_ = -1;
    bool palm_ = false;
    QPoint palmAt_;
    bool unsavedBefore_ = false;          // at the stroke's start, for a stroke taken back
    std::unique_ptr<TBitmap> liveEraser_; // live mode: the key, for the eraser

    // Every page: the shown one's pictures, history and unsaved flag are the board's own
    // meanwhile; the others' are kept here. A page never shown yet has no pictures.
    struct StoredPage {
        Page kind = Page::Screen;
        std::unique_ptr<TBitmap> back, edit;
        StrokeHistory history;
        bool unsaved = false;
    };
    bool mayTurnPages() const;
    void showPage(std::size_t index);
    void dropPages();
    // The plain picture every page of the colour shares until drawn on.
    const QImage& plainPicture(Page kind, QSize size);
    std::vector<StoredPage> pages_{1};
    std::size_t current_ = 0;
    QImage plainWhite_, plainBlack_;
    PixelFormat format_ = PixelFormat::trueColour(); // the frozen screen's, for blank pages
};
