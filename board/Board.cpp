/*
 * Turns pointer input into ink on the edit layer while keeping three things in step: the layer's
 * pixels, the pixel history behind undo, and the page's list of stroke records from which the page
 * can be painted again. A gesture opens a history step and a record, feeds points to the engine,
 * and passes the changed areas through collectChanges() to the repaint list, the history and the
 * open record. finishStroke() then adds the records to the page, but only if the history made a
 * step. start() or startLive() must put a picture in place before drawing, and end() returns to
 * rest. Changes to whole pages have undo lists of their own, ordered against the strokes by one
 * shared counter.
 */
#include "Board.h"
#include "BoardNotifier.h"

#include "HoldStill.h"
#include "LiveInk.h"
#include "Replay.h"
#include "ReplayCheck.h"
#include "ShapeLines.h"
#include "Straight.h"
#include "StrokeEdit.h"
#include "StrokeGeometry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {
// The history's bound: two screen buffers' worth (32-bit pixels) at the layers' device size.
std::size_t historyLimitFor(QSize size) {
    // A negative side counts as 0, since the cast to size_t would turn it into a huge limit. With
    // 4-byte pixels, 1920 x 1080 gives 2 * 4 * 1920 * 1080 = 16588800 bytes.
    return 2 * sizeof(Pixel) * static_cast<std::size_t>(std::max(size.width(), 0)) *
           static_cast<std::size_t>(std::max(size.height(), 0));
}
// A steady clock, so that intervals between points do not jump when the system time is set. The
// values mean nothing outside this run's clock.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

namespace {
// Position and size are rounded separately, so the right edge can differ from the scaled right
// edge: at scale 1.5, x 3 and width 3 become 5 and 5, ending at 10, while 6 * 1.5 is 9.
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
    // The initialiser list has set scale_, but the engine's arrow length is set only by this call.
    setScale(scale);
    history_.setLimit(historyLimitFor(layerSize()));
    document_.reset(QImage(), format_);
}

// Reads scale_, which the constructor already needs for its layers and marker, so scale_ must be
// initialised before them. Halves round away from zero: 5 at scale 1.5 is 7.5 and gives 8.
int Board::scaled(int pixels) const {
    return static_cast<int>(std::lround(pixels * scale_));
}

void Board::setScale(qreal scale) {
    const Notifier notifier(*this);
    scale_ = scale;
    engine_.setArrowLength(20 * scale);
    // markerSize_ stays unscaled, so repeated changes of scale do not add up rounding errors.
    marker_.resize(scaled(markerSize_));
}

void Board::setLayerSize(QSize size) {
    const Notifier notifier(*this);
    // Kept apart from the layers' own size, which a larger page can raise, so that
    // fitLayersToPage() can come back to it.
    screenLayer_ = size;
    back_.SetSize(size.width(), size.height());
    edit_.SetSize(size.width(), size.height());
    history_.setLimit(historyLimitFor(size));
}

QSize Board::pageSize() const {
    if (!edit_.HasPicture()) return layerSize();
    return QSize(edit_.Picture()->Width(), edit_.Picture()->Height());
}

// The screen's size, or the page's where it is larger: a page is never cut to the screen.
void Board::fitLayersToPage(QSize page) {
    // Without a screen size yet, the layers keep the sizes they have. Otherwise each side takes
    // the larger value: a screen of 1920 x 1080 and a page of 1000 x 3000 give 1920 x 3000, and a
    // later small page brings the layers back to the screen's size.
    if (screenLayer_.isEmpty()) return;
    const QSize size = screenLayer_.expandedTo(page);
    if (size == layerSize()) return;
    back_.SetSize(size.width(), size.height());
    edit_.SetSize(size.width(), size.height());
}

void Board::setDisplayFormat(const PixelFormat& format) {
    back_.SetDisplayFormat(format);
    edit_.SetDisplayFormat(format);
}

