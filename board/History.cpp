#include "History.h"

#include <algorithm>
#include <cstring>

namespace {

// A block costs as much as this many pixels: runs closer together than that are kept as one,
// the unchanged pixels between them included (swapping them back changes nothing).
constexpr int joinGap = static_cast<int>(sizeof(QRect) / sizeof(Pixel));
// Runs of equal columns on consecutive rows make one block of up to this many rows, so that
// a swap passes a few rows at a time and needs no screen-sized buffer on the way.
constexpr int maxBlockRows = 64;

} // namespace

std::size_t StrokeHistory::Step::bytes() const {
    return sizeof(Step) + pixels.capacity() * sizeof(Pixel) + blocks.capacity() * sizeof(Block) +
           static_cast<std::size_t>(picture.sizeInBytes());
}

void StrokeHistory::setLimit(std::size_t bytes) {
    limit_ = bytes;
    dropOldestOverLimit();
}

void StrokeHistory::clear() {
    // Everything goes, the working memory too: nothing of it is kept at rest. (Each container
    // is replaced by a new one: "= {}" would assign an empty list and keep the capacity.)
    steps_ = std::deque<Step>();
    applied_ = 0;
    bytes_ = 0;
    marks_ = 0;
    recording_ = false;
    before_ = QImage();
    changed_ = std::vector<QRect>();
    region_ = SpanRegion();
    runs_ = std::vector<Run>();
    scratch_ = std::vector<Pixel>();
}

void StrokeHistory::begin(const QImage& before, TPenMode mode) {
    if (recording_) return; // a second button during a stroke: still the same stroke
    recording_ = true;
    before_ = before; // shared until the canvas changes a pixel
    modeBefore_ = mode;
    marksBefore_ = marks_;
    changed_.clear();
}

void StrokeHistory::note(const QRect* first, const QRect* last) {
    if (recording_) changed_.insert(changed_.end(), first, last);
}

