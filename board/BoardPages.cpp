// The Board's pages: turning them, the pages an opened document brings, adding, removing and
// moving pages (each one undo step), and their pictures for saving and keeping.

#include "Board.h"
#include "BoardNotifier.h"

#include "Replay.h"

#include <algorithm>

bool Board::mayTurnPages() const {
    return !live_ && !engine_.isDrawing() && !history_.recording() && edit_.HasPicture() &&
           back_.HasPicture();
}

// With the frozen screen, W and K go from it to the first page of their colour and back to
// it; without one (an opened document), from any page to the first page of their colour (made
// at the end when there is none) and back to the page they came from.
bool Board::togglePage(Page blank) {
    const Notifier notifier(*this);
    if (!mayTurnPages()) return false;
    const bool screen = hasFrozenScreen();
    if (page() == Page::White || page() == Page::Black) {
        showPage(screen ? 0 : std::min(returnTo_, document_.pageCount() - 1));
        return true;
    }
    std::size_t first = 0;
    while (first < document_.pageCount() && document_.page(first).kind != blank)
        ++first;
    const bool made = first == document_.pageCount();
    if (made) document_.addPage(blank);
    if (!screen) returnTo_ = current_;
    showPage(first);
    if (made) events_.push_back({DocumentEvent::Inserted, first, 0, {}});
    return true;
}

bool Board::nextPage() {
    const Notifier notifier(*this);
    if (!mayTurnPages()) return false;
    const bool made = current_ + 1 == document_.pageCount();
    if (made) document_.addPage(page() == Page::Black ? Page::Black : Page::White);
    showPage(current_ + 1);
    if (made) events_.push_back({DocumentEvent::Inserted, current_, 0, {}});
    return true;
}

bool Board::previousPage() {
    const Notifier notifier(*this);
    if (!mayTurnPages() || current_ == 0) return false;
    showPage(current_ - 1);
    return true;
}

// The page left keeps its strokes and its history of differences; its picture only when
// drawing it again would take long (DocumentPage::worthACheckpoint). The page shown gets its
// picture again from its checkpoint or by replaying it: a page never drawn on shares its base.
void Board::showPage(std::size_t index) {
    if (index == current_) return;
    leaveShownPage();
    enterPage(index);
}

void Board::leaveShownPage() {
    closeText(); // the box belongs to the page it was opened on
    if (!selection_.empty()) selectionChanged_ = true;
    selection_.clear();
    DocumentPage& leaving = shown();
    leaving.state = CanvasState::of(edit_.Canvas());
    leaving.history = std::move(history_);
    history_ = StrokeHistory();
    history_.setLimit(leaving.history.limit());
    leaving.unsaved = unsaved_;
    std::unique_ptr<TBitmap> picture = edit_.TakePicture();
    leaving.checkpoint = leaving.worthACheckpoint() ? std::move(picture) : nullptr;
    picture.reset();
    const std::unique_ptr<TBitmap> base = back_.TakePicture(); // the base stays the page's
    if (leaving.source) leaving.base = QImage(); // kept by its source (compressed) meanwhile
}

void Board::enterPage(std::size_t index) {
    DocumentPage& coming = document_.page(index);
    if (!coming.visited) {
        // A new page: its background is its base, which the eraser restores. The pen, brush
        // and font go on as they were.
        coming.visited = true;
        coming.state = CanvasState::of(edit_.Canvas());
        coming.history = StrokeHistory();
        coming.history.setLimit(history_.limit());
    }
    const QImage base = coming.basePicture();
    if (coming.source) coming.base = base; // drawn out while shown
    back_.PutPicture(std::make_unique<TBitmap>(base, format_));
    fitLayersToPage(base.size());
    if (coming.checkpoint)
        edit_.PutPicture(std::move(coming.checkpoint));
    else
        edit_.PutPicture(replayPage(base, format_, coming.strokes, coming.state));
    coming.state.applyTo(edit_.Canvas());
    history_ = std::move(coming.history);
    unsaved_ = coming.unsaved;
    current_ = index;
    engine_.setSurface(surface());
    pageTurned_ = true;
}

bool Board::hasFrozenScreen() const {
    return document_.pageCount() > 0 && document_.page(0).kind == Page::Screen;
}

