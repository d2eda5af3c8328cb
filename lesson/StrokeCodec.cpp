/*
 * Turns strokes, canvas states and fonts into byte records and back, through ByteWriter and
 * ByteReader. Fields carry no names in the bytes, so a write function and its read counterpart
 * must keep the same fields in the same order and change together. The readers check ranges as
 * they go and mark the shared reader with fail() instead of returning errors; decodeState and
 * decodeStroke look at that mark at the end and give a value only when it is unset and the bytes
 * are used up. A stroke's record starts with a layout number, a state's does not.
 */
#include "StrokeCodec.h"

#include "Lesson.h"

#include <cmath>
#include <limits>

namespace lesson {

namespace {

// The record's own layout; a new field makes a new one, and the reader knows each.
constexpr std::uint8_t strokeLayout = 1;

// Coordinates reach far beyond a page (a drag off its edge), never beyond what the canvas
// takes: 32-bit integers.
constexpr std::int64_t coordLow = std::numeric_limits<int>::min();
constexpr std::int64_t coordHigh = std::numeric_limits<int>::max();
// Widths, sizes and font heights: at most a few pages' sides.
constexpr std::int64_t sizeHigh = std::int64_t{8} * largestPageSide;

// Which optional parts a stroke's points carry.
enum PointParts : std::uint8_t { WithSize = 1, WithPressure = 2 };

void writePoint(ByteWriter& w, QPoint p) {
    w.signedNumber(p.x());
    w.signedNumber(p.y());
}

QPoint readPoint(ByteReader& r) {
    // Two statements fix the order of the reads; as arguments of a function call, x and y could be
    // read in either order.
    const int x = r.intIn(coordLow, coordHigh);
    const int y = r.intIn(coordLow, coordHigh);
    return {x, y};
}

void writeRect(ByteWriter& w, const QRect& rect) {
    w.signedNumber(rect.x());
    w.signedNumber(rect.y());
    w.signedNumber(rect.width());
    w.signedNumber(rect.height());
}

QRect readRect(ByteReader& r) {
    const int x = r.intIn(coordLow, coordHigh);
    const int y = r.intIn(coordLow, coordHigh);
    const int width = r.intIn(0, coordHigh);
    const int height = r.intIn(0, coordHigh);
    // A QRect keeps its last column and row (x + width - 1): both must be ints too.
    auto lastFits = [](std::int64_t first, std::int64_t size) {
        // Computed in 64 bits so that the sum itself cannot overflow. With first 2147483647, size
        // 1 ends at 2147483647 and passes, while size 2 ends one beyond an int and fails. Size 0
        // ends at first - 1, so it fails only at the lowest coordinate.
        const std::int64_t last = first + size - 1;
        return last >= coordLow && last <= coordHigh;
    };
    if (!r.ok() || !lastFits(x, width) || !lastFits(y, height)) {
        r.fail();
        return {};
    }
    return {x, y, width, height};
}

template <typename E> E readEnum(ByteReader& r, int first, int last) {
    return static_cast<E>(r.intIn(first, last));
}

void writePoints(ByteWriter& w, const std::vector<StrokePoint>& points) {
    // A part is written for all the points or for none: one point with a size or a pressure other
    // than the defaults (0 and -1) makes each point carry it. The reader learns this from the
    // parts byte before the first point.
    std::uint8_t parts = 0;
    for (const StrokePoint& p : points) {
        if (p.size != 0) parts |= WithSize;
        if (p.pressure != -1.0f) parts |= WithPressure;
    }
    w.unsignedNumber(points.size());
    w.byte(parts);
    StrokePoint before;
    before.at = {0, 0};
    for (const StrokePoint& p : points) {
        // Points are stored as steps from the one before, the first from (0, 0): (100, 50) and
        // (103, 48) become 100, 50 and then 3, -2. The step is taken in 64 bits because the
        // difference of two ints may not fit an int.
        w.signedNumber(std::int64_t{p.at.x()} - before.at.x());
        w.signedNumber(std::int64_t{p.at.y()} - before.at.y());
        w.signedNumber(p.timeMs - before.timeMs);
        if (parts & WithSize) w.signedNumber(p.size);
        if (parts & WithPressure) w.float32(p.pressure);
        before = p;
    }
}

std::vector<StrokePoint> readPoints(ByteReader& r) {
    const std::size_t n = r.count(3); // x, y and time: a byte each at least
    const std::uint8_t parts = r.byte();
    // An unknown bit would mean data this loop does not read, and everything after it would be
    // taken from the wrong place.
    if (parts > (WithSize | WithPressure)) r.fail();
    std::vector<StrokePoint> points;
    if (!r.ok()) return points;
    points.reserve(n);
    // Running sums that undo the writer's steps, so they must start where its first step does.
    std::int64_t x = 0, y = 0, t = 0;
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        const std::int64_t dx = r.signedNumber();
        const std::int64_t dy = r.signedNumber();
        const std::int64_t dt = r.signedNumber();
        // A place or a time that would overflow is none this program wrote.
        if (__builtin_add_overflow(x, dx, &x) || __builtin_add_overflow(y, dy, &y) ||
            __builtin_add_overflow(t, dt, &t)) {
            r.fail();
            break;
        }
        // The point is still added after a failure; the loop then stops at its next test, and
        // decodeStroke discards the whole stroke.
        if (x < coordLow || x > coordHigh || y < coordLow || y > coordHigh) r.fail();
        StrokePoint p;
        p.at = QPoint(static_cast<int>(x), static_cast<int>(y));
        p.timeMs = t;
        if (parts & WithSize) p.size = r.intIn(0, sizeHigh);
        if (parts & WithPressure) {
            p.pressure = r.float32();
            // Put as a negation so that NaN, which fails each of these comparisons, is refused as
            // well.
            if (!(p.pressure == -1.0f || (p.pressure >= 0.0f && p.pressure <= 1.0f))) r.fail();
        }
        points.push_back(p);
    }
    return points;
}

void writeTransform(ByteWriter& w, const QTransform& t) {
    // Identity takes one byte; another transform takes that byte and nine doubles, row by row, in
    // the order QTransform's constructor wants them back.
    const bool identity = t.isIdentity();
    w.byte(identity ? 1 : 0);
    if (identity) return;
    for (double v :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        w.float64(v);
}

QTransform readTransform(ByteReader& r) {
    if (r.flag()) return {};
    double m[9];
    for (double& v : m) {
        v = r.float64();
        if (!std::isfinite(v)) r.fail();
    }
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
}

} // namespace

void writeFont(ByteWriter& w, const TFont& font) {
    w.text(font.Name);
    w.signedNumber(font.Height);
    // One bit for each style: bold and underlined is 1 + 4 = 5, and all four together give 15, the
    // highest value readFont accepts.
    w.byte(static_cast<std::uint8_t>((font.Bold ? 1 : 0) | (font.Italic ? 2 : 0) |
                                     (font.Underline ? 4 : 0) | (font.StrikeOut ? 8 : 0)));
    w.signedNumber(font.Charset);
    w.unsignedNumber(font.Color);
}

TFont readFont(ByteReader& r) {
    TFont font;
    font.Name = r.text();
    // Negative heights are valid here, unlike the pen widths and sizes elsewhere, which start at
    // 0.
    font.Height = r.intIn(-sizeHigh, sizeHigh);
    const std::uint8_t styles = r.byte();
    if (styles > 15) r.fail();
    font.Bold = styles & 1;
    font.Italic = styles & 2;
    font.Underline = styles & 4;
    font.StrikeOut = styles & 8;
    font.Charset = r.intIn(0, 255);
    const std::uint64_t colour = r.unsignedNumber();
    if (colour > 0xFFFFFF) r.fail();
    font.Color = static_cast<TColor>(colour);
    return font;
}

void writeState(ByteWriter& w, const CanvasState& s) {
    w.unsignedNumber(s.pen.Color());
    w.signedNumber(s.pen.Width());
    w.byte(static_cast<std::uint8_t>(s.pen.Style()));
    w.byte(static_cast<std::uint8_t>(s.pen.Mode()));
    w.unsignedNumber(s.brush.Color());
    w.byte(static_cast<std::uint8_t>(s.brush.Style()));
    writeFont(w, s.font);
    writePoint(w, s.penPos);
}

CanvasState readState(ByteReader& r) {
    CanvasState s;
    const std::uint64_t penColour = r.unsignedNumber();
    const int width = r.intIn(0, sizeHigh);
    const std::uint8_t penStyle = r.byte();
    const std::uint8_t penMode = r.byte();
    const std::uint64_t brushColour = r.unsignedNumber();
    const std::uint8_t brushStyle = r.byte();
    // The raw numbers are tested before they become enums and colours. A failure does not return:
    // the state is still filled in, and the caller must check the reader before using it.
    if (penColour > 0xFFFFFF || brushColour > 0xFFFFFF || penStyle > 1 || penMode > 3 ||
        brushStyle > 1)
        r.fail();
    s.pen.SetColor(static_cast<TColor>(penColour));
    s.pen.SetWidth(width);
    s.pen.SetStyle(static_cast<TPenStyle>(penStyle));
    s.pen.SetMode(static_cast<TPenMode>(penMode));
    // A clear brush is white (TBrush): its colour first, then its style.
    s.brush.SetColor(static_cast<TColor>(brushColour));
    s.brush.SetStyle(static_cast<TBrushStyle>(brushStyle));
    s.font = readFont(r);
    s.penPos = readPoint(r);
    return s;
}

QByteArray encodeState(const CanvasState& state) {
    ByteWriter w;
    writeState(w, state);
    return w.bytes();
}

std::optional<CanvasState> decodeState(const QByteArray& bytes) {
    ByteReader r(bytes);
    CanvasState s = readState(r);
    // Bytes left over are refused too, since a record that was read correctly ends exactly here.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return s;
}

QByteArray encodeStroke(const Stroke& s) {
    ByteWriter w;
    w.byte(strokeLayout);
    w.unsignedNumber(s.id);
    w.byte(static_cast<std::uint8_t>(s.type));
    w.byte(static_cast<std::uint8_t>(s.tool));
    w.byte(static_cast<std::uint8_t>(s.surface));
    writeState(w, s.before);
    writeFont(w, s.font);
    w.signedNumber(s.eraserSize);
    w.signedNumber(s.highlighterWidth);
    w.signedNumber(s.markNumber);
    w.signedNumber(s.markDiameter);
    w.float64(s.arrowLength);
    // Three flags in one byte: continued and smoothed without released is 1 + 4 = 5. decodeStroke
    // refuses anything above 7, so a fourth flag needs its limit raised.
    w.byte(static_cast<std::uint8_t>((s.continued ? 1 : 0) | (s.released ? 2 : 0) |
                                     (s.smoothed ? 4 : 0)));
    w.float64(s.scale);
    writePoints(w, s.points);
    writePoint(w, s.textAt);
    w.text(s.text);
    writeRect(w, s.bounds);
    writeTransform(w, s.placement);
    // Each line is preceded by its own number of points, so an empty line keeps its place in the
    // shape.
    w.unsignedNumber(s.shape.size());
    for (const std::vector<QPointF>& line : s.shape) {
        w.unsignedNumber(line.size());
        for (const QPointF& p : line) {
            w.float64(p.x());
            w.float64(p.y());
        }
    }
    w.unsignedNumber(s.erased.size());
    for (const Erasure& e : s.erased) {
        w.unsignedNumber(e.stroke);
        writeTransform(w, e.placed);
    }
    return w.bytes();
}

std::optional<Stroke> decodeStroke(const QByteArray& bytes) {
    ByteReader r(bytes);
    if (r.byte() != strokeLayout) return std::nullopt;
    Stroke s;
    s.id = r.unsignedNumber();
    s.type = static_cast<StrokeType>(r.byte());
    const std::uint8_t tool = r.byte();
    const std::uint8_t surface = r.byte();
    // These bytes choose enum values, so a bad one ends the reading at once. The upper limit for
    // tool follows the size of toolTable and moves when the table grows.
    if (static_cast<std::uint8_t>(s.type) > static_cast<std::uint8_t>(StrokeType::Shape) ||
        tool < static_cast<std::uint8_t>(Tool::Eraser) || tool > toolTable.size() ||
        surface > static_cast<std::uint8_t>(Surface::LiveInk))
        return std::nullopt;
    s.tool = static_cast<Tool>(tool);
    s.surface = static_cast<Surface>(surface);
    s.before = readState(r);
    s.font = readFont(r);
    s.eraserSize = r.intIn(0, sizeHigh);
    s.highlighterWidth = r.intIn(0, sizeHigh);
    s.markNumber = r.intIn(0, coordHigh);
    s.markDiameter = r.intIn(0, sizeHigh);
    s.arrowLength = r.float64();
    // The finite test is needed for NaN, which would pass both comparisons after it.
    if (!std::isfinite(s.arrowLength) || s.arrowLength < 0 || s.arrowLength > sizeHigh) r.fail();
    const std::uint8_t flags = r.byte();
    if (flags > 7) r.fail();
    s.continued = flags & 1;
    s.released = flags & 2;
    s.smoothed = flags & 4;
    s.scale = r.float64();
    if (!std::isfinite(s.scale) || s.scale <= 0 || s.scale > 64) r.fail();
    s.points = readPoints(r);
    s.textAt = readPoint(r);
    s.text = r.text();
    s.bounds = readRect(r);
    s.placement = readTransform(r);
    const std::size_t lines = r.count(1);
    for (std::size_t i = 0; i < lines && r.ok(); ++i) {
        // A point takes at least 16 bytes, two doubles of 8; a line above takes at least 1, its
        // own count.
        const std::size_t n = r.count(16);
        std::vector<QPointF> line;
        // The count means nothing once the reader has failed, so no memory is set aside for it.
        if (r.ok()) line.reserve(n);
        for (std::size_t k = 0; k < n && r.ok(); ++k) {
            const double x = r.float64(), y = r.float64();
            if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > coordHigh ||
                std::abs(y) > coordHigh)
                r.fail();
            line.emplace_back(x, y);
        }
        s.shape.push_back(std::move(line));
    }
    // The smallest entry is 2 bytes: one for the stroke's number and one for an identity
    // transform.
    const std::size_t erased = r.count(2);
    if (r.ok()) s.erased.reserve(erased);
    for (std::size_t i = 0; i < erased && r.ok(); ++i) {
        Erasure e;
        e.stroke = r.unsignedNumber();
        e.placed = readTransform(r);
        s.erased.push_back(e);
    }
    // The one place where failures marked by the helpers above turn into no result; until here s
    // may hold values that were refused.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return s;
}

} // namespace lesson
