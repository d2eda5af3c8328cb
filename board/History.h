#pragma once
// The edit layer's undo history. Each finished stroke (a pen or eraser stroke, a committed
// figure, a painted text) that changed something becomes one step holding only the pixels it
// changed and the pen mode before and after it; undo and redo swap those pixels with the
// layer's, so a step always holds the other side of itself: the pixels before while it is
// applied, the pixels after while it is undone.
//
// While a stroke is drawn the history keeps the layer's picture as it was at the press (a
// shared copy: the canvas's first change copies the pixels) and the areas the canvas reports
// as changed. At the release it compares the two pictures inside those areas and keeps only
// the runs of pixels that differ; then the shared copy goes. A stroke that changed most of
// the picture keeps that copy itself instead, rather than copying nearly all of it again.
//
// The steps together take at most a set number of bytes; the oldest go first.

#include "Canvas.h"
#include "PenMode.h"
#include "SpanRegion.h"

#include <QImage>
#include <QRect>
#include <cstddef>
#include <deque>
#include <vector>

class StrokeHistory {
public:
    // The most the steps may take together, in bytes.
    void setLimit(std::size_t bytes);
    std::size_t limit() const { return limit_; }
    // Drops every step and the stroke being recorded, and lets go of all memory.
    void clear();

    // A stroke starts: the layer's picture and pen mode before it. Ignored while recording.
    void begin(const QImage& before, TPenMode mode);
    bool recording() const { return recording_; }
    // Areas of the layer's picture the stroke changed, as the canvas reports them.
    void note(const QRect* first, const QRect* last);
    // The stroke has ended with this picture and pen mode. Pixels changed: a new step, and
    // nothing is left to redo. Only the pen mode changed: the latest step leaves that mode.
    // True when a new step was made. always: a step is made even when no pixel changed (an edit
    // of the page's strokes that shows no difference is still a step of its own).
    bool finish(const QImage& after, TPenMode mode, bool always = false);

    // The stroke being recorded is taken back: the areas it changed get their pixels from
    // before it, the pen its mode and the marks their count; no step is made.
    void cancel(TCanvas& canvas);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }
    // Swaps the latest applied step's pixels into the canvas and sets its pen mode from
    // before the stroke; false when there is none.
    bool undo(TCanvas& canvas);
    // The same for the step undone last, with the pen mode from after the stroke.
    bool redo(TCanvas& canvas);

    // The numbered marks the page shows: the next one is marks() + 1. A stroke sets it while
    // recorded (a mark counts one up, clearing the page starts again at 0); its step keeps the
    // count from before and after, so that undo and redo bring the count back with the pixels.
    int marks() const { return marks_; }
    void setMarks(int count) { marks_ = count; }

    std::size_t undoSteps() const { return applied_; }
    std::size_t redoSteps() const { return steps_.size() - applied_; }
    // What the steps take now, in bytes.
    std::size_t bytes() const { return bytes_; }

private:
    // A rectangle of the layer; its pixels follow those of the blocks before it.
    using Block = QRect;
    struct Run {
        int y, x0, x1;
    };
    struct Step {
        std::vector<Block> blocks;
        std::vector<Pixel> pixels; // the blocks' pixels one after another,
        QImage picture;            // or a whole picture that holds them where they lie
        TPenMode modeBefore = TPenMode::pmCopy;
        TPenMode modeAfter = TPenMode::pmCopy;
        int marksBefore = 0;
        int marksAfter = 0;
        std::size_t bytes() const;
    };

    // Runs of pixels that differ between before_ and after in row y, from x0 to x1, into runs_.
    void findDifferences(const QImage& after, int y, int x0, int x1);
    // Blocks of the runs, with before_'s pixels copied or kept where they lie.
    void keepRuns(Step& step, std::size_t pixelCount);
    // Exchanges the step's pixels with the canvas's.
    void swap(Step& step, TCanvas& canvas);
    void dropOldestOverLimit();

    std::deque<Step> steps_;
    std::size_t applied_ = 0; // steps_[0, applied_) are applied, the rest undone
    std::size_t bytes_ = 0;
    std::size_t limit_ = 0;

    bool recording_ = false;
    QImage before_;
    TPenMode modeBefore_ = TPenMode::pmCopy;
    int marks_ = 0;
    int marksBefore_ = 0;
    std::vector<QRect> changed_;
    SpanRegion region_; // the changed areas, merged; kept for its row memory
    std::vector<Run> runs_;
    std::vector<Pixel> scratch_; // a block's pixels on their way during a swap
};