bool StrokeHistory::finish(const QImage& after, TPenMode mode, bool always) {
    if (!recording_) return false;
    recording_ = false;
    Step step;
    step.modeBefore = modeBefore_;
    step.modeAfter = mode;
    step.marksBefore = marksBefore_;
    step.marksAfter = marks_;
    runs_.clear();
    if (!before_.isNull() && before_.size() == after.size()) {
        region_.reset(0, 0, after.width(), after.height());
        for (const QRect& r : changed_)
            region_.addRect(r.left(), r.top(), std::int64_t{r.right()} + 1,
                            std::int64_t{r.bottom()} + 1);
        region_.normalize();
        region_.forEachSpan([&](int y, int x0, int x1) { findDifferences(after, y, x0, x1); });
    }
    std::size_t pixelCount = 0;
    for (const Run& run : runs_)
        pixelCount += static_cast<std::size_t>(run.x1 - run.x0);
    keepRuns(step, pixelCount);
    before_ = QImage(); // the picture from before the stroke is let go (or kept by the step)
    changed_.clear();
    const bool pixelsChanged = pixelCount > 0 || always;
    if (!pixelsChanged) marks_ = marksBefore_;               // nothing shows a new mark
    if (!pixelsChanged && mode == modeBefore_) return false; // nothing to undo
    // Whatever the stroke changed, what was undone can no longer be redone.
    while (steps_.size() > applied_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
    if (!pixelsChanged) {
        if (applied_ > 0) steps_.back().modeAfter = mode;
        return false;
    }
    step.blocks.shrink_to_fit();
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    ++applied_;
    dropOldestOverLimit();
    return true;
}

void StrokeHistory::cancel(TCanvas& canvas) {
    if (!recording_) return;
    recording_ = false;
    if (!before_.isNull() && before_.size() == canvas.Image().size()) {
        const TCanvas from(before_);
        const QRect whole = before_.rect();
        for (const QRect& changed : changed_) {
            const QRect r = changed & whole;
            if (r.isEmpty()) continue;
            const TRect t{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            canvas.CopyRect(t, from, t);
        }
    }
    canvas.Pen.SetMode(modeBefore_);
    marks_ = marksBefore_;
    before_ = QImage();
    changed_.clear();
}

void StrokeHistory::findDifferences(const QImage& after, int y, int x0, int x1) {
    const auto* b = reinterpret_cast<const Pixel*>(before_.constScanLine(y));
    const auto* a = reinterpret_cast<const Pixel*>(after.constScanLine(y));
    int x = x0;
    while (x < x1) {
        while (x < x1 && a[x] == b[x])
            ++x;
        if (x == x1) break;
        const int start = x;
        int end = x + 1; // one past the last differing pixel of the run
        for (x = end; x < x1 && x - end <= joinGap; ++x)
            if (a[x] != b[x]) end = x + 1;
        runs_.push_back({y, start, end});
        x = end;
    }
}

void StrokeHistory::keepRuns(Step& step, std::size_t pixelCount) {
    if (pixelCount == 0) return;
    // Copying three quarters of the picture or more would cost nearly a picture anyway, and a
    // new one at that: the step keeps the picture from before the stroke.
    const std::size_t whole =
        static_cast<std::size_t>(before_.width()) * static_cast<std::size_t>(before_.height());
    const bool keepPicture = 4 * pixelCount >= 3 * whole;
    if (keepPicture)
        step.picture = before_;
    else
        step.pixels.reserve(pixelCount);
    for (const Run& run : runs_) {
        const int width = run.x1 - run.x0;
        if (!keepPicture) {
            const auto* b = reinterpret_cast<const Pixel*>(before_.constScanLine(run.y));
            step.pixels.insert(step.pixels.end(), b + run.x0, b + run.x1);
        }
        if (!step.blocks.empty()) {
            // The block added last ends with the run before this one: it grows when that run
            // lay straight above.
            QRect& last = step.blocks.back();
            if (last.left() == run.x0 && last.width() == width && last.bottom() == run.y - 1 &&
                last.height() < maxBlockRows) {
                last.setBottom(run.y);
                continue;
            }
        }
        step.blocks.emplace_back(run.x0, run.y, width, 1);
    }
}

void StrokeHistory::swap(Step& step, TCanvas& canvas) {
    std::size_t offset = 0; // of the block's first pixel in the step's pixels
    for (const QRect& r : step.blocks) {
        const int w = r.width(), h = r.height();
        const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        const std::size_t first = offset;
        offset += n;
        const QImage& shown = canvas.Image();
        if (!shown.rect().contains(r)) continue; // not the picture the step was taken on
        scratch_.resize(n);
        for (int row = 0; row < h; ++row)
            std::memcpy(scratch_.data() +
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                        shown.constScanLine(r.top() + row) + r.left() * qsizetype{sizeof(Pixel)},
                        static_cast<std::size_t>(w) * sizeof(Pixel));
        // The step's pixels of the block: rows one after another, or where they lie in its
        // picture.
        const bool inPicture = !step.picture.isNull();
        Pixel* kept = inPicture
                          ? reinterpret_cast<Pixel*>(step.picture.scanLine(r.top())) + r.left()
                          : step.pixels.data() + first;
        const std::size_t stride =
            inPicture ? static_cast<std::size_t>(step.picture.bytesPerLine()) / sizeof(Pixel)
                      : static_cast<std::size_t>(w);
        // The canvas copies the kept pixels in (and reports the area, like any drawing).
        QImage pixels(reinterpret_cast<const uchar*>(kept), w, h,
                      static_cast<qsizetype>(stride * sizeof(Pixel)), QImage::Format_RGB32);
        const TCanvas from(pixels);
        canvas.CopyRect({r.left(), r.top(), r.left() + w, r.top() + h}, from, {0, 0, w, h});
        for (int row = 0; row < h; ++row)
            std::memcpy(kept + static_cast<std::size_t>(row) * stride,
                        scratch_.data() +
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                        static_cast<std::size_t>(w) * sizeof(Pixel));
    }
}

bool StrokeHistory::undo(TCanvas& canvas) {
    if (recording_ || !canUndo()) return false;
    Step& step = steps_[applied_ - 1];
    swap(step, canvas);
    canvas.Pen.SetMode(step.modeBefore);
    marks_ = step.marksBefore;
    --applied_;
    return true;
}

bool StrokeHistory::redo(TCanvas& canvas) {
    if (recording_ || !canRedo()) return false;
    Step& step = steps_[applied_];
    swap(step, canvas);
    canvas.Pen.SetMode(step.modeAfter);
    marks_ = step.marksAfter;
    ++applied_;
    return true;
}

void StrokeHistory::dropOldestOverLimit() {
    while (bytes_ > limit_ && !steps_.empty()) {
        if (applied_ == 0) { // the oldest is undone: the later ones cannot be redone without it
            steps_.clear();
            bytes_ = 0;
            return;
        }
        bytes_ -= steps_.front().bytes();
        steps_.pop_front();
        --applied_;
    }
}
