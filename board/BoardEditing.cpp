// The Board's editing of what was drawn: the selection, its changes as undo steps, a dragged
// selection shown where it goes, the stroke eraser, and copy and paste.

#include "Board.h"
#include "BoardNotifier.h"

#include "Replay.h"
#include "StrokeEdit.h"
#include "StrokeGeometry.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Where a point lies inside what an eraser took from the stroke: not its ink any more.
bool erasedAt(const Stroke& s, const ErasureIndex& erasures, QPointF at) {
    // A stroke may have been moved or stretched since the eraser passed over it. The eraser's
    // squares lie where the stroke was then, so the point is taken back there before the test.
    for (const ErasureIndex::Taken& e : erasures.takenFrom(s.id)) {
        // Undoes the placement at the erasure, then applies today's. For a stroke erased in its
        // first place and later moved by (20, 20), the point (120, 70) maps back to (100, 50),
        // which is compared with the squares.
        const QTransform move = e.placed.inverted() * s.placement;
        const QPointF p = move.inverted().map(at);
        bool inside = false;
        forEachSquare(*e.eraser, [&](const TRect& r) {
            // Right and Bottom are outside the square, so two squares side by side share no point.
            if (p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom)
                inside = true;
        });
        if (inside) return true;
    }
    return false;
}

} // namespace

// Goes from the end of the list, where the topmost strokes are, down to the first one not hidden
// by a clearing. Ids of strokes are not 0, so that value can mean that nothing was hit.
std::uint64_t Board::strokeAt(QPointF at, double tolerance) const {
    const DocumentPage& page = document_.page(current_);
    const std::size_t first = firstShownStroke(page.strokes);
    const ErasureIndex erasures(page.strokes, first);
    for (std::size_t i = page.strokes.size(); i > first; --i) {
        const Stroke& s = *page.strokes[i - 1];
        if (!strokeGeometry::isSelectable(s)) continue;
        // A quick test against the stroke's box before the costlier distance to its ink. The
        // tolerance is rounded up (2.5 becomes 3), so that the box turns away no point that the
        // exact test would accept.
        const QRect near = s.bounds.adjusted(-qCeil(tolerance), -qCeil(tolerance), qCeil(tolerance),
                                             qCeil(tolerance));
        if (!QRectF(near).contains(at)) continue;
        // A hit in a part rubbed out of this stroke doesn't count; the search goes on to the
        // strokes below it.
        if (strokeGeometry::distanceToInk(s, at) <= tolerance && !erasedAt(s, erasures, at))
            return s.id;
    }
    return 0;
}

// The ids come in the order of the page's list, lowest stroke first. Ink that crosses the
// rectangle's edge leaves its stroke out.
std::vector<std::uint64_t> Board::strokesInside(const QRect& area) const {
    std::vector<std::uint64_t> ids;
    const DocumentPage& page = document_.page(current_);
    for (std::size_t i = firstShownStroke(page.strokes); i < page.strokes.size(); ++i) {
        const Stroke& s = *page.strokes[i];
        if (strokeGeometry::isSelectable(s) && area.contains(strokeGeometry::inkBounds(s)))
            ids.push_back(s.id);
    }
    return ids;
}

void Board::select(std::vector<std::uint64_t> ids) {
    const Notifier notifier(*this);
    // The comparison heeds the order: the same ids in another order go on and are sorted into the
    // page's order below.
    if (ids == selection_) return;
    selection_ = std::move(ids);
    keepSelectionOnPage();
    selectionChanged_ = true;
}

void Board::selectAll() {
    const Notifier notifier(*this);
    std::vector<std::uint64_t> ids;
    const DocumentPage& page = document_.page(current_);
    for (std::size_t i = firstShownStroke(page.strokes); i < page.strokes.size(); ++i)
        if (strokeGeometry::isSelectable(*page.strokes[i])) ids.push_back(page.strokes[i]->id);
    // select() makes a notifier of its own inside this one; the calls nest, and listeners hear at
    // the end of the outermost.
    select(std::move(ids));
}

bool Board::clearSelection() {
    const Notifier notifier(*this);
    if (selection_.empty()) return false;
    selection_.clear();
    selectionChanged_ = true;
    return true;
}

