/*
 * Holds a set of pixels as lists of half-open spans, one list per row, clipped to the window as
 * they are added. A caller resets the window, adds shapes in any order and then calls normalize(),
 * which leaves each row sorted and disjoint as subtract() needs it. The emptiness test, the bounds
 * and the covering rectangles also work on rows that are not normalized. rows_ may be longer than
 * the window is high, so loops stop at rowsUsed_.
 */
#include "SpanRegion.h"

#include <algorithm>

void SpanRegion::reset(int left, int top, int right, int bottom) {
    left_ = left;
    top_ = top;
    // A right edge left of the left one becomes an empty window: columns 10 to 4 turn into [10,
    // 10), which accepts nothing.
    right_ = std::max(left, right);
    bottom_ = std::max(top, bottom);
    // Rows from rowsUsed_ on are already empty, as spans only enter rows below it, so clearing the
    // used ones is enough.
    for (std::size_t i = 0; i < rowsUsed_; ++i)
        rows_[i].clear();
    rowsUsed_ = static_cast<std::size_t>(bottom_ - top_);
    if (rows_.size() < rowsUsed_) rows_.resize(rowsUsed_);
}

void SpanRegion::addSpan(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    if (y < top_ || y >= bottom_) return;
    // After both cuts a span that passes the test below lies within the window, so its ends fit
    // the int casts.
    x0 = std::max<std::int64_t>(x0, left_);
    x1 = std::min<std::int64_t>(x1, right_);
    if (x0 >= x1) return;
    std::vector<Span>& row = rows_[static_cast<std::size_t>(y - top_)];
    // Figures along a path add overlapping spans one after another: merge them at once.
    if (!row.empty() && x0 <= row.back().x1 && x1 >= row.back().x0) {
        // Ends are exclusive, so touching spans merge too: [2, 5) and [5, 9) become [2, 9). Only
        // the newest span is compared; other overlaps wait for normalize().
        row.back().x0 = std::min(row.back().x0, static_cast<int>(x0));
        row.back().x1 = std::max(row.back().x1, static_cast<int>(x1));
        return;
    }
    row.push_back({static_cast<int>(x0), static_cast<int>(x1)});
}

void SpanRegion::addRect(std::int64_t left, std::int64_t top, std::int64_t right,
                         std::int64_t bottom) {
    // Cutting the rows before the loop bounds its length by the window's height, however tall the
    // rectangle.
    top = std::max<std::int64_t>(top, top_);
    bottom = std::min<std::int64_t>(bottom, bottom_);
    for (std::int64_t y = top; y < bottom; ++y)
        addSpan(y, left, right);
}

void SpanRegion::normalize() {
    for (std::size_t i = 0; i < rowsUsed_; ++i) {
        std::vector<Span>& r = rows_[i];
        if (r.size() < 2) continue;
        std::sort(r.begin(), r.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        // Merges in place: out is the span still growing and stays behind k, so no unread span is
        // overwritten. [0, 4) [2, 6) [6, 8) [10, 12) becomes [0, 8) [10, 12).
        std::size_t out = 0;
        for (std::size_t k = 1; k < r.size(); ++k) {
            if (r[k].x0 <= r[out].x1)
                r[out].x1 = std::max(r[out].x1, r[k].x1);
            else
                r[++out] = r[k];
        }
        r.resize(out + 1);
    }
}

void SpanRegion::subtract(const SpanRegion& other) {
    std::vector<Span> result;
    for (std::size_t i = 0; i < rowsUsed_; ++i) {
        std::vector<Span>& r = rows_[i];
        const int y = top_ + static_cast<int>(i);
        // Rows are matched by their y, since the two regions may have different windows.
        if (r.empty() || y < other.top_ || y >= other.top_ + other.rowCount()) continue;
        const std::vector<Span>& cut = other.row(y);
        if (cut.empty()) continue;
        result.clear();
        std::size_t c = 0;
        for (Span s : r) {
            // Cuts that end before this span cannot reach later ones either, as both rows are
            // sorted, so c never moves back.
            while (c < cut.size() && cut[c].x1 <= s.x0)
                ++c;
            // A separate index, because a cut that reaches past this span may also hit the next
            // one.
            std::size_t k = c;
            while (k < cut.size() && cut[k].x0 < s.x1) {
                // Keeps the piece before the cut, then moves the span's start past it: [0, 10)
                // minus [2, 4) and [8, 12) leaves [0, 2) and [4, 8).
                if (cut[k].x0 > s.x0) result.push_back({s.x0, cut[k].x0});
                s.x0 = std::max(s.x0, cut[k].x1);
                if (s.x0 >= s.x1) break;
                ++k;
            }
            if (s.x0 < s.x1) result.push_back(s);
        }
        r.swap(result);
    }
}

bool SpanRegion::isEmpty() const {
    for (std::size_t i = 0; i < rowsUsed_; ++i)
        if (!rows_[i].empty()) return false;
    return true;
}

QRect SpanRegion::bounds() const {
    // Starts inside out, so that the first span sets all four edges and a region without spans
    // fails the test below.
    int x0 = right_, x1 = left_, y0 = bottom_, y1 = top_;
    forEachSpan([&](int y, int a, int b) {
        x0 = std::min(x0, a);
        x1 = std::max(x1, b);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
    });
    if (x0 >= x1) return {};
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void SpanRegion::coverRects(std::vector<QRect>& out) const {
    // Bands of 16 rows: a sloped outline then repaints at most 15 rows of slack beside its
    // pixels, while a full-screen outline at 4K stays near 270 rectangles, few enough for the
    // window's update region.
    constexpr int bandRows = 16;
    // Spans less than 32 pixels apart are joined: composing that many pixels again costs less
    // than one more rectangle in the repaint.
    constexpr int joinGap = 32;
    std::vector<Span> band;
    for (std::size_t start = 0; start < rowsUsed_; start += bandRows) {
        band.clear();
        int yFirst = -1, yLast = -1;
        const std::size_t end = std::min(rowsUsed_, start + bandRows);
        for (std::size_t i = start; i < end; ++i) {
            if (rows_[i].empty()) continue;
            // Empty rows at the band's top and bottom are trimmed from its rectangles.
            if (yFirst < 0) yFirst = static_cast<int>(i);
            yLast = static_cast<int>(i);
            band.insert(band.end(), rows_[i].begin(), rows_[i].end());
        }
        if (band.empty()) continue;
        std::sort(band.begin(), band.end(),
                  [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        Span cur = band.front();
        auto flush = [&](Span s) {
            out.emplace_back(s.x0, top_ + yFirst, s.x1 - s.x0, yLast - yFirst + 1);
        };
        for (std::size_t k = 1; k < band.size(); ++k) {
            // With cur at [0, 10), a span [30, 50) from any row of the band extends it to [0, 50);
            // one starting at 90 begins a new rectangle.
            if (band[k].x0 <= cur.x1 + joinGap) {
                cur.x1 = std::max(cur.x1, band[k].x1);
            } else {
                flush(cur);
                cur = band[k];
            }
        }
        flush(cur);
    }
}