void Board::start(const QImage& capture, const PixelFormat& format) {
    const Notifier notifier(*this);
    live_ = false;
    ink_ = std::make_unique<PictureInk>();
    // The assignment above destroyed the former ink, so the engine gets the new erase source
    // before anything can erase.
    engine_.setEraseSource(ink_->eraseSource());
    format_ = format;
    dropPages();
    document_.reset(capture, format);
    history_.clear();
    unsaved_ = false;
    closeText(); // a box opened at rest does not carry its text into the picture
    back_.SetPicture(capture, format);
    edit_.SetPicture(capture, format);
    fitLayersToPage(capture.size());
    edit_.SetTransparent(false); // the screen shows what "存" saves, every stroke included
    // A marker that waited beside the small layers at rest waits beside the screen-sized ones.
    if (marker_.isVisible()) marker_.park(std::max(marker_.rect().x(), edit_.Width()));
    TCanvas& c = edit_.Canvas();
    c.Pen.SetWidth(penWidth());
    c.Pen.SetMode(TPenMode::pmCopy);
    c.Pen.SetStyle(TPenStyle::psSolid);
    pageTurned_ = true;
}

// The ink layer is the only screen-sized picture: no background is kept, and the page's base
// is the key, a plain colour.
void Board::startLive(QSize size) {
    const Notifier notifier(*this);
    {
        // QImage shares its pixels by reference. The block ends this reference early, so it cannot
        // keep a full-size key picture alive after the steps below.
        QImage key(size, QImage::Format_RGB32);
        key.fill(liveKey);
        start(key, PixelFormat::trueColour());
    }
    back_.Clear();
    document_.page(0).setPlainBase(liveKey, size);
    // Must follow start(), which installs a PictureInk and sets live_ to false.
    ink_ = std::make_unique<LiveInk>(scaled(eraserSizeFor(PenWidths.back())) + 1);
    engine_.setEraseSource(ink_->eraseSource());
    live_ = true;
    // surface() asks both the ink and the page, so it is read once both are in their live state.
    engine_.setSurface(surface());
}

void Board::end() {
    const Notifier notifier(*this);
    live_ = false;
    ink_ = std::make_unique<PictureInk>();
    engine_.setEraseSource(ink_->eraseSource());
    dropPages();
    history_.clear();
    // Assigning a new vector gives back the storage, which clear() would keep.
    strokeChanges_ = std::vector<QRect>(); // as many areas as one repaint of a stroke had
    step_ = std::vector<std::shared_ptr<Stroke>>();
    recordOpen_ = false;
    unsaved_ = false;
    closeText();
    edit_.SetTransparent(true);
    back_.Clear();
    edit_.Clear();
    pageTurned_ = true;
}

void Board::closeText() {
    // Reset even with no box open, so that a later commit cannot rewrite the record of a text
    // picked up earlier.
    reopened_ = 0;
    if (!engine_.isTextOpen()) return;
    engine_.CloseText();
    textClosed_ = true;
}

Board::ToolChoice Board::chooseTool(Tool tool, int parkX) {
    const Notifier notifier(*this);
    settings_.tool = tool;
    if (select_.active()) select_.cancel(*this);
    // Tools that show the marker return before closesTextBox is looked at, so an open text box
    // stays open. commitText() has to cope with a text that arrives in the middle of their stroke.
    if (showsEraserMarker(toolRow(tool).kind)) {
        marker_.park(parkX);
        return {true, false};
    }
    marker_.hide();
    const bool closeText = toolRow(tool).closesTextBox;
    if (closeText) this->closeText();
    return {hidesPointer(toolRow(tool).kind), closeText};
}

void Board::chooseThickness(int thickness) {
    const Notifier notifier(*this);
    settings_.thickness = thickness;
    edit_.Canvas().Pen.SetWidth(penWidth());
    markerSize_ = eraserSizeFor(settings_.penWidth());
    marker_.resize(scaled(markerSize_));
}

void Board::pickColour(TColor colour) {
    const Notifier notifier(*this);
    settings_.labelFont.Color = colour;
    edit_.Canvas().Pen.SetColor(settings_.labelFont.Color);
}

void Board::setLabelFont(const TFont& font) {
    settings_.labelFont = font;
}

Board::Target Board::targetAt(QPoint p) const {
    // The eraser marker takes no pointer events: a drag that starts on it erases.
    if (QRect(QPoint(0, 0), layerSize()).contains(p)) return Target::Edit;
    // Asked after the edit layer, which therefore takes a point that lies in both.
    if (QRect(0, 0, back_.Width(), back_.Height()).contains(p)) return Target::Background;
    return Target::Surface;
}