namespace {
DocumentPage pageOf(Board::OpenedPage&& opened) {
    DocumentPage page;
    page.kind = opened.kind;
    page.base = std::move(opened.base);
    page.source = std::move(opened.source);
    if (page.base.isNull() && !page.source) page.setPlainBase(opened.plainColour, opened.plainSize);
    page.state = opened.state;
    page.unsaved = opened.unsaved;
    for (StrokeRef& s : opened.strokes)
        page.strokes.push_back(std::move(s));
    return page;
}
} // namespace

bool Board::startWith(std::vector<OpenedPage> pages, const PixelFormat& format) {
    const Notifier notifier(*this);
    if (pages.empty()) return false;
    std::vector<DocumentPage> taken;
    taken.reserve(pages.size());
    for (OpenedPage& p : pages)
        taken.push_back(pageOf(std::move(p)));
    start(taken.front().basePicture(), format);
    const CanvasState state = CanvasState::of(edit_.Canvas());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        taken[i].visited = true;
        taken[i].history.setLimit(history_.limit());
        if (i == 0)
            document_.page(0) = std::move(taken[0]);
        else
            document_.insertPage(i, std::move(taken[i]));
    }
    // Page 0 shown from its record: the capture's picture the start gave it is not its own.
    DocumentPage& first = document_.page(0);
    first.visited = true;
    if (first.strokes.empty()) first.state = state;
    first.history = StrokeHistory();
    first.history.setLimit(history_.limit());
    enterPage(0);
    returnTo_ = 0;
    return true;
}

bool Board::addPages(std::vector<OpenedPage> pages) {
    const Notifier notifier(*this);
    if (pages.empty() || !mayTurnPages()) return false;
    const std::size_t first = document_.pageCount();
    for (OpenedPage& p : pages) {
        const std::size_t at = document_.pageCount();
        DocumentPage page = pageOf(std::move(p));
        page.visited = true; // in the lesson from now on, shown or not
        page.history.setLimit(history_.limit());
        document_.insertPage(at, std::move(page));
        events_.push_back({DocumentEvent::Inserted, at, 0, {}});
    }
    showPage(first);
    return true;
}

bool Board::insertPage() {
    const Notifier notifier(*this);
    if (!mayTurnPages()) return false;
    PageChange change{PageChange::Insert, current_ + 1, 0,
                      document_.blankPage(page() == Page::Black ? Page::Black : Page::White)};
    changePages(std::move(change));
    return true;
}

bool Board::removePage() {
    const Notifier notifier(*this);
    if (!mayTurnPages() || document_.pageCount() < 2) return false;
    changePages({PageChange::Remove, current_, 0, {}});
    return true;
}

bool Board::movePage(int by) {
    const int to = static_cast<int>(current_) + by;
    return movePageTo(static_cast<int>(current_), to);
}

bool Board::movePageTo(int from, int to) {
    const Notifier notifier(*this);
    const int count = static_cast<int>(document_.pageCount());
    if (!mayTurnPages() || from == to || from < 0 || to < 0 || from >= count || to >= count)
        return false;
    changePages({PageChange::Move, std::size_t(from), std::size_t(to), {}});
    return true;
}

bool Board::goToPage(int index) {
    const Notifier notifier(*this);
    if (!mayTurnPages() || index < 0 || index >= static_cast<int>(document_.pageCount()))
        return false;
    showPage(static_cast<std::size_t>(index));
    return true;
}

// A page moved within the list: the page shown stays shown wherever it goes.
void Board::movePageInDocument(std::size_t from, std::size_t to) {
    DocumentPage page = document_.takePage(from);
    document_.insertPage(to, std::move(page));
    events_.push_back({DocumentEvent::Moved, from, to, {}});
    if (current_ == from)
        current_ = to;
    else if (from < current_ && current_ <= to)
        --current_;
    else if (to <= current_ && current_ < from)
        ++current_;
    pageTurned_ = true; // its place changed
}

