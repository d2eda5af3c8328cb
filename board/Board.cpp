#include "Board.h"

#include "LiveInk.h"
#include "Straight.h"

#include <algorithm>
#include <cmath>

namespace {
// The history's bound: two screen buffers' worth (32-bit pixels) at the layers' device size.
std::size_t historyLimitFor(QSize size) {
    return 2 * sizeof(Pixel) * static_cast<std::size_t>(std::max(size.width(), 0)) *
           static_cast<std::size_t>(std::max(size.height(), 0));
}
} // namespace

namespace {
QRect scaledRect(const QRect& r, const Board& board) {
    return {board.scaled(r.x()), board.scaled(r.y()), board.scaled(r.width()),
            board.scaled(r.height())};
}
} // namespace

// At rest the layer controls have the sizes of the window's layout.
Board::Board(qreal scale, const RestLayers& rest)
    : scale_(scale), back_(scaled(rest.back.width()), scaled(rest.back.height()), false),
      edit_(scaled(rest.edit.width()), scaled(rest.edit.height()), true),
      marker_(scaledRect(rest.marker, *this)), markerSize_(rest.marker.width()) {
    setScale(scale);
    history_.setLimit(historyLimitFor(layerSize()));
}

int Board::scaled(int pixels) const {
    return static_cast<int>(std::lround(pixels * scale_));
}

void Board::setScale(qreal scale) {
    scale_ = scale;
    engine_.setArrowLength(20 * scale);
    marker_.resize(scaled(markerSize_));
}

void Board::setLayerSize(QSize size) {
    back_.SetSize(size.width(), size.height());
    edit_.SetSize(size.width(), size.height());
    history_.setLimit(historyLimitFor(size));
}

void Board::setDisplayFormat(const PixelFormat& format) {
    back_.SetDisplayFormat(format);
    edit_.SetDisplayFormat(format);
}

void Board::start(const QImage& capture, const PixelFormat& format) {
    dropPages();
    live_ = false;
    engine_.setEraseSource(nullptr);
    liveEraser_.reset();
    format_ = format;
    history_.clear();
    unsaved_ = false;
    engine_.CloseText(); // a box opened at rest does not carry its text into the picture
    back_.SetPicture(capture, format);
    edit_.SetPicture(capture, format);
    edit_.SetTransparent(false); // the screen shows what "存" saves, every stroke included
    // A marker that waited beside the small layers at rest waits beside the screen-sized ones.
    if (marker_.isVisible()) marker_.park(std::max(marker_.rect().x(), edit_.Width()));
    TCanvas& c = edit_.Canvas();
    c.Pen.SetWidth(penWidth());
    c.Pen.SetMode(TPenMode::pmCopy);
    c.Pen.SetStyle(TPenStyle::psSolid);
}

// The ink layer is the only screen-sized picture: no background is kept, and the eraser takes
// the key from a square of it as large as the largest eraser.
void Board::startLive(QSize size) {
    QImage key(size, QImage::Format_RGB32);
    key.fill(liveKey);
    start(key, PixelFormat::trueColour());
    back_.Clear();
    const int largest = scaled(eraserSizeFor(PenWidths.back())) + 1;
    QImage plain(largest, largest, QImage::Format_RGB32);
    plain.fill(liveKey);
    liveEraser_ = std::make_unique<TBitmap>(plain);
    engine_.setEraseSource(liveEraser_.get());
    live_ = true;
    engine_.setSurface(Surface::LiveInk);
}

void Board::end() {
    dropPages();
    live_ = false;
    engine_.setEraseSource(nullptr);
    liveEraser_.reset();
    history_.clear();
    strokeChanges_ = std::vector<QRect>(); // as many areas as one repaint of a stroke had
    unsaved_ = false;
    engine_.CloseText();
    edit_.SetTransparent(true);
    back_.Clear();
    edit_.Clear();
}

Board::ToolChoice Board::chooseTool(Tool tool, int parkX) {
    settings_.tool = tool;
    if (tool == Tool::Eraser) {
        marker_.park(parkX);
        return {true, false};
    }
    marker_.hide();
    const bool closeText = toolRow(tool).closesTextBox;
    if (closeText) engine_.CloseText();
    return {hidesPointer(toolRow(tool).kind), closeText};
}

