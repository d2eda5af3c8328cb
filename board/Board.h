#pragma once
// The whiteboard: the document (its pages of strokes, Document.h), both layers of the page
// shown, the drawing settings, the stroke in progress and its record, the eraser marker and the
// text anchor. It takes plain data (a captured picture, pointer positions in layer pixels, the
// user's choices) and tells the document's listeners what changed after each call: the areas to
// repaint, the strokes, the text closing, the page turning; it gives the window the scene to
// compose and the picture to save. It knows no widget.
//
// Layer pixels are the window's device pixels: both layers lie at the window's origin. On a
// screen scaled by s, the sizes given in pixels for drawing (pen widths, the eraser square and
// its marker, arrowheads, the text height) are drawn s times larger, rounded, so that a drawing
// looks as it does at 100%; at s = 1 every pixel is as given.

#include "Composite.h"
#include "Document.h"
#include "DrawingSettings.h"
#include "EraserMarker.h"
#include "History.h"
#include "InkSurface.h"
#include "Layer.h"
#include "SelectTool.h"
#include "StrokeEngine.h"

#include <QImage>
#include <QSize>
#include <QTransform>
#include <array>
#include <cstdint>
#include <functional>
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
    // It is the screen's; a page larger than the screen (of a lesson drawn on a larger one)
    // widens them while it is shown, so that all of it is shown and drawn on.
    void setLayerSize(QSize size);
    QSize layerSize() const { return QSize(edit_.Width(), edit_.Height()); }
    // The size setLayerSize gave: the screen's, whatever page is shown.
    QSize screenLayerSize() const { return screenLayer_; }
    // The size of the page shown (its picture's), or the layers' without one.
    QSize pageSize() const;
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
    // How the pen and the highlighter draw from the next press: as smoothed ink (soft edges,
    // board/ink/), and whether a stroke held still at its end (half a second, before the lift)
    // becomes the shape it is close to. The window gives each device's choice.
    struct InkChoice {
        bool smooth = false;
        bool recognise = false;
    };
    void setInk(const InkChoice& choice) { inkChoice_ = choice; }
    // The hand held still at the end of the pen or highlighter stroke being drawn (the window
    // asks after a move, and by a timer while nothing moves): when it has held half a second
    // and the stroke is close to a shape, the stroke is finished as drawn (one undo step) and
    // becomes the shape (a second one); the rest of the press draws nothing. True then.
    bool recogniseHeldStroke(std::int64_t nowMs);
    // The clock the strokes' points are timed by (a steady clock's milliseconds).
    static std::int64_t clockMs();

    // The stroke being drawn is taken back without a trace or an undo step (a second finger
    // made it a pinch, or a palm came down).
    void cancelStroke();
    // A palm (or the side of a hand) on the picture: it erases a square of its size centred on
    // it, as the eraser restores, until it lifts: one undo step. While the text box is open (a
    // hand resting on the board while typing) it erases nothing and leaves the box and its text
    // alone.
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
    using Page = PageKind;
    // W and K: from the frozen screen, the first white (or black) page, made if there is none
    // yet; from a blank page, the frozen screen again. False while a stroke is being drawn
    // (nothing changes then), outside whiteboard mode and in live mode; so are the others.
    bool togglePage(Page blank);
    // PageDown: the next page; past the last one, a new blank page: black after a black page,
    // white after any other.
    bool nextPage();
    // PageUp: the page before; false on the first.
    bool previousPage();
    // ---- The pages of a lesson (BoardPages.cpp): each change one undo step, which Ctrl+Z
    // takes back in the order the changes came, with the strokes' steps of the page shown.
    // A page an opened document brings: its kind, its base, its strokes and the canvas state
    // it was left in.
    struct OpenedPage {
        PageKind kind = PageKind::Opened;
        QImage base; // or null, for a base from a source (held compressed):
        std::shared_ptr<const BaseSource> source;
        // or neither, for a plain base of colour and size
        Pixel plainColour = 0; // (a blank page's)
        QSize plainSize;
        std::vector<StrokeRef> strokes;
        CanvasState state;
        bool unsaved = false;
    };
    // Whiteboard mode over opened pages, without a frozen screen (its first page shown); the
    // pages are saved in format. False with none.
    bool startWith(std::vector<OpenedPage> pages, const PixelFormat& format);
    // Opened pages after the pages there are, the first of them shown: nothing is dropped.
    // False outside whiteboard mode, in live mode and while a stroke is drawn.
    bool addPages(std::vector<OpenedPage> pages);
    // Whether the first page is the frozen screen (not so for an opened document).
    bool hasFrozenScreen() const;
    // Insert: a blank page after the one shown (white, or black after a black page), shown.
    bool insertPage();
    // Ctrl+Delete: the page shown goes (never the only page); the one after it is shown, or the
    // one before when it was the last.
    bool removePage();
    // Ctrl+PageUp, Ctrl+PageDown: the page shown one place earlier (-1) or later (1).
    bool movePage(int by);
    // A page of the list moved to another place ("Pages…"), places as after the move.
    bool movePageTo(int from, int to);
    // Home, End, a click in "Pages…": that page shown.
    bool goToPage(int index);

    // What the page shown is, where it lies (0: the frozen screen) and how many there are.
    Page page() const {
        return document_.pageCount() ? document_.page(current_).kind : Page::Screen;
    }
    int pageIndex() const { return static_cast<int>(current_); }
    int pageCount() const { return std::max(1, static_cast<int>(document_.pageCount())); }
    // Every page's picture, in order (each page there is was shown); none in live mode.
    std::vector<QImage> pagePictures() const;
    // The pages with drawing not saved, to keep on disk against a crash: each page's place, the
    // picture under its drawing (the frozen screen, or the page's colour) and the drawing. The
    // pictures share the pages' pixels. None in live mode: its ink alone would not show what
    // it marked.
    struct UnsavedPage {
        int index = 0;
        std::uint64_t revision = 0; // a new one with every change of the page's pixels
        QImage under;
        QImage drawing; // null when the caller did not want it (below)
    };
    // wanted(index, revision): whether to draw that page's picture (a page not shown is
    // replayed for it); every unsaved page is listed either way.
    std::vector<UnsavedPage>
    unsavedPages(const std::function<bool(int, std::uint64_t)>& wanted = nullptr) const;
    // The page's record: its base and its strokes (the page shown's as far as finished).
    const DocumentPage& pageRecord(int index) const { return document_.page(std::size_t(index)); }
    // Whether the page has drawing not saved (the page shown's as the board keeps it meanwhile).
    bool pageUnsaved(int index) const {
        return index == pageIndex() ? unsaved_ : pageRecord(index).unsaved;
    }
    // Listeners of what changes (not owned; each removes itself before it goes).
    Document& document() { return document_; }
    const Document& document() const { return document_; }
    // The page shown drawn again from its record, compared with its picture (ReplayCheck.h).
    void checkReplay() const;
    // The frozen screen's pixel format, which every page is saved in.
    const PixelFormat& pictureFormat() const { return format_; }

    // ---- Editing what was drawn (BoardEditing.cpp): the selection tool (V) and the stroke
    // eraser (Shift+E) on the page shown. Strokes are named by their ids; each change is one
    // undo step, and the page is drawn again from its strokes by the pixel rules they were made
    // by. Only what was drawn can be selected (not erasers, palms, clearings, nor what a
    // clearing hides).
    // The topmost stroke whose ink lies within tolerance (picture pixels) of at, or 0.
    std::uint64_t strokeAt(QPointF at, double tolerance) const;
    // Every stroke wholly inside the rectangle.
    std::vector<std::uint64_t> strokesInside(const QRect& area) const;
    const std::vector<std::uint64_t>& selection() const { return selection_; }
    void select(std::vector<std::uint64_t> ids);
    void selectAll();
    // False when nothing was selected.
    bool clearSelection();
    // The box around the selected strokes' ink (picture pixels), empty with none.
    QRect selectionFrame() const;
    // Each a step; false when nothing is selected (or nothing would change).
    bool moveSelection(QPoint by);
    bool transformSelection(const QTransform& t);
    bool recolourSelection(TColor colour);
    bool rethickenSelection(int thickness);
    bool deleteSelection();
    bool duplicateSelection(QPoint by = QPoint(20, 20));
    // The selected strokes, with the erasers' records of what was taken from them, to paste.
    struct StrokeClip {
        std::vector<StrokeRef> strokes;
        std::vector<StrokeRef> erasers;
        bool empty() const { return strokes.empty(); }
    };
    StrokeClip copySelection() const;
    // The page's picture in the selection's frame (the clipboard's picture of the strokes).
    QImage selectionPicture() const;
    // Copies of the strokes onto the page shown, where they were: one step; they are selected.
    bool paste(const StrokeClip& clip);
    // A dragged selection: drawn where it is dragged to, over the page without it, until the
    // drag ends; then the page is drawn again with it there, as one step (none when it did
    // not move, or cancelled).
    bool beginSelectionDrag();
    void dragSelection(const QTransform& t);
    void endSelectionDrag(bool commit);
    bool draggingSelection() const { return drag_.active; }
    // The text of a selected text stroke opens again in the box: the box's commit replaces
    // that text (commitText). True when the stroke is a text; its point and font are the
    // engine's text box's.
    bool reopenText(std::uint64_t id);
    QString textOf(std::uint64_t id) const;
    // The stroke eraser while its button is held (press, move and release with it route
    // there): every stroke its square touches goes at once, one step at the release.
    // The selection tool's press, move and release go to its gestures (SelectTool.h), with
    // this context given before the press: Shift held, how near a click picks a stroke up
    // and how near a handle, in picture pixels (4 screen pixels at the zoom and scale).
    struct PointerContext {
        bool shift = false;
        double tolerance = 4;
        double reach = 6;
    };
    void setPointerContext(const PointerContext& c) { pointer_ = c; }
    // The selection tool's rubber rectangle while dragged, in picture pixels.
    QRect rubberBand() const { return select_.rubberBand(); }

    // ---- Whether a drawing would be lost
    // Anything drawn, undone or redone on any page since the start of whiteboard mode or
    // that page's last save.
    bool hasUnsavedDrawing() const;
    // The page shown was saved as it is now.
    void markSaved() { unsaved_ = false; }
    // Every page was saved as it is now (the lesson as one file).
    void markAllSaved();
    // Each page's revision, in the order of pagePictures().
    std::vector<std::uint64_t> pageRevisions() const;
    // The pages were saved as pagePictures() gave them earlier (revisions: pageRevisions()
    // then; the lesson drawn on meanwhile): each page not drawn on since is saved as it is now.
    void markSavedAsOf(const std::vector<std::uint64_t>& revisions);

    // ---- What the window shows
    // Without listeners, the window areas changed since the last call (layers and marker
    // alike); with them, the areas go to them after each call, and this has none.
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
    class Notifier;
    const ToolRow& tool() const { return toolRow(settings_.tool); }
    void fitLayersToPage(QSize page);
    // Takes the layers' and the marker's changes into dirty_, and the edit layer's into the
    // stroke being recorded.
    void collectChanges();
    std::vector<QRect> takeAreas();
    void beginStroke();
    void finishStroke();
    // The record of the stroke the press begins.
    void openRecord(StrokeType type);
    void closeRecord();
    void addPoint(QPoint at, int size);
    // What an eraser or palm record took: the strokes under its squares (Stroke.h).
    void noteErasures(Stroke& eraser) const;
    // The text being typed is dropped; listeners hear of it.
    void closeText();
    // What strokes are drawn on now, for the engine.
    Surface surface() const;

    qreal scale_;
    DrawingSettings settings_;
    TImageLayer back_;
    TImageLayer edit_;
    QSize screenLayer_;                 // setLayerSize's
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
    InkChoice inkChoice_;
    bool heldShape_ = false; // the press's stroke became a shape: the rest of it draws nothing
    void inputAt(QPoint at, int width);
    bool unsavedBefore_ = false; // at the stroke's start, for a stroke taken back
    std::unique_ptr<InkSurface> ink_ = std::make_unique<PictureInk>(); // the page's rules
    bool textClosed_ = false; // for the listeners, at the end of the call
    bool strokesChanged_ = false;
    bool pageTurned_ = false;
    int depth_ = 0; // of nested calls: listeners hear at the outermost's end

    // Every change of the page shown's list goes through these, for the listeners.
    void editShownPage(PageEdit edit);
    void finishEdit(PageEdit edit);
    void undoShownPage();
    void redoShownPage();
    // What the listeners are told at the end of the call, in order: an edit of a page's list,
    // a page put in, taken out or moved.
    struct DocumentEvent {
        enum Kind { Edit, Inserted, Removed, Moved } kind;
        std::size_t page;
        std::size_t to = 0;
        PageEdit edit;
    };
    std::vector<DocumentEvent> events_;
    std::uint64_t order_ = 0; // counts the document's steps, strokes' and pages' alike
    // A change of the pages, kept for undo and redo.
    struct PageChange {
        enum Kind { Insert, Remove, Move } kind;
        std::size_t at, to; // Insert, Remove: at; Move: from at to to
        DocumentPage page;  // the page taken out (Remove, once undone: Insert's)
        std::uint64_t order = 0;
    };
    std::vector<PageChange> pageChanges_, pageChangesUndone_;
    void changePages(PageChange change, bool redoing = false);
    void revertPages(PageChange& change);
    // The newest step that undo (or redo) would take: a page change's, rather than the page
    // shown's.
    bool undoesPages() const;
    bool redoesPages() const;
    std::size_t returnTo_ = 0;         // without a frozen screen: the page W or K came from
    void leaveShownPage();             // its picture, history and state into its record
    void enterPage(std::size_t index); // shown from its record
    void movePageInDocument(std::size_t from, std::size_t to);
    // Editing (BoardEditing.cpp).
    bool applyEdit(PageEdit edit, bool select = true);
    void redrawFromRecord();
    void keepSelectionOnPage();
    void eraseWholeAt(QPoint from, QPoint to);
    std::vector<std::uint64_t> selection_;
    PointerContext pointer_;
    SelectTool select_;
    struct Drag {
        bool active = false;
        QImage without; // the page drawn without the selection
        QRect shown;    // where the dragged strokes were drawn last
        QTransform by;  // how far they are dragged
        std::vector<std::pair<std::size_t, StrokeRef>> strokes; // the selection, in order
    } drag_;
    struct WholeErase {
        bool active = false;
        std::vector<std::uint64_t> taken;
        QPoint last;
    } wholeErase_;
    std::uint64_t reopened_ = 0; // the text stroke the box edits again
    bool selectionChanged_ = false;

    // The records of the step being drawn: the open one last.
    std::vector<std::shared_ptr<Stroke>> step_;
    bool recordOpen_ = false;

    // The pages; the page shown's pictures, history and unsaved flag are the board's own
    // meanwhile.
    bool mayTurnPages() const;
    void showPage(std::size_t index);
    void dropPages();
    DocumentPage& shown() { return document_.page(current_); }
    Document document_;
    std::size_t current_ = 0;
    PixelFormat format_ = PixelFormat::trueColour(); // the frozen screen's, for blank pages
};