// The selection holds only strokes the page shows, in the order of the page's list.
void Board::keepSelectionOnPage() {
    // Run after each change of the list or the selection, so that no id stays selected whose
    // stroke was deleted or hidden by a clearing.
    if (selection_.empty()) return;
    const DocumentPage& page = document_.page(current_);
    const std::set<std::uint64_t> wanted(selection_.begin(), selection_.end());
    std::vector<std::uint64_t> kept;
    for (std::size_t i = firstShownStroke(page.strokes); i < page.strokes.size(); ++i)
        if (wanted.count(page.strokes[i]->id) && strokeGeometry::isSelectable(*page.strokes[i]))
            kept.push_back(page.strokes[i]->id);
    // Compared before the old selection is overwritten: a mere change of order counts as a change
    // too.
    if (kept != selection_) selectionChanged_ = true;
    selection_ = std::move(kept);
}

QRect Board::selectionFrame() const {
    QRect frame;
    // During a drag the page's list still has the strokes in their old places, so the frame is
    // worked out from the dragged strokes and how far they have gone.
    if (drag_.active) {
        for (const auto& [at, s] : drag_.strokes)
            frame |= strokeGeometry::inkBounds(*strokeEdit::placed(*s, drag_.by));
        return frame;
    }
    const DocumentPage& page = document_.page(current_);
    for (std::uint64_t id : selection_) {
        const std::size_t i = page.indexOf(id);
        // An index at or past the list's end means that the page has no such stroke; it adds
        // nothing to the frame.
        if (i < page.strokes.size()) frame |= strokeGeometry::inkBounds(*page.strokes[i]);
    }
    return frame;
}

// The page drawn again from its strokes into the edit layer: the canvas's state stays, and the
// areas that differ are noted as any drawing notes them (for the repaint and the history).
void Board::redrawFromRecord() {
    const DocumentPage& page = document_.page(current_);
    TCanvas& canvas = edit_.Canvas();
    // Read before the replay and put back last, so that the next operation finds the pen, brush
    // and font as they were, whatever the copying set on the canvas.
    const CanvasState state = CanvasState::of(canvas);
    const std::unique_ptr<TBitmap> again =
        replayPage(page.basePicture(), format_, page.strokes, state);
    const TRect whole{0, 0, canvas.Width(), canvas.Height()};
    canvas.CopyRect(whole, again->Canvas(), whole);
    state.applyTo(canvas);
}

// The edit made the page's list, its picture drawn again from it, and the undo step that
// history_.begin opened closed over it.
void Board::finishEdit(PageEdit edit) {
    // The order matters: the replay reads the list, so the list changes first; the redrawn areas
    // must be collected before the history closes the step, or the step would lack them. The
    // caller must have called history_.begin.
    editShownPage(std::move(edit));
    redrawFromRecord();
    collectChanges();
    history_.finish(edit_.Picture()->Image(), edit_.Canvas().Pen.Mode(), true);
    unsaved_ = true;
    // A new revision tells a save that began earlier that the page has changed since, so that
    // markSavedAsOf leaves it unsaved.
    ++shown().revision;
    strokesChanged_ = true;
}

// The way in for edits made in one go. It refuses while a stroke is drawn or a step is being
// recorded, since steps cannot overlap, and an edit with nothing in it leaves no undo step.
bool Board::applyEdit(PageEdit edit, bool selectInserted) {
    if (engine_.isDrawing() || history_.recording() || !edit_.HasPicture()) return false;
    if (edit.removed.empty() && edit.inserted.empty()) return false;
    const TCanvas& canvas = edit_.Canvas();
    // Changes still waiting are taken in before the step opens, so that they don't become part of
    // it.
    collectChanges();
    history_.begin(edit_.Picture()->Image(), canvas.Pen.Mode());
    // The ids are noted now because the edit is moved away by finishEdit.
    std::vector<std::uint64_t> inserted;
    for (const auto& [at, s] : edit.inserted)
        inserted.push_back(s->id);
    finishEdit(std::move(edit));
    if (selectInserted) selection_ = inserted;
    keepSelectionOnPage();
    selectionChanged_ = true;
    return true;
}

namespace {
// Each selected record replaced by its new form at its place.
template <typename Change>
PageEdit replaceEach(const DocumentPage& page, const std::vector<std::uint64_t>& ids,
                     Change&& change) {
    // Removing and inserting at the same index keeps each stroke at its height among the others. A
    // change that returns null leaves its stroke alone; if all do, the edit is empty and applyEdit
    // returns false.
    PageEdit edit;
    for (std::size_t i = 0; i < page.strokes.size(); ++i) {
        if (std::find(ids.begin(), ids.end(), page.strokes[i]->id) == ids.end()) continue;
        StrokeRef now = change(*page.strokes[i]);
        if (!now) continue;
        edit.removed.emplace_back(i, page.strokes[i]);
        edit.inserted.emplace_back(i, std::move(now));
    }
    return edit;
}
} // namespace