// Returns true only when the engine opens a text box. Select and whole-stroke erasing run their
// own gestures and are refused during a stroke or an open history step; the other tools go through
// the engine.
bool Board::press(QPoint at) {
    const Notifier notifier(*this);
    if (tool().kind == StrokeKind::Select) {
        if (engine_.isDrawing() || history_.recording() || !edit_.HasPicture()) return false;
        select_.begin(*this, at, pointer_.shift, pointer_.tolerance, pointer_.reach);
        return false;
    }
    if (tool().kind == StrokeKind::EraseWhole) {
        if (engine_.isDrawing() || history_.recording() || !edit_.HasPicture()) return false;
        // Sends out earlier changes before the step begins, so they are not counted as part of it.
        // The unsaved flag is remembered for cancelStroke().
        collectChanges();
        unsavedBefore_ = unsaved_;
        history_.begin(edit_.Picture()->Image(), edit_.Canvas().Pen.Mode());
        wholeErase_ = {true, {}, at};
        // Both ends are the same point, so a click without a move erases too.
        eraseWholeAt(at, at);
        return false;
    }
    // The text is painted at the scale's height (a height of 0 stands for 13 pixels).
    TFont font = settings_.labelFont;
    // Scaling keeps the sign of the height. At scale 1.5 a height of -12 becomes -18, and 0
    // becomes -20 (19.5 rounded, then negated).
    font.Height = font.Height == 0 ? -scaled(13) : scaled(font.Height);
    const StrokeKind kind = tool().kind;
    font.Color = ink_->inkColour(kind, font.Color);
    if (isRecorded(kind)) beginStroke();
    engine_.setHighlighterWidth(scaled(highlighterWidthFor(settings_.penWidth())));
    engine_.setNextMark(history_.marks() + 1, scaled(markDiameterFor(settings_.penWidth())));
    if (isRecorded(kind)) {
        openRecord(StrokeType::Tool);
        // The record takes the same font, sizes and mark number that the engine is given, because
        // replayPage() has only the records, the base and the canvas state to paint from.
        Stroke& r = *step_.back();
        r.font = font;
        r.eraserSize = marker_.size();
        r.highlighterWidth = scaled(highlighterWidthFor(settings_.penWidth()));
        r.markNumber = history_.marks() + 1;
        r.markDiameter = scaled(markDiameterFor(settings_.penWidth()));
        r.smoothed =
            inkChoice_.smooth && (kind == StrokeKind::Freehand || kind == StrokeKind::Highlight);
        // Comes before inputAt(), which hands the engine this very point.
        addPoint(at, 0);
    }
    heldShape_ = false;
    // isRecorded() is asked first because step_ can be empty for a tool that is not recorded.
    engine_.setSmooth(isRecorded(kind) && step_.back()->smoothed);
    engine_.setScale(scale_);
    inputAt(at, 0);
    const bool opensText = engine_.MouseDown(tool(), at, font, marker_.size());
    // The engine was told marks() + 1 above, so the count goes up only after the press: with 3
    // marks, this one is number 4 and the count becomes 4.
    if (kind == StrokeKind::Mark && history_.recording()) history_.setMarks(history_.marks() + 1);
    collectChanges();
    return opensText;
}