void Board::chooseThickness(int thickness) {
    settings_.thickness = thickness;
    edit_.Canvas().Pen.SetWidth(penWidth());
    markerSize_ = eraserSizeFor(settings_.penWidth());
    marker_.resize(scaled(markerSize_));
}

void Board::pickColour(TColor colour) {
    settings_.labelFont.Color = colour;
    edit_.Canvas().Pen.SetColor(settings_.labelFont.Color);
}

void Board::setLabelFont(const TFont& font) {
    settings_.labelFont = font;
}

Board::Target Board::targetAt(QPoint p) const {
    // The eraser marker takes no pointer events: a drag that starts on it erases.
    if (QRect(QPoint(0, 0), layerSize()).contains(p)) return Target::Edit;
    if (QRect(0, 0, back_.Width(), back_.Height()).contains(p)) return Target::Background;
    return Target::Surface;
}

bool Board::press(QPoint at) {
    // The text is painted at the scale's height (a height of 0 stands for 13 pixels).
    TFont font = settings_.labelFont;
    font.Height = font.Height == 0 ? -scaled(13) : scaled(font.Height);
    const StrokeKind kind = tool().kind;
    if (live_) // the highlighter's colour is tagged translucent, every other one kept out of it
        font.Color =
            kind == StrokeKind::Highlight ? liveTranslucent(font.Color) : liveOpaque(font.Color);
    if (isRecorded(kind)) beginStroke();
    engine_.setHighlighterWidth(scaled(highlighterWidthFor(settings_.penWidth())));
    engine_.setNextMark(history_.marks() + 1, scaled(markDiameterFor(settings_.penWidth())));
    const bool opensText = engine_.MouseDown(tool(), at, font, marker_.size());
    if (kind == StrokeKind::Mark && history_.recording()) history_.setMarks(history_.marks() + 1);
    collectChanges();
    return opensText;
}

PointerShape Board::move(QPoint at, bool straight) {
    PointerShape shape = PointerShape::Cross;
    if (settings_.tool == Tool::Eraser) marker_.follow(at);
    if (hidesPointer(tool().kind)) shape = PointerShape::Hidden;
    if (straight && engine_.isDrawing() && isFigure(tool().kind))
        at = straightened(tool().kind, engine_.pressPoint(), at);
    const int base = tool().kind == StrokeKind::Highlight
                         ? scaled(highlighterWidthFor(settings_.penWidth()))
                         : penWidth();
    engine_.setPressedWidth(pressure_ < 0 ? 0 : pressedWidth(base, pressure_));
    engine_.MouseMove(tool(), at, marker_.size());
    collectChanges();
    return shape;
}

void Board::release(QPoint at) {
    const int base = tool().kind == StrokeKind::Highlight
                         ? scaled(highlighterWidthFor(settings_.penWidth()))
                         : penWidth();
    engine_.setPressedWidth(pressure_ < 0 ? 0 : pressedWidth(base, pressure_));
    engine_.MouseUp(tool(), at, marker_.size());
    collectChanges();
    if (!engine_.isDrawing()) finishStroke();
}

void Board::commitText(const QString& text) {
    if (!engine_.isTextOpen()) return;
    // Text committed while a button is held (the eraser leaves the box open) joins that stroke.
    const bool ownStep = !history_.recording();
    if (ownStep) beginStroke();
    engine_.CommitText(text);
    collectChanges();
    if (ownStep) finishStroke();
}

void Board::cancelStroke() {
    if (!engine_.isDrawing()) return;
    collectChanges(); // what the stroke changed, into its record
    engine_.Cancel(tool());
    history_.cancel(edit_.Canvas());
    collectChanges(); // the areas given back, to repaint
    unsaved_ = unsavedBefore_;
}

// The square's bottom-right corner lies size / 2 right of and below the contact's centre (the
// eraser's square lies above and left of its corner).
void Board::palmDown(QPoint at, int size) {
    if (engine_.isDrawing() || !edit_.HasPicture()) return;
    engine_.CloseText();
    beginStroke();
    palm_ = true;
    palmAt_ = at + QPoint(size / 2, size / 2);
    engine_.EraseAt(palmAt_.x(), palmAt_.y(), size);
    collectChanges();
}

