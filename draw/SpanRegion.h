#pragma once
// A set of pixels kept as horizontal spans per row, limited to a window of rows and
// columns (usually the bitmap). Shapes add spans in any order and overlapping; normalize()
// sorts and merges them so that every pixel appears once, which is what lets a wide pen
// mix each covered pixel exactly once.

#include <QRect>
#include <cstdint>
#include <vector>

struct Span {
    int x0; // first pixel
    int x1; // one past the last pixel
};

class SpanRegion {
public:
    // Forget all spans and accept rows [top, bottom) and columns [left, right) from now on.
    void reset(int left, int top, int right, int bottom);

    // Spans outside the window are cut; empty ones are dropped. Coordinates may be huge.
    void addSpan(std::int64_t y, std::int64_t x0, std::int64_t x1);
    void addRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    void normalize();
    // Removes the pixels of other (both must be normalized).
    void subtract(const SpanRegion& other);

    bool isEmpty() const;
    QRect bounds() const;
    int left() const { return left_; }
    int right() const { return right_; }
    int top() const { return top_; }
    int rowCount() const { return static_cast<int>(rowsUsed_); }
    const std::vector<Span>& row(int y) const { return rows_[static_cast<std::size_t>(y - top_)]; }

    // Rectangles that cover the region loosely: rows are taken in bands and the spans of a
    // band merged where they lie close together. Used to repaint only what changed.
    void coverRects(std::vector<QRect>& out) const;

    template <typename F> void forEachSpan(F&& f) const {
        for (std::size_t i = 0; i < rowsUsed_; ++i)
            for (const Span& s : rows_[i])
                f(top_ + static_cast<int>(i), s.x0, s.x1);
    }

private:
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::size_t rowsUsed_ = 0;
    // Row vectors are kept between resets so that their memory is reused.
    std::vector<std::vector<Span>> rows_;
};
