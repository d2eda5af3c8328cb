#pragma once
// The document: the session's pages in order, each its base (what lies under the drawing: the
// frozen screen, a blank page's colour, live mode's key) and the ordered list of its strokes
// (Stroke.h). The list is what is true; a page's picture is the replay of its strokes over its
// base (Replay.h).
//
// Only the page shown keeps a picture; the Board holds it, with the page's undo history of
// differences (the fast way back and forth, History.h), while the page is shown. Every other
// page keeps its base, shared (every page of a colour shares one plain picture; the frozen screen
// is one), its strokes, its history of differences (only the pixels that changed), and, when
// replaying it would take long, its picture as a checkpoint.
//
// Who shows the document listens to it (DocumentListener): it is told what changed, and never
// asks.

#include "Bitmap.h"
#include "History.h"
#include "Stroke.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

// The frozen screen, a blank page, or a page of an opened document (a PDF's page, a picture).
enum class PageKind { Screen, White, Black, Opened };

// One undo step of a page's list: the records it took out (each at its place in the list
// before) and those it put in (each at its place in the list after), both in ascending order.
// Drawing a stroke puts one in at the end; editing strokes takes each out and puts its new
// form in at the same place; deleting takes them out.
struct PageEdit {
    std::vector<std::pair<std::size_t, StrokeRef>> removed;
    std::vector<std::pair<std::size_t, StrokeRef>> inserted;
    std::uint64_t order = 0; // when it was made, among every step of the document (Board)
    // The same step the other way round (an undo of it).
    PageEdit reverted() const { return {inserted, removed, order}; }
    // The list before, made the list after; and back.
    void apply(std::vector<StrokeRef>& strokes) const;
    void revert(std::vector<StrokeRef>& strokes) const;
};

// A base kept elsewhere than in a picture of its own (a page of an opened document, held
// compressed): drawn out when the page is shown or saved.
class BaseSource {
public:
    virtual ~BaseSource() = default;
    virtual QImage image() const = 0;
    virtual QSize size() const = 0;
};

struct DocumentPage {
    PageKind kind = PageKind::Screen;
    QImage base;                              // or null, for a base from its source, or plain:
    std::shared_ptr<const BaseSource> source; // its picture only while the page is shown
    Pixel plainColour = 0;                    //   its colour
    QSize plainSize;                          //   and size
    std::vector<StrokeRef> strokes;           // drawn, in order
    std::vector<PageEdit> done;               // the undo steps, oldest first
    std::vector<PageEdit> undone;             // the steps undone, the latest last
    CanvasState state;                        // the canvas as the page's last stroke left it
    bool unsaved = false;                     // drawn on, undone or redone since the last save
    std::uint64_t revision = 0;               // counts up with every change of the page's pixels
    bool visited = false; // shown at least once (a page is made when first shown)
    // While another page is shown:
    StrokeHistory history;
    std::unique_ptr<TBitmap> checkpoint;

    // A base of one colour, with no picture kept for it (live mode's key).
    void setPlainBase(Pixel colour, QSize size);
    // The base as a picture: the one kept, or one made in its plain colour.
    QImage basePicture() const;
    // A finished step: the strokes it added at the end, which leaves nothing to redo.
    void addStep(std::vector<StrokeRef> added);
    // The step that puts the strokes in at the end.
    PageEdit appending(std::vector<StrokeRef> added) const;
    // Any step: applied, and nothing is left to redo.
    void addEdit(PageEdit edit);
    // Undo and redo of the latest step, as the history of differences does its own.
    void undoStep();
    void redoStep();
    // Where the stroke with the id lies in the list, or npos.
    std::size_t indexOf(std::uint64_t id) const;
    // The next numbered mark's number: one more than the marks since the last clearing.
    int marks() const;
    // Whether replaying the page from its base would take long enough to keep its picture.
    bool worthACheckpoint() const;
};

// What changed, for whoever shows the document.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // Window areas to paint again: the picture, or the eraser marker.
    virtual void areasChanged(const std::vector<QRect>& areas) = 0;
    // A step added or taken back: the page's strokes are other strokes now.
    virtual void strokesChanged() {}
    // The text box's text will not be painted (the tool changed, the page turned, a palm,
    // whiteboard mode ended): a box on screen closes.
    virtual void textClosed() {}
    // Another page is shown.
    virtual void pageTurned() {}
    // Other strokes are selected, or the selection moved (its frame is elsewhere).
    virtual void selectionChanged() {}
    // The list of the page at that place changed by the edit (what was taken out at its places
    // before, what was put in at its places after): a stroke drawn (put in at the end), an
    // edit of what was drawn, an undo (a step's edit reverted) or a redo. Told after the call
    // that made it, in order, for whoever keeps the document (the session's journal).
    virtual void pageEdited(std::size_t page, const PageEdit& edit) {
        (void)page;
        (void)edit;
    }
    // A page put in at a place (the places after it move one on), taken out, or moved from one
    // place to another (places as after the move): told in order with the edits.
    virtual void pageInserted(std::size_t at) { (void)at; }
    virtual void pageRemoved(std::size_t at) { (void)at; }
    virtual void pageMoved(std::size_t from, std::size_t to) {
        (void)from;
        (void)to;
    }
};

class Document {
public:
    // ---- Pages
    // The frozen screen (or live mode's key) as the first and only page.
    void reset(const QImage& screen, const PixelFormat& format);
    // No pages at all (at rest).
    void clear();
    std::size_t pageCount() const { return pages_.size(); }
    DocumentPage& page(std::size_t index) { return pages_[index]; }
    const DocumentPage& page(std::size_t index) const { return pages_[index]; }
    // A blank page of the kind at the end, its base the colour's plain picture.
    std::size_t addPage(PageKind kind);
    // A page put in at a place (0 to the page count), or taken out (and given back).
    void insertPage(std::size_t at, DocumentPage page);
    DocumentPage takePage(std::size_t at);
    // A blank page of the kind, its base the colour's plain picture, not yet in the document.
    DocumentPage blankPage(PageKind kind);
    // The pixel format every page is saved in (the frozen screen's).
    const PixelFormat& format() const { return format_; }

    // ---- Listeners (not owned; each removes itself before it goes)
    // (Listening changes nothing of the document: a const one takes listeners too.)
    void addListener(DocumentListener* listener) const;
    void removeListener(DocumentListener* listener) const;
    bool hasListeners() const { return !listeners_.empty(); }
    void notifyAreas(const std::vector<QRect>& areas) const;
    void notifyStrokes() const;
    void notifyTextClosed() const;
    void notifyPageTurned() const;
    void notifySelection() const;
    void notifyPageEdited(std::size_t page, const PageEdit& edit) const;
    void notifyPageInserted(std::size_t at) const;
    void notifyPageRemoved(std::size_t at) const;
    void notifyPageMoved(std::size_t from, std::size_t to) const;

private:
    // The plain picture every page of the colour shares.
    const QImage& plainPicture(PageKind kind);

    std::vector<DocumentPage> pages_;
    PixelFormat format_ = PixelFormat::trueColour();
    QSize size_;
    QImage plainWhite_, plainBlack_;
    mutable std::vector<DocumentListener*> listeners_;
};

// Numbers the strokes of a run: ids stay unique across pages (a stroke copied to another page
// keeps nothing of its old place).
std::uint64_t newStrokeId();