void Board::palmMove(QPoint at, int size) {
    if (!palm_) return;
    const QPoint to = at + QPoint(size / 2, size / 2);
    engine_.EraseAt(palmAt_.x(), palmAt_.y(), size); // a larger contact reaches further at once
    engine_.EraseAlong(palmAt_, to, size);
    palmAt_ = to;
    collectChanges();
}

void Board::palmUp() {
    if (!palm_) return;
    palm_ = false;
    finishStroke();
}

void Board::beginStroke() {
    const TCanvas& canvas = edit_.Canvas(); // an empty layer gets its white picture first
    collectChanges();
    unsavedBefore_ = unsaved_;
    history_.begin(edit_.Picture()->Image(), canvas.Pen.Mode());
}

void Board::finishStroke() {
    if (!history_.recording()) return;
    collectChanges();
    history_.finish(edit_.Picture()->Image(), edit_.Canvas().Pen.Mode());
}

bool Board::clearPage() {
    if (engine_.isDrawing() || !edit_.HasPicture()) return false;
    engine_.CloseText();
    beginStroke();
    TCanvas& c = edit_.Canvas();
    const TRect whole{0, 0, c.Width(), c.Height()};
    if (back_.HasPicture()) {
        c.CopyRect(whole, back_.Canvas(), whole);
    } else { // live: the key, square by square from the eraser's
        const int side = liveEraser_->Width();
        for (int y = 0; y < c.Height(); y += side)
            for (int x = 0; x < c.Width(); x += side) {
                const TRect to{x, y, std::min(x + side, c.Width()), std::min(y + side, c.Height())};
                c.CopyRect(to, liveEraser_->Canvas(), {0, 0, to.Right - x, to.Bottom - y});
            }
    }
    history_.setMarks(0);
    collectChanges();
    finishStroke();
    return true;
}

bool Board::undo() {
    if (engine_.isDrawing() || !edit_.HasPicture()) return false;
    const bool undone = history_.undo(edit_.Canvas());
    unsaved_ = unsaved_ || undone;
    return undone;
}

bool Board::redo() {
    if (engine_.isDrawing() || !edit_.HasPicture()) return false;
    const bool redone = history_.redo(edit_.Canvas());
    unsaved_ = unsaved_ || redone;
    return redone;
}

// Where a stroke changes the layers: the areas join the next repaint's, and those of the edit
// layer the stroke's history step (the step keeps the pixels they had before).
void Board::collectChanges() {
    back_.TakeChanges(dirty_);
    edit_.TakeChanges(dirty_, history_.recording() ? &strokeChanges_ : nullptr);
    if (!strokeChanges_.empty()) unsaved_ = true;
    history_.note(strokeChanges_.data(), strokeChanges_.data() + strokeChanges_.size());
    strokeChanges_.clear();
    marker_.takeChanges(dirty_);
}

// What the strokes collected, and what changed since outside a stroke (a page, undo and redo,
// the marker, a layer's first picture). Asking records nothing.
std::vector<QRect> Board::takeDirty() {
    back_.TakeChanges(dirty_);
    edit_.TakeChanges(dirty_);
    marker_.takeChanges(dirty_);
    std::vector<QRect> dirty;
    dirty.swap(dirty_);
    return dirty;
}

CompositeScene Board::scene() const {
    return {&back_, &edit_, marker_.isVisible(), marker_.rect(), clBtnFace};
}

bool Board::mayTurnPages() const {
    return !live_ && !engine_.isDrawing() && edit_.HasPicture() && back_.HasPicture();
}

bool Board::togglePage(Page blank) {
    if (!mayTurnPages()) return false;
    if (page() != Page::Screen) {
        showPage(0);
        return true;
    }
    std::size_t first = 1;
    while (first < pages_.size() && pages_[first].kind != blank)
        ++first;
    if (first == pages_.size()) pages_.push_back({blank, {}, {}, {}, false});
    showPage(first);
    return true;
}

bool Board::nextPage() {
    if (!mayTurnPages()) return false;
    if (current_ + 1 == pages_.size())
        pages_.push_back({page() == Page::Black ? Page::Black : Page::White, {}, {}, {}, false});
    showPage(current_ + 1);
    return true;
}

bool Board::previousPage() {
    if (!mayTurnPages() || current_ == 0) return false;
    showPage(current_ - 1);
    return true;
}