void Board::changePages(PageChange change, bool redoing) {
    switch (change.kind) {
    case PageChange::Insert:
        leaveShownPage();
        document_.insertPage(change.at, std::move(change.page));
        if (current_ >= change.at) ++current_;
        events_.push_back({DocumentEvent::Inserted, change.at, 0, {}});
        enterPage(change.at);
        break;
    case PageChange::Remove: {
        leaveShownPage();
        const std::size_t at = change.at;
        change.page = document_.takePage(at);
        events_.push_back({DocumentEvent::Removed, at, 0, {}});
        if (current_ > at) --current_;
        const std::size_t next = std::min(at, document_.pageCount() - 1);
        current_ = next; // the page left is gone; its state went with it
        enterPage(next);
        break;
    }
    case PageChange::Move:
        movePageInDocument(change.at, change.to);
        break;
    }
    change.order = ++order_;
    if (!redoing) pageChangesUndone_.clear();
    pageChanges_.push_back(std::move(change));
    unsaved_ = true;
}

void Board::revertPages(PageChange& change) {
    switch (change.kind) {
    case PageChange::Insert: { // the page put in goes again, kept for a redo
        leaveShownPage();
        change.page = document_.takePage(change.at);
        events_.push_back({DocumentEvent::Removed, change.at, 0, {}});
        const std::size_t back = change.at > 0 ? change.at - 1 : 0;
        current_ = back;
        enterPage(back);
        break;
    }
    case PageChange::Remove: // the page taken out comes back to its place, shown
        leaveShownPage();
        document_.insertPage(change.at, std::move(change.page));
        if (current_ >= change.at) ++current_;
        events_.push_back({DocumentEvent::Inserted, change.at, 0, {}});
        enterPage(change.at);
        break;
    case PageChange::Move:
        movePageInDocument(change.to, change.at);
        break;
    }
    unsaved_ = true;
}

bool Board::undoesPages() const {
    if (pageChanges_.empty()) return false;
    const DocumentPage& page = document_.page(current_);
    return page.done.empty() || !history_.canUndo() ||
           pageChanges_.back().order > page.done.back().order;
}

bool Board::redoesPages() const {
    if (pageChangesUndone_.empty()) return false;
    const DocumentPage& page = document_.page(current_);
    return page.undone.empty() || !history_.canRedo() ||
           pageChangesUndone_.back().order > page.undone.back().order;
}

void Board::dropPages() {
    select_ = SelectTool();
    drag_ = Drag();
    wholeErase_ = WholeErase();
    if (!selection_.empty()) selectionChanged_ = true;
    selection_.clear();
    document_.reset(QImage(), format_);
    current_ = 0;
    returnTo_ = 0;
    pageChanges_.clear();
    pageChangesUndone_.clear();
    events_.clear();
    engine_.setSurface(Surface::Screen);
}

std::vector<QImage> Board::pagePictures() const {
    std::vector<QImage> pictures;
    if (live_ || !edit_.HasPicture()) return pictures;
    for (std::size_t i = 0; i < document_.pageCount(); ++i) {
        const DocumentPage& p = document_.page(i);
        if (i == current_)
            pictures.push_back(edit_.Picture()->Image());
        else if (p.checkpoint)
            pictures.push_back(p.checkpoint->Image());
        else if (p.visited)
            pictures.push_back(replayPage(p.basePicture(), format_, p.strokes, p.state)->Image());
    }
    return pictures;
}

std::vector<Board::UnsavedPage>
Board::unsavedPages(const std::function<bool(int, std::uint64_t)>& wanted) const {
    std::vector<UnsavedPage> pages;
    if (live_ || !edit_.HasPicture() || !back_.HasPicture()) return pages;
    for (std::size_t i = 0; i < document_.pageCount(); ++i) {
        const bool isShown = i == current_;
        const DocumentPage& p = document_.page(i);
        if (!(isShown ? unsaved_ : p.unsaved) || !p.visited) continue;
        UnsavedPage page{static_cast<int>(i), p.revision, p.basePicture(), {}};
        if (!wanted || wanted(page.index, page.revision)) {
            if (isShown)
                page.drawing = edit_.Picture()->Image();
            else if (p.checkpoint)
                page.drawing = p.checkpoint->Image();
            else
                page.drawing = replayPage(page.under, format_, p.strokes, p.state)->Image();
        }
        pages.push_back(std::move(page));
    }
    return pages;
}