bool Board::moveSelection(QPoint by) {
    // A move by (0, 0) gives the identity, which transformSelection turns down, so it makes no
    // undo step.
    QTransform t;
    t.translate(by.x(), by.y());
    return transformSelection(t);
}

bool Board::transformSelection(const QTransform& t) {
    const Notifier notifier(*this);
    if (selection_.empty() || t.isIdentity()) return false;
    return applyEdit(replaceEach(shown(), selection_,
                                 [&](const Stroke& s) { return strokeEdit::placed(s, t); }));
}

bool Board::recolourSelection(TColor colour) {
    const Notifier notifier(*this);
    if (selection_.empty()) return false;
    return applyEdit(replaceEach(shown(), selection_, [&](const Stroke& s) -> StrokeRef {
        const StrokeKind kind =
            s.type == StrokeType::Text ? StrokeKind::Text : toolRow(s.tool).kind;
        // The page's ink rules may turn the picked colour into another for this kind of stroke, so
        // the result of those rules is what is compared and stored, not the picked colour itself.
        const TColor ink = ink_->inkColour(kind, colour);
        if (s.font.Color == ink) return nullptr;
        return strokeEdit::recoloured(s, ink);
    }));
}

bool Board::rethickenSelection(int thickness) {
    const Notifier notifier(*this);
    if (selection_.empty()) return false;
    return applyEdit(replaceEach(shown(), selection_, [&](const Stroke& s) -> StrokeRef {
        if (s.type != StrokeType::Tool) return nullptr; // a text keeps its font
        // The thickness is the user's setting, not a width in pixels; the scale goes with it so
        // that the new width suits the screen as a freshly drawn stroke's does.
        return strokeEdit::rethickened(s, thickness, scale_);
    }));
}

bool Board::deleteSelection() {
    const Notifier notifier(*this);
    if (selection_.empty()) return false;
    PageEdit edit;
    const DocumentPage& page = shown();
    for (std::size_t i = 0; i < page.strokes.size(); ++i)
        if (std::find(selection_.begin(), selection_.end(), page.strokes[i]->id) !=
            selection_.end())
            edit.removed.emplace_back(i, page.strokes[i]);
    // Nothing is inserted that could be selected, hence false; keepSelectionOnPage then empties
    // the selection, as its strokes are gone from the list.
    return applyEdit(std::move(edit), false);
}

Board::StrokeClip Board::copySelection() const {
    StrokeClip clip;
    const DocumentPage& page = document_.page(current_);
    const std::set<std::uint64_t> wanted(selection_.begin(), selection_.end());
    for (const StrokeRef& s : page.strokes) {
        if (wanted.count(s->id)) clip.strokes.push_back(s);
        // An eraser's record goes along when it took something from at least one copied stroke.
        // The break keeps one that crossed several of them from being added twice.
        if (!s->erases()) continue;
        for (const Erasure& e : s->erased)
            if (wanted.count(e.stroke)) {
                clip.erasers.push_back(s);
                break;
            }
    }
    return clip;
}

QImage Board::selectionPicture() const {
    // Strokes may reach past the picture's edge. Without the cut, QImage::copy would pad the
    // result with pixels from outside the picture. Other strokes lying within the frame are in the
    // result too.
    const QRect frame = selectionFrame() & QRect(QPoint(0, 0), layerSize());
    if (frame.isEmpty() || !edit_.HasPicture()) return {};
    return edit_.Picture()->Image().copy(frame);
}