const QImage& Board::plainPicture(Page kind, QSize size) {
    QImage& plain = kind == Page::Black ? plainBlack_ : plainWhite_;
    if (plain.size() != size) {
        plain = QImage(size, QImage::Format_RGB32);
        plain.fill(kind == Page::Black ? Qt::black : Qt::white);
    }
    return plain;
}

void Board::showPage(std::size_t index) {
    if (index == current_) return;
    engine_.CloseText(); // the box belongs to the page it was opened on
    StoredPage& leaving = pages_[current_];
    leaving.back = back_.TakePicture();
    leaving.edit = edit_.TakePicture();
    leaving.history = std::move(history_);
    leaving.unsaved = unsaved_;
    StoredPage& coming = pages_[index];
    if (!coming.edit) {
        // A blank page: its background is its colour, which the eraser restores; both layers
        // share the colour's plain picture until the first stroke. The pen, brush and font go
        // on as they were.
        const QImage& plain =
            plainPicture(coming.kind, QSize(leaving.edit->Width(), leaving.edit->Height()));
        coming.back = std::make_unique<TBitmap>(plain, format_);
        coming.edit = std::make_unique<TBitmap>(plain, format_);
        coming.edit->Canvas().TakeStateFrom(leaving.edit->Canvas());
        coming.history = StrokeHistory();
        coming.history.setLimit(leaving.history.limit());
        coming.unsaved = false;
    }
    back_.PutPicture(std::move(coming.back));
    edit_.PutPicture(std::move(coming.edit));
    history_ = std::move(coming.history);
    unsaved_ = coming.unsaved;
    current_ = index;
    engine_.setSurface(surface());
}

Surface Board::surface() const {
    if (live_) return Surface::LiveInk;
    switch (page()) {
    case Page::White:
        return Surface::WhitePage;
    case Page::Black:
        return Surface::BlackPage;
    case Page::Screen:
        break;
    }
    return Surface::Screen;
}

void Board::dropPages() {
    pages_ = std::vector<StoredPage>(1); // the frozen screen's
    current_ = 0;
    plainWhite_ = QImage();
    plainBlack_ = QImage();
    engine_.setSurface(Surface::Screen);
}

std::vector<QImage> Board::pagePictures() const {
    std::vector<QImage> pictures;
    if (live_ || !edit_.HasPicture()) return pictures;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const TBitmap* page = i == current_ ? edit_.Picture() : pages_[i].edit.get();
        if (page) pictures.push_back(page->Image());
    }
    return pictures;
}

std::vector<Board::UnsavedPage> Board::unsavedPages() const {
    std::vector<UnsavedPage> pages;
    if (live_ || !edit_.HasPicture() || !back_.HasPicture()) return pages;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const bool shown = i == current_;
        if (!(shown ? unsaved_ : pages_[i].unsaved)) continue;
        const TBitmap* back = shown ? back_.Picture() : pages_[i].back.get();
        const TBitmap* edit = shown ? edit_.Picture() : pages_[i].edit.get();
        if (back && edit) pages.push_back({static_cast<int>(i), back->Image(), edit->Image()});
    }
    return pages;
}

void Board::markAllSaved() {
    unsaved_ = false;
    for (StoredPage& p : pages_)
        p.unsaved = false;
}

void Board::markSavedAsOf(const std::vector<qint64>& keys) {
    if (live_ || !edit_.HasPicture()) return;
    for (std::size_t i = 0; i < pages_.size() && i < keys.size(); ++i) {
        const TBitmap* page = i == current_ ? edit_.Picture() : pages_[i].edit.get();
        // Every change to a picture's pixels changes its key (QImage::cacheKey).
        if (!page || page->Image().cacheKey() != keys[i]) continue;
        if (i == current_)
            unsaved_ = false;
        else
            pages_[i].unsaved = false;
    }
}

bool Board::hasUnsavedDrawing() const {
    if (unsaved_) return true;
    for (std::size_t i = 0; i < pages_.size(); ++i) // the page shown: unsaved_ says
        if (i != current_ && pages_[i].unsaved) return true;
    return false;
}

const TCanvas* Board::editCanvas() const {
    return edit_.HasPicture() ? &edit_.Picture()->Canvas() : nullptr;
}
