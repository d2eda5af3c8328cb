/*
 * Keeps the session's pages, the stroke list of each, and a per-page undo and redo history of list
 * edits. New edits, undo and redo all go through PageEdit's apply and revert, which put stroke
 * records in and take them out by index and touch no pixels. Those indices fit only the list as it
 * stood at that step, so the strokes must change through these methods, in stack order. Changing a
 * page notifies nobody by itself: the notify methods are separate calls that pass an event to the
 * listeners in the order they were added.
 */
#include "Document.h"

#include "Replay.h"

#include <algorithm>
#include <atomic>

namespace {
// A page is drawn again from its base when it is turned to, unless that would take longer than
// a page turn should: then its picture is kept. Replay time grows with the points the strokes
// went through, the strokes, and the pixels they cover; measured at 3840x2160 on the
// development machine (bench_document: 2,000 pen strokes of 24 moves in 21 ms, a full-screen
// fill in about 6 ms), about 0.4 us a point, 2 us a stroke and 1 ns a covered pixel. A page
// whose replay would take more than 25 ms keeps its picture.
constexpr double costPerPointNs = 400, costPerStrokeNs = 2000, costPerPixelNs = 1;
constexpr double replayAtMostNs = 25e6;
} // namespace

std::uint64_t newStrokeId() {
    // Atomic, so threads asking at once get different ids; counting starts at 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void DocumentPage::setPlainBase(Pixel colour, QSize size) {
    base = QImage();
    plainColour = colour;
    plainSize = size;
}

QImage DocumentPage::basePicture() const {
    // A kept picture wins, then the source, then the plain colour. With none of them and an empty
    // plainSize the result is a null picture.
    if (base.isNull() && source) return source->image();
    if (!base.isNull() || plainSize.isEmpty()) return base;
    QImage plain(plainSize, QImage::Format_RGB32);
    plain.fill(plainColour);
    return plain;
}

void PageEdit::apply(std::vector<StrokeRef>& strokes) const {
    // Highest place first, so the lower places still fit: taking 1 and 3 from A B C D erases D,
    // then B, and leaves A C.
    for (auto r = removed.rbegin(); r != removed.rend(); ++r)
        strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(r->first));
    // Lowest place first, since each place counts the strokes put in before it: X at 1 and Y at 3
    // turn A C into A X C, then A X C Y.
    for (const auto& [at, stroke] : inserted)
        strokes.insert(strokes.begin() + static_cast<std::ptrdiff_t>(at), stroke);
}

void PageEdit::revert(std::vector<StrokeRef>& strokes) const {
    // The mirror of apply: the list must be exactly as apply left it, or the places point at other
    // strokes.
    for (auto r = inserted.rbegin(); r != inserted.rend(); ++r)
        strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(r->first));
    for (const auto& [at, stroke] : removed)
        strokes.insert(strokes.begin() + static_cast<std::ptrdiff_t>(at), stroke);
}

void DocumentPage::addStep(std::vector<StrokeRef> added) {
    if (added.empty()) return;
    addEdit(appending(std::move(added)));
}

PageEdit DocumentPage::appending(std::vector<StrokeRef> added) const {
    PageEdit edit;
    // With 5 strokes in the list, two added ones get places 5 and 6.
    for (StrokeRef& s : added)
        edit.inserted.emplace_back(strokes.size() + edit.inserted.size(), std::move(s));
    return edit;
}

void DocumentPage::addEdit(PageEdit edit) {
    // Applied before the move, which empties edit.
    edit.apply(strokes);
    done.push_back(std::move(edit));
    undone.clear();
}

void DocumentPage::undoStep() {
    if (done.empty()) return;
    done.back().revert(strokes);
    undone.push_back(std::move(done.back()));
    done.pop_back();
}

void DocumentPage::redoStep() {
    if (undone.empty()) return;
    undone.back().apply(strokes);
    done.push_back(std::move(undone.back()));
    undone.pop_back();
}

std::size_t DocumentPage::indexOf(std::uint64_t id) const {
    for (std::size_t i = 0; i < strokes.size(); ++i)
        if (strokes[i]->id == id) return i;
    // The largest std::size_t value: callers must test for it before indexing.
    return static_cast<std::size_t>(-1);
}