PointerShape Board::move(QPoint at, bool straight) {
    const Notifier notifier(*this);
    PointerShape shape = PointerShape::Cross;
    if (showsEraserMarker(tool().kind)) marker_.follow(at);
    if (hidesPointer(tool().kind)) shape = PointerShape::Hidden;
    if (tool().kind == StrokeKind::Select) {
        const QRect rubber = select_.rubberBand();
        select_.motion(*this, at, straight);
        if (select_.rubberBand() != rubber) selectionChanged_ = true;
        return shape;
    }
    if (tool().kind == StrokeKind::EraseWhole) {
        // Passes both ends of the movement since the last position, not just the new point.
        if (wholeErase_.active) eraseWholeAt(wholeErase_.last, at);
        collectChanges();
        return shape;
    }
    // Done before the point is recorded, so the record holds the straightened point and a replay
    // needs no knowledge of the modifier.
    if (straight && engine_.isDrawing() && isFigure(tool().kind))
        at = straightened(tool().kind, engine_.pressPoint(), at);
    const int base = tool().kind == StrokeKind::Highlight
                         ? scaled(highlighterWidthFor(settings_.penWidth()))
                         : penWidth();
    // A negative pressure_ gives width 0 in place of a pressed width. The width goes into the
    // record's point as well as to the engine.
    const int width = pressure_ < 0 ? 0 : pressedWidth(base, pressure_);
    engine_.setPressedWidth(width);
    if (heldShape_) return shape; // the stroke became a shape: the press draws no more
    if (engine_.isDrawing() && recordOpen_) addPoint(at, width);
    inputAt(at, width);
    engine_.MouseMove(tool(), at, marker_.size());
    collectChanges();
    return shape;
}

void Board::release(QPoint at) {
    const Notifier notifier(*this);
    if (tool().kind == StrokeKind::Select) {
        select_.end(*this, at, pointer_.shift);
        selectionChanged_ = true; // the rubber rectangle goes
        return;
    }
    // The flag decides, not the tool, so the gesture still ends properly if a tool other than
    // Select was chosen during it.
    if (wholeErase_.active) {
        eraseWholeAt(wholeErase_.last, at);
        wholeErase_.active = false;
        PageEdit edit;
        const DocumentPage& page = shown();
        // Walks the page rather than the list of taken ids, so the indices come out ascending and
        // each stroke is listed once.
        for (std::size_t i = 0; i < page.strokes.size(); ++i)
            if (std::find(wholeErase_.taken.begin(), wholeErase_.taken.end(),
                          page.strokes[i]->id) != wholeErase_.taken.end())
                edit.removed.emplace_back(i, page.strokes[i]);
        // Nothing was hit: the step that press() opened is dropped and leaves no empty undo step.
        if (edit.removed.empty()) {
            history_.cancel(edit_.Canvas());
            collectChanges();
            return;
        }
        editShownPage(std::move(edit));
        collectChanges();
        history_.finish(edit_.Picture()->Image(), edit_.Canvas().Pen.Mode(), true);
        unsaved_ = true;
        ++shown().revision;
        strokesChanged_ = true;
        keepSelectionOnPage();
        return;
    }
    const int base = tool().kind == StrokeKind::Highlight
                         ? scaled(highlighterWidthFor(settings_.penWidth()))
                         : penWidth();
    const int width = pressure_ < 0 ? 0 : pressedWidth(base, pressure_);
    engine_.setPressedWidth(width);
    // recogniseHeldStroke() has already finished this stroke, so the release only clears the flag.
    if (std::exchange(heldShape_, false)) return;
    if (engine_.isDrawing() && recordOpen_) {
        addPoint(at, width);
        step_.back()->released = true;
    }
    inputAt(at, width);
    engine_.MouseUp(tool(), at, marker_.size());
    collectChanges();
    // While the engine still draws, the step stays open for the input to come.
    if (!engine_.isDrawing()) finishStroke();
}