// The copies get new ids; the erasers' records come along, naming the copies, so that what was
// erased from a stroke stays erased from its copy (an eraser's record takes nothing from the
// base, nor from any other stroke).
bool Board::paste(const StrokeClip& clip) {
    const Notifier notifier(*this);
    if (clip.empty() || !edit_.HasPicture()) return false;
    std::map<std::uint64_t, std::uint64_t> newId;
    PageEdit edit;
    // The copies go on top of what the page holds.
    const std::size_t end = shown().strokes.size();
    for (const StrokeRef& s : clip.strokes) {
        std::shared_ptr<Stroke> twin = strokeEdit::copied(*s);
        twin->surface = surface(); // the pen modes of the page it is pasted on
        const StrokeKind kind =
            s->type == StrokeType::Text ? StrokeKind::Text : toolRow(s->tool).kind;
        // The mask keeps the colour's low 24 bits; the ink rules of this page then make of it what
        // they would of a picked colour, as the clip may come from a page with other rules.
        twin->font.Color = ink_->inkColour(kind, s->font.Color & 0xFFFFFF);
        newId[s->id] = twin->id;
        edit.inserted.emplace_back(end + edit.inserted.size(), std::move(twin));
    }
    std::vector<StrokeRef> erasers;
    for (const StrokeRef& e : clip.erasers) {
        std::shared_ptr<Stroke> twin = strokeEdit::copied(*e);
        // The list is rebuilt with the copies' ids alone. If an eraser took from strokes 4 and 7,
        // and only 7 was copied, as 12, its twin names just 12.
        twin->erased.clear();
        for (const Erasure& taken : e->erased)
            if (newId.count(taken.stroke))
                twin->erased.push_back({newId[taken.stroke], taken.placed});
        erasers.push_back(std::move(twin));
    }
    // The erasers' records below the copies: they draw nothing themselves.
    for (auto& [at, s] : edit.inserted)
        at += erasers.size();
    std::vector<std::pair<std::size_t, StrokeRef>> inserted;
    for (std::size_t i = 0; i < erasers.size(); ++i)
        inserted.emplace_back(end + i, erasers[i]);
    inserted.insert(inserted.end(), edit.inserted.begin(), edit.inserted.end());
    edit.inserted = std::move(inserted);
    // False, because the selection is set here from the copies themselves, once the edit is known
    // to have gone through.
    const bool done = applyEdit(std::move(edit), false);
    if (done) {
        selection_.clear();
        for (const StrokeRef& s : clip.strokes)
            selection_.push_back(newId[s->id]);
        keepSelectionOnPage();
    }
    return done;
}

bool Board::duplicateSelection(QPoint by) {
    const Notifier notifier(*this);
    StrokeClip clip = copySelection();
    if (clip.empty()) return false;
    QTransform t;
    t.translate(by.x(), by.y());
    // The copies in the clip are shifted, not the strokes on the page. The erasers' records stay
    // unshifted: each holds the placement its stroke had when erased, and the difference from the
    // new one carries the erased part along.
    for (StrokeRef& s : clip.strokes)
        s = strokeEdit::placed(*s, t);
    return paste(clip);
}

bool Board::beginSelectionDrag() {
    const Notifier notifier(*this);
    if (selection_.empty() || drag_.active || engine_.isDrawing() || history_.recording())
        return false;
    const DocumentPage& page = shown();
    std::vector<StrokeRef> others;
    drag_.strokes.clear();
    for (std::size_t i = 0; i < page.strokes.size(); ++i) {
        if (std::find(selection_.begin(), selection_.end(), page.strokes[i]->id) !=
            selection_.end())
            drag_.strokes.emplace_back(i, page.strokes[i]);
        else
            others.push_back(page.strokes[i]);
    }
    // Drawn once here, so that each move of the drag can restore the background by a copy instead
    // of a replay.
    drag_.without = replayPage(page.basePicture(), format_, others, page.state)->Image();
    drag_.by = QTransform();
    // Must come before active is set: until then selectionFrame reads the strokes' places from the
    // page.
    drag_.shown = selectionFrame();
    for (const auto& [at, s] : drag_.strokes)
        drag_.shown |= s->bounds;
    drag_.active = true;
    collectChanges();
    // This step stays open for the whole drag, which makes applyEdit refuse other edits meanwhile.
    // endSelectionDrag has to close or cancel it.
    history_.begin(edit_.Picture()->Image(), edit_.Canvas().Pen.Mode());
    return true;
}