int DocumentPage::marks() const {
    int count = 0;
    // Counted from the list each time, so undo and redo need no counter of their own here.
    for (std::size_t i = firstShownStroke(strokes); i < strokes.size(); ++i)
        if (strokes[i]->type == StrokeType::Tool && strokes[i]->tool == Tool::NumberedMark) ++count;
    return count;
}

bool DocumentPage::worthACheckpoint() const {
    double cost = 0;
    for (std::size_t i = firstShownStroke(strokes); i < strokes.size(); ++i) {
        const Stroke& s = *strokes[i];
        if (!s.isDrawn()) continue;
        // A stroke of 24 points covering 100 x 50 pixels costs 2,000 + 9,600 + 5,000 = 16,600 ns,
        // so about 1,500 of them reach the limit. The width becomes a double first, so a large
        // area cannot overflow int.
        cost += costPerStrokeNs + costPerPointNs * static_cast<double>(s.points.size()) +
                costPerPixelNs * static_cast<double>(s.bounds.width()) * s.bounds.height();
        if (cost > replayAtMostNs) return true;
    }
    return false;
}

void Document::reset(const QImage& screen, const PixelFormat& format) {
    // Drops the old plain pictures as well; listeners stay registered.
    clear();
    format_ = format;
    size_ = screen.size();
    pages_.emplace_back();
    pages_.back().kind = PageKind::Screen;
    pages_.back().base = screen;
    pages_.back().visited = true;
}

void Document::clear() {
    pages_ = std::vector<DocumentPage>();
    plainWhite_ = QImage();
    plainBlack_ = QImage();
}

std::size_t Document::addPage(PageKind kind) {
    // May reallocate pages_, so references obtained from page() before this call no longer hold.
    pages_.push_back(blankPage(kind));
    return pages_.size() - 1;
}

DocumentPage Document::blankPage(PageKind kind) {
    DocumentPage page;
    page.kind = kind;
    page.base = plainPicture(kind);
    return page;
}

void Document::insertPage(std::size_t at, DocumentPage page) {
    // A place past the end is clamped and appends.
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(std::min(at, pages_.size())),
                  std::move(page));
}

DocumentPage Document::takePage(std::size_t at) {
    // The place must be below pageCount(); it is not checked here.
    DocumentPage page = std::move(pages_[at]);
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(at));
    return page;
}

const QImage& Document::plainPicture(PageKind kind) {
    QImage& plain = kind == PageKind::Black ? plainBlack_ : plainWhite_;
    // Also true on first use and after clear(), when the picture is null and size_ is not empty.
    // Pages copying the result share its pixels until one writes to its copy.
    if (plain.size() != size_) {
        plain = QImage(size_, QImage::Format_RGB32);
        plain.fill(kind == PageKind::Black ? Qt::black : Qt::white);
    }
    return plain;
}

void Document::addListener(DocumentListener* listener) const {
    // Registered once at most, so a repeated call does not double the notifications.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void Document::removeListener(DocumentListener* listener) const {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Document::notifyAreas(const std::vector<QRect>& areas) const {
    // A listener must not add or remove listeners during the call: that would invalidate this
    // loop's iterators. The same holds for the other notify methods.
    for (DocumentListener* l : listeners_)
        l->areasChanged(areas);
}

void Document::notifyStrokes() const {
    for (DocumentListener* l : listeners_)
        l->strokesChanged();
}

void Document::notifyTextClosed() const {
    for (DocumentListener* l : listeners_)
        l->textClosed();
}

void Document::notifyPageTurned() const {
    for (DocumentListener* l : listeners_)
        l->pageTurned();
}

void Document::notifySelection() const {
    for (DocumentListener* l : listeners_)
        l->selectionChanged();
}

void Document::notifyPageEdited(std::size_t page, const PageEdit& edit) const {
    for (DocumentListener* l : listeners_)
        l->pageEdited(page, edit);
}

void Document::notifyPageInserted(std::size_t at) const {
    for (DocumentListener* l : listeners_)
        l->pageInserted(at);
}

void Document::notifyPageRemoved(std::size_t at) const {
    for (DocumentListener* l : listeners_)
        l->pageRemoved(at);
}

void Document::notifyPageMoved(std::size_t from, std::size_t to) const {
    for (DocumentListener* l : listeners_)
        l->pageMoved(from, to);
}