// A text committed while the eraser is held (the eraser leaves the box open) comes between two
// records of that eraser stroke, in one undo step: the part before it, the text, and the part
// after it, which goes on from where the first stopped.
void Board::commitText(const QString& text) {
    const Notifier notifier(*this);
    if (!engine_.isTextOpen()) return;
    if (reopened_) { // a text picked up again: its record takes the new text
        const std::uint64_t id = std::exchange(reopened_, 0);
        engine_.CloseText();
        const DocumentPage& page = shown();
        const std::size_t i = page.indexOf(id);
        // An id that is no longer on the page, or an unchanged text, makes no undo step.
        if (i >= page.strokes.size() || page.strokes[i]->text == text) return;
        PageEdit edit;
        edit.removed.emplace_back(i, page.strokes[i]);
        // An empty text leaves the edit with a removal only, which deletes the record.
        if (!text.isEmpty())
            edit.inserted.emplace_back(i, strokeEdit::retexted(*page.strokes[i], text));
        applyEdit(std::move(edit), !text.isEmpty());
        return;
    }
    // With no step open the text gets one of its own and finishes it below. Otherwise it joins the
    // open step, which the running stroke finishes.
    const bool ownStep = !history_.recording();
    const bool held = !ownStep && recordOpen_;
    if (ownStep) beginStroke();
    collectChanges();
    // Points at the record itself, which its shared_ptr in step_ keeps in place, so it stays valid
    // when openRecord() makes the vector grow.
    const Stroke* interrupted = held ? step_.back().get() : nullptr;
    if (held) closeRecord();
    openRecord(StrokeType::Text);
    step_.back()->font = engine_.textFont();
    step_.back()->textAt = engine_.textPoint();
    step_.back()->text = text;
    engine_.CommitText(text);
    collectChanges();
    closeRecord();
    if (interrupted) {
        const Stroke before = *interrupted;
        openRecord(StrokeType::Tool);
        Stroke& r = *step_.back();
        r.tool = before.tool;
        r.surface = before.surface;
        r.font = before.font;
        r.eraserSize = before.eraserSize;
        r.highlighterWidth = before.highlighterWidth;
        r.markNumber = before.markNumber;
        r.markDiameter = before.markDiameter;
        r.continued = true;
        r.points.push_back(before.points.back());
    }
    if (ownStep) finishStroke();
}

void Board::cancelStroke() {
    const Notifier notifier(*this);
    if (select_.active()) select_.cancel(*this);
    if (wholeErase_.active) {
        wholeErase_.active = false;
        // This pass tells the history about the last areas it has to restore. The one after the
        // cancel gathers the restored areas for the repaint.
        collectChanges();
        history_.cancel(edit_.Canvas());
        collectChanges();
        unsaved_ = unsavedBefore_;
        return;
    }
    if (!engine_.isDrawing()) return;
    collectChanges(); // what the stroke changed, into its record
    engine_.Cancel(tool());
    history_.cancel(edit_.Canvas());
    step_.clear();
    recordOpen_ = false;
    collectChanges(); // the areas given back, to repaint
    // Restored last, because collectChanges() sets unsaved_ when it finds changes of a step being
    // recorded.
    unsaved_ = unsavedBefore_;
}

// The square's bottom-right corner lies size / 2 right of and below the contact's centre (the
// eraser's square lies above and left of its corner).
void Board::palmDown(QPoint at, int size) {
    const Notifier notifier(*this);
    if (engine_.isDrawing() || engine_.isTextOpen() || !edit_.HasPicture()) return;
    beginStroke();
    palm_ = true;
    // A contact centred on (100, 100) with size 40 puts the corner at (120, 120), so the square
    // spans 80 to 120. For odd sizes the half is rounded down.
    palmAt_ = at + QPoint(size / 2, size / 2);
    openRecord(StrokeType::Palm);
    addPoint(palmAt_, size);
    engine_.EraseAt(palmAt_.x(), palmAt_.y(), size);
    collectChanges();
}

void Board::palmMove(QPoint at, int size) {
    const Notifier notifier(*this);
    // Also ignores the moves of a contact that palmDown() refused.
    if (!palm_) return;
    const QPoint to = at + QPoint(size / 2, size / 2);
    addPoint(to, size);
    engine_.EraseAt(palmAt_.x(), palmAt_.y(), size); // a larger contact reaches further at once
    engine_.EraseAlong(palmAt_, to, size);
    palmAt_ = to;
    collectChanges();
}

void Board::palmUp() {
    const Notifier notifier(*this);
    if (!palm_) return;
    palm_ = false;
    finishStroke();
}

// Needs an open history step and must run before the engine paints, since it keeps the canvas
// state from before the stroke. Callers fill in what is particular to their type of record.
void Board::openRecord(StrokeType type) {
    auto r = std::make_shared<Stroke>();
    r->id = newStrokeId();
    r->type = type;
    r->tool = settings_.tool;
    r->surface = surface();
    r->before = CanvasState::of(edit_.Canvas());
    r->arrowLength = 20 * scale_;
    r->scale = scale_;
    step_.push_back(std::move(r));
    recordOpen_ = true;
}

// The record stays in step_ until the step ends; it only stops taking points and changed areas.
void Board::closeRecord() {
    recordOpen_ = false;
}