// Where the strokes were drawn last goes back to the page without them; then they are drawn
// where they are now, over it (the page's strokes above them come again at the drag's end).
void Board::dragSelection(const QTransform& t) {
    const Notifier notifier(*this);
    if (!drag_.active) return;
    // The transform counts from the drag's start, not from the last move: it is applied to the
    // strokes as they were. Moves to (5, 0) and then (8, 0) leave them 8 to the right, not 13.
    drag_.by = t;
    TCanvas& canvas = edit_.Canvas();
    const CanvasState state = CanvasState::of(canvas);
    std::vector<StrokeRef> moved;
    QRect now;
    for (const auto& [at, s] : drag_.strokes) {
        moved.push_back(strokeEdit::placed(*s, t));
        now |= moved.back()->bounds;
    }
    // Covers both the old place, to wipe it, and the new one, and stops at the layer's edges.
    const QRect area = (drag_.shown | now) & QRect(QPoint(0, 0), layerSize());
    if (!area.isEmpty()) {
        const TCanvas without(drag_.without);
        // QRect's right and bottom are the last pixels inside, TRect's the first ones outside. An
        // area from 10, 5 wide, has right() 14 and needs Right 15.
        const TRect r{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        canvas.CopyRect(r, without, r);
    }
    // An engine of its own, so that the board's keeps its stroke state and text anchor.
    StrokeEngine engine(back_, edit_);
    engine.setEraseSource(ink_->eraseSource());
    // The page's list is untouched during the drag, so the erasures can still be looked up there
    // by stroke.
    const ErasureIndex erasures(shown().strokes);
    for (const StrokeRef& s : moved)
        drawWithErasures(engine, canvas, *s, erasures);
    state.applyTo(canvas);
    drag_.shown = now;
    collectChanges();
    selectionChanged_ = true;
}

void Board::endSelectionDrag(bool commit) {
    const Notifier notifier(*this);
    if (!drag_.active) return;
    // The drag's state is cleared before anything else, so that selectionFrame reads the page
    // again from here on.
    drag_.active = false;
    const QTransform by = drag_.by;
    std::vector<std::pair<std::size_t, StrokeRef>> strokes;
    strokes.swap(drag_.strokes);
    drag_.without = QImage();
    if (!commit || by.isIdentity()) {
        // Takes the drag's last changes into the open step before it is cancelled; the second call
        // after it picks up the areas that the cancelling restored, for the repaint.
        collectChanges();
        history_.cancel(edit_.Canvas()); // the page as it was
        collectChanges();
        selectionChanged_ = true;
        return;
    }
    PageEdit edit;
    for (const auto& [at, s] : strokes) {
        edit.removed.emplace_back(at, s);
        edit.inserted.emplace_back(at, strokeEdit::placed(*s, by));
    }
    // Not applyEdit, which would refuse as the step is already being recorded. The step opened at
    // the drag's start, so one undo leads back to the picture before it.
    finishEdit(std::move(edit));
    selectionChanged_ = true;
}

bool Board::reopenText(std::uint64_t id) {
    const Notifier notifier(*this);
    const DocumentPage& page = shown();
    const std::size_t i = page.indexOf(id);
    if (i >= page.strokes.size() || page.strokes[i]->type != StrokeType::Text) return false;
    const Stroke& s = *page.strokes[i];
    closeText();
    engine_.OpenText(s.textAt, s.font);
    // The old text stays on the page while the box is open; this id tells the commit which stroke
    // to replace.
    reopened_ = id;
    return true;
}

QString Board::textOf(std::uint64_t id) const {
    const DocumentPage& page = document_.page(current_);
    const std::size_t i = page.indexOf(id);
    return i < page.strokes.size() ? page.strokes[i]->text : QString();
}

// The stroke eraser's square lies above and left of the pointer, as the eraser's does: the
// strokes whose ink comes within half its side of its centre's way go.
void Board::eraseWholeAt(QPoint from, QPoint to) {
    // With a marker of 40, half is 20, and a pointer at (100, 100) puts the centre at (80, 80).
    // Testing the whole way between two centres keeps a quick move from skipping strokes between
    // them.
    const double half = marker_.size() / 2.0;
    const QPointF a = QPointF(from) - QPointF(half, half), b = QPointF(to) - QPointF(half, half);
    const DocumentPage& page = shown();
    bool more = false;
    for (std::size_t i = firstShownStroke(page.strokes); i < page.strokes.size(); ++i) {
        const Stroke& s = *page.strokes[i];
        // The page's list stays as it is here, so strokes taken earlier in this press are still in
        // it and must be passed over.
        if (std::find(wholeErase_.taken.begin(), wholeErase_.taken.end(), s.id) !=
            wholeErase_.taken.end())
            continue;
        if (strokeGeometry::inkNearSegment(s, a, b, half)) {
            wholeErase_.taken.push_back(s.id);
            more = true;
        }
    }
    // Noted even when nothing was touched, so that the way goes on from here without a gap.
    wholeErase_.last = to;
    // A replay is costly, so it is done just when this move took a further stroke.
    if (!more) return;
    // Shown at once: the page drawn again without them.
    std::vector<StrokeRef> left;
    for (const StrokeRef& s : page.strokes)
        if (std::find(wholeErase_.taken.begin(), wholeErase_.taken.end(), s->id) ==
            wholeErase_.taken.end())
            left.push_back(s);
    TCanvas& canvas = edit_.Canvas();
    const CanvasState state = CanvasState::of(canvas);
    // Replayed from the strokes left over, not from the page's record, which still holds the taken
    // ones.
    const std::unique_ptr<TBitmap> again = replayPage(page.basePicture(), format_, left, state);
    const TRect whole{0, 0, canvas.Width(), canvas.Height()};
    canvas.CopyRect(whole, again->Canvas(), whole);
    state.applyTo(canvas);
    collectChanges();
}