// size is the pressed line width for a pointer stroke, 0 at its press, and the contact's size for
// a palm.
void Board::addPoint(QPoint at, int size) {
    if (!recordOpen_) return;
    step_.back()->points.push_back({at, static_cast<float>(pressure_), nowMs(), size});
}

// The engine's smoothed ink takes the point as the record has it.
void Board::inputAt(QPoint at, int width) {
    // Building a second point would read the clock again, so the engine and the record could hold
    // different times for one input.
    if (recordOpen_ && !step_.back()->points.empty() && step_.back()->points.back().at == at)
        engine_.setInput(step_.back()->points.back());
    else
        engine_.setInput({at, static_cast<float>(pressure_), nowMs(), width});
}

// Same clock as the points' time stamps. The time passed to recogniseHeldStroke() has to come from
// it, as it is judged together with those stamps.
std::int64_t Board::clockMs() {
    return nowMs();
}

// Tries to replace a freehand or highlighter stroke held at rest by a clean shape, and returns
// true when it did. A step with more than one record, after a second button or a text, is left
// alone.
bool Board::recogniseHeldStroke(std::int64_t now) {
    const Notifier notifier(*this);
    const StrokeKind kind = tool().kind;
    if (!inkChoice_.recognise || heldShape_ || !engine_.isDrawing() || !recordOpen_ ||
        step_.size() != 1 || (kind != StrokeKind::Freehand && kind != StrokeKind::Highlight))
        return false;
    // A copy, because a point is added to the record below and finishStroke() then empties step_.
    const std::vector<StrokePoint> points = step_.back()->points;
    if (!heldStill(points, now, scale_)) return false;
    const std::optional<RecognizedShape> found = recognizeShape(
        points, kind == StrokeKind::Highlight ? ShapeChoice::LineOnly : ShapeChoice::All, scale_);
    if (!found) return false;
    // The freehand stroke as drawn, released where the hand rests: its own step.
    const QPoint at = points.back().at;
    step_.back()->released = true;
    step_.back()->points.push_back(points.back());
    inputAt(at, points.back().size);
    engine_.MouseUp(tool(), at, marker_.size());
    collectChanges();
    finishStroke();
    const DocumentPage& page = shown();
    if (page.strokes.empty()) return false;
    const std::size_t last = page.strokes.size() - 1;
    // Works on a copy: the edit's removed entry still refers to the freehand stroke, which undo
    // needs unchanged. The shape takes the same index, so the order of painting stays.
    auto shape = std::make_shared<Stroke>(*page.strokes[last]);
    shape->type = StrokeType::Shape;
    shape->shape = shapeLines(*found, shape->arrowLength);
    shape->bounds = strokeGeometry::paintBounds(*shape);
    PageEdit edit;
    edit.removed.emplace_back(last, page.strokes[last]);
    edit.inserted.emplace_back(last, std::move(shape));
    applyEdit(std::move(edit), false);
    // Makes move() and release() ignore the rest of this press.
    heldShape_ = true;
    return true;
}

// A press while a stroke is drawn (a second button) begins another record of the same step:
// the first stays as far as it was drawn.
void Board::beginStroke() {
    const TCanvas& canvas = edit_.Canvas(); // an empty layer gets its white picture first
    // Runs while the former record is still open, so that its last areas join its bounds.
    collectChanges();
    recordOpen_ = false;
    if (history_.recording()) return;
    unsavedBefore_ = unsaved_;
    step_.clear();
    history_.begin(edit_.Picture()->Image(), canvas.Pen.Mode());
}

// The step's records join the page when the history made a step of it (it changed pixels).
void Board::finishStroke() {
    if (!history_.recording()) return;
    // Has to come before the record closes and the history finishes, or the last areas would reach
    // neither.
    collectChanges();
    recordOpen_ = false;
    const bool madeStep = history_.finish(edit_.Picture()->Image(), edit_.Canvas().Pen.Mode());
    std::vector<std::shared_ptr<Stroke>> records;
    records.swap(step_);
    if (!madeStep) return;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]->erases()) {
            // What lies before it: the page's strokes, and the records of this step before it.
            noteErasures(*records[i]);
            const QRect squares = squaresBounds(*records[i]);
            // Only records before this one can lie under it. With an eraser interrupted by a text,
            // the records are eraser 0, text 1 and eraser 2: the text can be listed for 2 but not
            // for 0.
            for (std::size_t j = 0; j < i; ++j)
                if (records[j]->isDrawn() && records[j]->bounds.intersects(squares))
                    records[i]->erased.push_back({records[j]->id, records[j]->placement});
        }
    }
    std::vector<StrokeRef> added;
    added.reserve(records.size());
    for (std::shared_ptr<Stroke>& r : records)
        added.emplace_back(std::move(r));
    editShownPage(shown().appending(std::move(added)));
    strokesChanged_ = true;
    keepSelectionOnPage(); // a clearing hides what was selected
}

// Compares bounding rectangles, so a listed stroke lay within reach of the eraser but need not
// have lost ink. The placement is stored as it was at that moment.
void Board::noteErasures(Stroke& eraser) const {
    const QRect squares = squaresBounds(eraser);
    if (squares.isEmpty()) return;
    const DocumentPage& page = document_.page(current_);
    for (std::size_t i = firstShownStroke(page.strokes); i < page.strokes.size(); ++i) {
        const Stroke& s = *page.strokes[i];
        if (s.isDrawn() && s.bounds.intersects(squares))
            eraser.erased.push_back({s.id, s.placement});
    }
}

bool Board::clearPage() {
    const Notifier notifier(*this);
    if (engine_.isDrawing() || !edit_.HasPicture()) return false;
    closeText();
    beginStroke();
    openRecord(StrokeType::Clear);
    ink_->restoreAll(edit_.Canvas(), back_);
    // press() numbers a mark marks() + 1, so the first mark after a clearing is 1 again.
    history_.setMarks(0);
    collectChanges();
    finishStroke();
    return true;
}

bool Board::undo() {
    const Notifier notifier(*this);
    if (engine_.isDrawing() || !edit_.HasPicture()) return false;
    if (undoesPages()) {
        PageChange change = std::move(pageChanges_.back());
        pageChanges_.pop_back();
        revertPages(change);
        // A new number marks when the change was undone. If an edit had 5 and a page change 6,
        // undoing both gives the page change 7 and the edit 8, so redo begins with the edit.
        change.order = ++order_;
        pageChangesUndone_.push_back(std::move(change));
        return true;
    }
    const bool undone = history_.undo(edit_.Canvas());
    unsaved_ = unsaved_ || undone;
    if (undone) {
        ++shown().revision;
        // The pixels have gone back one step, and the page's records must go back with them, or a
        // replay would no longer match the picture.
        undoShownPage();
        strokesChanged_ = true;
        keepSelectionOnPage();
    }
    return undone;
}

bool Board::redo() {
    const Notifier notifier(*this);
    if (engine_.isDrawing() || !edit_.HasPicture()) return false;
    if (redoesPages()) {
        PageChange change = std::move(pageChangesUndone_.back());
        pageChangesUndone_.pop_back();
        changePages(std::move(change), true);
        return true;
    }
    const bool redone = history_.redo(edit_.Canvas());
    unsaved_ = unsaved_ || redone;
    if (redone) {
        ++shown().revision;
        redoShownPage();
        strokesChanged_ = true;
        keepSelectionOnPage();
    }
    return redone;
}

// Where a stroke changes the layers: the areas join the next repaint's, and those of the edit
// layer the stroke's history step (the step keeps the pixels they had before).
void Board::collectChanges() {
    back_.TakeChanges(dirty_);
    // Outside a step no list is passed, so strokeChanges_ stays empty and the unsaved flag, the
    // revision and the record's bounds are left as they are.
    edit_.TakeChanges(dirty_, history_.recording() ? &strokeChanges_ : nullptr);
    if (!strokeChanges_.empty()) {
        unsaved_ = true;
        ++shown().revision;
    }
    history_.note(strokeChanges_.data(), strokeChanges_.data() + strokeChanges_.size());
    if (recordOpen_)
        for (const QRect& r : strokeChanges_)
            step_.back()->bounds |= r;
    strokeChanges_.clear();
    marker_.takeChanges(dirty_);
}

// What the strokes collected, and what changed since outside a stroke (a page, undo and redo,
// the marker, a layer's first picture). Asking records nothing.
std::vector<QRect> Board::takeAreas() {
    // Areas taken here reach neither the history nor a record, so code that draws within a step
    // must call collectChanges() first.
    back_.TakeChanges(dirty_);
    edit_.TakeChanges(dirty_);
    marker_.takeChanges(dirty_);
    std::vector<QRect> dirty;
    dirty.swap(dirty_);
    return dirty;
}

std::vector<QRect> Board::takeDirty() {
    return takeAreas();
}

// Holds pointers to the board's own layers, so it must not outlive the board.
CompositeScene Board::scene() const {
    return {&back_, &edit_, marker_.isVisible(), marker_.rect(), clBtnFace};
}

Surface Board::surface() const {
    return ink_->surfaceFor(page());
}

void Board::markAllSaved() {
    unsaved_ = false;
    for (std::size_t i = 0; i < document_.pageCount(); ++i)
        document_.page(i).unsaved = false;
}

// The list has no page numbers: its nth entry belongs to the nth visited page, and markSavedAsOf()
// counts the same way. A live board gives an empty list.
std::vector<std::uint64_t> Board::pageRevisions() const {
    std::vector<std::uint64_t> revisions;
    if (live_ || !edit_.HasPicture()) return revisions;
    for (std::size_t i = 0; i < document_.pageCount(); ++i)
        if (document_.page(i).visited) revisions.push_back(document_.page(i).revision);
    return revisions;
}

void Board::markSavedAsOf(const std::vector<std::uint64_t>& revisions) {
    if (live_ || !edit_.HasPicture()) return;
    std::size_t n = 0;
    for (std::size_t i = 0; i < document_.pageCount() && n < revisions.size(); ++i) {
        DocumentPage& page = document_.page(i);
        if (!page.visited) continue;
        // Every change of a page's pixels counts its revision up.
        if (page.revision == revisions[n++]) {
            if (i == current_)
                unsaved_ = false;
            else
                page.unsaved = false;
        }
    }
}

bool Board::hasUnsavedDrawing() const {
    if (unsaved_) return true;
    for (std::size_t i = 0; i < document_.pageCount(); ++i) // the page shown: unsaved_ says
        if (i != current_ && document_.page(i).unsaved) return true;
    return false;
}

const TCanvas* Board::editCanvas() const {
    return edit_.HasPicture() ? &edit_.Picture()->Canvas() : nullptr;
}

void Board::checkReplay() const {
    // During a stroke the picture already holds ink whose records are not on the page yet, so a
    // comparison would fail.
    if (engine_.isDrawing() || history_.recording() || !edit_.HasPicture()) return;
    const DocumentPage& page = document_.page(current_);
    const QImage& shownPicture = edit_.Picture()->Image();
    const QImage base = page.basePicture();
    if (base.isNull() || base.size() != shownPicture.size()) return;
    const std::unique_ptr<TBitmap> again =
        replayPage(base, format_, page.strokes, CanvasState::of(edit_.Picture()->Canvas()));
    replayCheck::compare(shownPicture, again->Image(), static_cast<int>(current_),
                         page.strokes.size());
}

void Board::editShownPage(PageEdit edit) {
    edit.order = ++order_;
    // The event takes a copy, order number included, before the edit is moved into the page.
    events_.push_back({DocumentEvent::Edit, current_, 0, edit});
    shown().addEdit(std::move(edit));
    pageChangesUndone_.clear(); // a new step: what was undone of the pages cannot come back
}

void Board::undoShownPage() {
    if (shown().done.empty()) return;
    // Undo is reported as an ordinary edit with its effect reversed. It is built before
    // undoStep(), which takes the entry off the done list.
    events_.push_back({DocumentEvent::Edit, current_, 0, shown().done.back().reverted()});
    shown().undoStep();
    shown().undone.back().order = ++order_; // undone now: the next redo takes the latest
}

void Board::redoShownPage() {
    if (shown().undone.empty()) return;
    events_.push_back({DocumentEvent::Edit, current_, 0, shown().undone.back()});
    shown().redoStep();
    shown().done.back().order = ++order_;
}
