/*
 * Exports a lesson's pages as PDF, PNG, SVG or a Xournal++ notebook. PDF and PNG are made from the
 * finished picture of each page; SVG and Xournal++ are made from the strokes, which drawnStrokes
 * picks out together with their erasers and which svgStroke or xoppDrawn then turns into elements.
 * The two vector writers share the helpers for colours, widths, figure ends and mark digits, so a
 * change there shows in both formats. Each export ends in writeAll, which refuses names already
 * taken before it writes anything; exportLessonFile reads a lesson file and chooses the export by
 * the format's name.
 */
#include "Exports.h"

#include "InkCurve.h"
#include "InkOutline.h"

#include "FigureTool.h"
#include "Font.h"
#include "LessonFile.h"
#include "PdfFile.h"
#include "PngFile.h"
#include "Replay.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QXmlStreamWriter>
#include <cmath>
#include <map>
#include <numbers>
#include <zlib.h>

namespace lesson {

namespace {

// For messages; the file operations keep the path as it was given.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// ---- What the strokes draw, as geometry

// The drawn strokes after the last clearing, each with the erasers that took from it.
struct Drawn {
    // Both this pointer and the erasers' point into the page's strokes, so a Drawn must not
    // outlive the page or a change to its list of strokes.
    const Stroke* stroke;
    std::vector<const Stroke*> erasers;
};

// An eraser stroke lists the ids of the strokes it took from. The first pass turns that round into
// a map from a stroke's id to its erasers, because an eraser comes later in the list than what it
// erased; the second pass picks the strokes to draw, in page order, and looks their erasers up.
// Strokes before the last clearing take part in neither pass.
std::vector<Drawn> drawnStrokes(const LessonPage& page) {
    std::vector<Drawn> drawn;
    const std::size_t first = firstShownStroke(page.strokes);
    std::multimap<std::uint64_t, const Stroke*> erasersOf;
    for (std::size_t i = first; i < page.strokes.size(); ++i)
        for (const Erasure& e : page.strokes[i]->erased)
            erasersOf.emplace(e.stroke, page.strokes[i].get());
    for (std::size_t i = first; i < page.strokes.size(); ++i) {
        const Stroke& s = *page.strokes[i];
        // A tool's stroke without points is dropped here because the writers take points.front()
        // without asking. Texts and shapes may have no points: they are drawn from textAt and from
        // shape.
        if (!s.isDrawn() || (s.type == StrokeType::Tool && s.points.empty())) continue;
        if (s.type == StrokeType::Tool && toolRow(s.tool).kind == StrokeKind::Pointer) continue;
        Drawn d{&s, {}};
        const auto [from, to] = erasersOf.equal_range(s.id);
        for (auto e = from; e != to; ++e)
            d.erasers.push_back(e->second);
        drawn.push_back(std::move(d));
    }
    return drawn;
}

// A figure runs from the press to the last move (the release plays no part, FigureTool.h).
QPoint figureEnd(const Stroke& s) {
    // Press, three moves and a release make 5 points: moves is 4 and the end is points[3]. A press
    // and a release alone give moves 1, so the figure ends where it began. The points must not be
    // empty.
    const std::size_t moves = s.points.size() - (s.released ? 1 : 0);
    return s.points[moves > 0 ? moves - 1 : 0].at;
}

// Each channel is padded to two hex digits, so a red of 5 gives "05" and the text has seven
// characters, to which xoppColour can append the alpha.
QString colourText(TColor c) {
    return QStringLiteral("#%1%2%3")
        .arg(redOf(c), 2, 16, QLatin1Char('0'))
        .arg(greenOf(c), 2, 16, QLatin1Char('0'))
        .arg(blueOf(c), 2, 16, QLatin1Char('0'));
}

// Two decimals at most, without trailing zeros: 10, 10.5, 10.25.
QString number(double v) {
    QString s = QString::number(v, 'f', 2);
    // With two decimals asked for there is a point in the text, which stops this loop before it
    // reaches the zeros of a whole number: "100.00" becomes "100." and then "100".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    // A small negative value such as -0.001 is rounded to "-0.00" and stripped to "-0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// The width a freehand stroke's piece into point i is drawn with.
int pieceWidth(const Stroke& s, std::size_t i) {
    // The width for points that carry no size of their own. An i past the last point is allowed
    // and gives this width as well, which the callers use for a stroke of a single point.
    const int own =
        toolRow(s.tool).kind == StrokeKind::Highlight ? s.highlighterWidth : s.before.pen.Width();
    return i < s.points.size() && s.points[i].size > 0 ? s.points[i].size : std::max(1, own);
}

// The blend a reader gives the tool's pen mode (see Exports.h).
QString blendFor(const Stroke& s) {
    if (s.type != StrokeType::Tool) return {};
    // The mode depends on the surface the stroke was drawn on as well as on the tool. An empty
    // result makes pageSvg leave the style attribute out, so the stroke simply covers what lies
    // below it.
    switch (toolRow(s.tool).modeOn(s.surface)) {
    case TPenMode::pmMask:
        return QStringLiteral("mix-blend-mode:multiply");
    case TPenMode::pmMerge:
        return QStringLiteral("mix-blend-mode:lighten");
    default:
        return {};
    }
}

// A numbered mark's digits as MarkTool draws them: bold, 0.55 of the diameter high, black or
// white by the colour's luma, centred by advance and cell height.
struct MarkDigits {
    TFont font;
    QString text;
    QPoint cellTopLeft;
    int ascent = 0;
};
MarkDigits markDigits(const Stroke& s) {
    MarkDigits m;
    const Pixel p = pixelFromColor(s.font.Color);
    // The weights add up to 1000, so luma stays within 0 to 255. Pure yellow gives 225 and gets
    // black digits; pure red gives 76 and gets white ones.
    const int luma = (299 * int(qRed(p)) + 587 * int(qGreen(p)) + 114 * int(qBlue(p))) / 1000;
    m.font.Bold = true;
    // A diameter of 40 gives a height of 22. The maximum keeps the height from becoming 0 for a
    // diameter of 1.
    m.font.Height = -std::max(1, s.markDiameter * 55 / 100);
    m.font.Color = luma > 140 ? clBlack : clWhite;
    m.text = QString::number(s.markNumber);
    const QFontMetrics metrics(toQFont(m.font));
    const QPoint c = s.points.front().at;
    // Both writers place the digits from this corner: svgText adds the ascent to reach the
    // baseline, xoppText takes the corner as it is.
    m.cellTopLeft = {c.x() - metrics.horizontalAdvance(m.text) / 2, c.y() - metrics.height() / 2};
    m.ascent = metrics.ascent();
    return m;
}

// ---- SVG

void svgText(QXmlStreamWriter& x, QPoint topLeft, const TFont& font, const QString& text) {
    const QFont q = toQFont(font);
    const QFontMetrics metrics(q);
    x.writeStartElement(QStringLiteral("text"));
    x.writeAttribute(QStringLiteral("x"), QString::number(topLeft.x()));
    // SVG places a text by its baseline, while the program knows the top of the cell, hence the
    // ascent.
    x.writeAttribute(QStringLiteral("y"), QString::number(topLeft.y() + metrics.ascent()));
    x.writeAttribute(QStringLiteral("font-family"), q.family());
    // This relies on toQFont setting the size in pixels: QFont reports a pixel size of -1 for a
    // font sized in points. One SVG unit is one page pixel, since the viewBox is the page's size.
    x.writeAttribute(QStringLiteral("font-size"), QString::number(q.pixelSize()));
    if (font.Bold) x.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    if (font.Italic) x.writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    QStringList decoration;
    if (font.Underline) decoration << QStringLiteral("underline");
    if (font.StrikeOut) decoration << QStringLiteral("line-through");
    if (!decoration.isEmpty())
        x.writeAttribute(QStringLiteral("text-decoration"), decoration.join(QLatin1Char(' ')));
    x.writeAttribute(QStringLiteral("fill"), colourText(font.Color));
    // Without this attribute a reader may collapse runs of spaces and drop those at the ends of
    // the text.
    x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    x.writeCharacters(text);
    x.writeEndElement();
}

// The ends are pixel positions; the half pixel to the centres and the round caps come from the
// group that pageSvg opens. Because of those caps a line whose two ends coincide still shows as a
// dot.
void svgLine(QXmlStreamWriter& x, QPointF a, QPointF b, int width, const QString& colour) {
    x.writeStartElement(QStringLiteral("line"));
    x.writeAttribute(QStringLiteral("x1"), number(a.x()));
    x.writeAttribute(QStringLiteral("y1"), number(a.y()));
    x.writeAttribute(QStringLiteral("x2"), number(b.x()));
    x.writeAttribute(QStringLiteral("y2"), number(b.y()));
    x.writeAttribute(QStringLiteral("stroke"), colour);
    x.writeAttribute(QStringLiteral("stroke-width"), QString::number(width));
    x.writeEndElement();
}

// A filled outline (nonzero), as smoothed ink's (InkOutline.h), in page pixels.
void svgPath(QXmlStreamWriter& x, const QPainterPath& path, const QString& colour) {
    // The subpaths are not closed explicitly, since filling closes them.
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
        else if (e.isLineTo())
            d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
        else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            // QPainterPath keeps a cubic curve as three elements: the first control point under
            // CurveToElement, then the second control point and the end as data elements. All
            // three are consumed at once, and i is moved past the two data elements so that the
            // loop does not meet them alone.
            const QPainterPath::Element c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(to.x),
                          number(to.y));
            i += 2;
        }
    }
    x.writeStartElement(QStringLiteral("path"));
    x.writeAttribute(QStringLiteral("d"), d);
    x.writeAttribute(QStringLiteral("fill"), colour);
    x.writeAttribute(QStringLiteral("fill-rule"), QStringLiteral("nonzero"));
    x.writeEndElement();
}

// One drawn stroke's paths, in page pixels whose centres are at +0.5 (the group's transform).
void svgStroke(QXmlStreamWriter& x, const Stroke& s) {
    // Called with the shifted group of pageSvg open, and has to return with exactly one group open
    // in its place, because pageSvg closes it.
    const QString colour = colourText(s.font.Color);
    if (s.type == StrokeType::Text) {
        x.writeEndElement(); // text is placed by its cell, not by pixel centres
        svgText(x, s.textAt, s.font, s.text);
        // An empty group for pageSvg to close. The text itself lies beside it, in the outer group,
        // so that the stroke's mask and blend still apply to it.
        x.writeStartElement(QStringLiteral("g"));
        return;
    }
    const ToolRow& row = toolRow(s.tool);
    const int penWidth = std::max(1, s.before.pen.Width());
    const bool highlights = row.kind == StrokeKind::Highlight;
    // Tested before the smoothing below, because a shape's geometry is in its own lines and not in
    // the points of the pointer.
    if (s.type == StrokeType::Shape) { // its lines, as drawn: soft or the canvas's
        const int width = highlights ? s.highlighterWidth : penWidth;
        for (const std::vector<QPointF>& line : s.shape) {
            if (s.smoothed) {
                svgPath(x, inkOutline(inkThrough(line, width, s.scale)), colour);
                continue;
            }
            QStringList at;
            // An unsmoothed shape goes to whole pixels, while the smoothed one above keeps its
            // fractions.
            for (const QPointF& p : line)
                at << QStringLiteral("%1,%2").arg(qRound(p.x())).arg(qRound(p.y()));
            x.writeStartElement(QStringLiteral("polyline"));
            x.writeAttribute(QStringLiteral("points"), at.join(QLatin1Char(' ')));
            x.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
            x.writeAttribute(QStringLiteral("stroke"), colour);
            x.writeAttribute(QStringLiteral("stroke-width"), QString::number(width));
            x.writeEndElement();
        }
        return;
    }
    // Smoothing changes freehand and highlighter strokes here; a smoothed stroke of another kind
    // goes on to the switch and is written as its plain figure.
    if (s.smoothed && (row.kind == StrokeKind::Freehand || highlights)) {
        // Its final form's outline: the smooth curve with its widths, sharp at any zoom.
        const int width = highlights ? s.highlighterWidth : penWidth;
        svgPath(x, inkOutline(fitInk(s.points, width, s.scale)), colour);
        return;
    }
    switch (row.kind) {
    case StrokeKind::Freehand:
    case StrokeKind::Highlight: {
        // Piece i runs from point i - 1 to point i, so the pieces start at 1 and are compared with
        // the first of them. An SVG polyline has a single stroke width, so a stroke whose width
        // changes has to be written as separate lines.
        bool even = true; // one width throughout: one polyline
        for (std::size_t i = 1; i < s.points.size(); ++i)
            even = even && pieceWidth(s, i) == pieceWidth(s, 1);
        // A press without movement becomes a filled circle as wide as the pen: width 5 gives
        // radius 2.5. For a single point, piece 1 does not exist and pieceWidth falls back on the
        // stroke's own width.
        if (s.points.size() == 1 || (s.points.size() == 2 && s.points[0].at == s.points[1].at)) {
            x.writeStartElement(QStringLiteral("circle"));
            x.writeAttribute(QStringLiteral("cx"), QString::number(s.points[0].at.x()));
            x.writeAttribute(QStringLiteral("cy"), QString::number(s.points[0].at.y()));
            x.writeAttribute(QStringLiteral("r"), number(pieceWidth(s, 1) / 2.0));
            x.writeAttribute(QStringLiteral("fill"), colour);
            x.writeEndElement();
        } else if (even) {
            QStringList at;
            for (const StrokePoint& p : s.points)
                at << QStringLiteral("%1,%2").arg(p.at.x()).arg(p.at.y());
            x.writeStartElement(QStringLiteral("polyline"));
            x.writeAttribute(QStringLiteral("points"), at.join(QLatin1Char(' ')));
            x.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
            x.writeAttribute(QStringLiteral("stroke"), colour);
            x.writeAttribute(QStringLiteral("stroke-width"), QString::number(pieceWidth(s, 1)));
            x.writeEndElement();
        } else {
            // The round caps of neighbouring lines overlap at the shared point, so no notch shows
            // where the width changes.
            for (std::size_t i = 1; i < s.points.size(); ++i)
                svgLine(x, s.points[i - 1].at, s.points[i].at, pieceWidth(s, i), colour);
        }
        return;
    }
    case StrokeKind::Line: {
        const QPoint from = s.points.front().at, to = figureEnd(s);
        svgLine(x, from, to, penWidth, colour);
        // Draws both barbs from the tip. They are computed from the direction of the shaft, so a
        // shaft without length has no head.
        auto head = [&](QPoint tail, QPoint tip) {
            const ArrowBarbs b =
                FigureTool::arrowBarbs(tail.x(), tail.y(), tip.x(), tip.y(), s.arrowLength);
            if (!b.painted) return;
            svgLine(x, tip, b.first, penWidth, colour);
            svgLine(x, tip, b.second, penWidth, colour);
        };
        if (row.arrowHeads >= 1) head(from, to);
        // The second head sits on the press point: the ends change places, so that it points away
        // from the last move.
        if (row.arrowHeads >= 2) head(to, from);
        return;
    }
    case StrokeKind::Rectangle:
    case StrokeKind::Ellipse: {
        // The box from the press to the last move, its last row and column inside the figure.
        const QPoint a = s.points.front().at, b = figureEnd(s);
        // A drag from x = 10 to x = 20 gives left 10 and w 9. After the group's half pixel the
        // outline runs from 10.5 to 19.5, through the centres of columns 10 and 19; column 20
        // stays outside. The order of the corners does not matter, and the maximum keeps the size
        // from going to -1 when both lie in one column or row.
        const double left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
        const double w = std::max(0, std::abs(b.x() - a.x()) - 1),
                     h = std::max(0, std::abs(b.y() - a.y()) - 1);
        const bool ellipse = row.kind == StrokeKind::Ellipse;
        x.writeStartElement(ellipse ? QStringLiteral("ellipse") : QStringLiteral("rect"));
        if (ellipse) {
            x.writeAttribute(QStringLiteral("cx"), number(left + w / 2));
            x.writeAttribute(QStringLiteral("cy"), number(top + h / 2));
            x.writeAttribute(QStringLiteral("rx"), number(w / 2));
            x.writeAttribute(QStringLiteral("ry"), number(h / 2));
        } else {
            x.writeAttribute(QStringLiteral("x"), number(left));
            x.writeAttribute(QStringLiteral("y"), number(top));
            x.writeAttribute(QStringLiteral("width"), number(w));
            x.writeAttribute(QStringLiteral("height"), number(h));
        }
        x.writeAttribute(QStringLiteral("fill"), row.filled ? colour : QStringLiteral("none"));
        x.writeAttribute(QStringLiteral("stroke"), colour);
        x.writeAttribute(QStringLiteral("stroke-width"), QString::number(penWidth));
        x.writeEndElement();
        return;
    }
    case StrokeKind::Mark: {
        const QPoint c = s.points.front().at;
        // Diameter 25 at x = 100 gives left 88 and a centre of 88 + 12 = 100, moved to 100.5 by
        // the group. With radius 12.5 the circle then covers 88 to 113, which is exactly 25
        // pixels. The half taken off in (markDiameter - 1) / 2.0 is the one the group adds.
        const int left = c.x() - s.markDiameter / 2, top = c.y() - s.markDiameter / 2;
        x.writeStartElement(QStringLiteral("circle"));
        x.writeAttribute(QStringLiteral("cx"), number(left + (s.markDiameter - 1) / 2.0));
        x.writeAttribute(QStringLiteral("cy"), number(top + (s.markDiameter - 1) / 2.0));
        x.writeAttribute(QStringLiteral("r"), number(s.markDiameter / 2.0));
        x.writeAttribute(QStringLiteral("fill"), colour);
        x.writeEndElement();
        const MarkDigits m = markDigits(s);
        // The digits are placed by their cell, like a text, so the shifted group is closed before
        // them and an empty one is opened after them for pageSvg to close.
        x.writeEndElement();
        svgText(x, m.cellTopLeft, m.font, m.text);
        x.writeStartElement(QStringLiteral("g"));
        return;
    }
    default:
        return;
    }
}

// A mask shows the stroke where it is white and hides it where it is black: a white sheet the size
// of the page, then a black rectangle for each erased square. userSpaceOnUse makes its numbers
// page pixels instead of fractions of the stroke's bounding box. It is applied outside the
// half-pixel shift, so the squares' edges fall between pixels.
void svgMask(QXmlStreamWriter& x, const QString& id, const Drawn& d, QSize size) {
    x.writeStartElement(QStringLiteral("mask"));
    x.writeAttribute(QStringLiteral("id"), id);
    x.writeAttribute(QStringLiteral("maskUnits"), QStringLiteral("userSpaceOnUse"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
    x.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
    x.writeEmptyElement(QStringLiteral("rect"));
    x.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
    x.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
    x.writeAttribute(QStringLiteral("fill"), QStringLiteral("white"));
    // The squares the eraser restored, exactly: the pixels under them are the stroke's no more.
    for (const Stroke* e : d.erasers)
        forEachSquare(*e, [&](const TRect& r) {
            // Squares with nothing in them are left out, since a negative width or height is an
            // error in SVG. Right and Bottom are exclusive, so the plain difference is the size.
            if (r.Right <= r.Left || r.Bottom <= r.Top) return;
            x.writeEmptyElement(QStringLiteral("rect"));
            x.writeAttribute(QStringLiteral("x"), QString::number(r.Left));
            x.writeAttribute(QStringLiteral("y"), QString::number(r.Top));
            x.writeAttribute(QStringLiteral("width"), QString::number(r.Right - r.Left));
            x.writeAttribute(QStringLiteral("height"), QString::number(r.Bottom - r.Top));
            x.writeAttribute(QStringLiteral("fill"), QStringLiteral("black"));
        });
    x.writeEndElement();
}

// ---- Xournal++

QString xoppColour(TColor c, int alpha = 0xFF) {
    // Opaque red is "#ff0000ff"; with the 0x7F given for highlighters it is "#ff00007f", about
    // half transparent.
    return colourText(c) + QStringLiteral("%1").arg(alpha, 2, 16, QLatin1Char('0'));
}

// Writes one stroke element, whose text is the flat list "x y x y …". The points are in page units
// and must already include the half pixel to the centres, as no transform is applied here. With no
// points nothing is written.
void xoppStroke(QXmlStreamWriter& x, const QString& tool, const QString& colour,
                const std::vector<QPointF>& points, const QStringList& widths, bool filled) {
    if (points.empty()) return;
    QStringList at;
    for (const QPointF& p : points)
        at << number(p.x()) + QLatin1Char(' ') + number(p.y());
    if (points.size() == 1) at << at.front(); // a stroke has two points at least
    x.writeStartElement(QStringLiteral("stroke"));
    x.writeAttribute(QStringLiteral("tool"), tool);
    x.writeAttribute(QStringLiteral("color"), colour);
    x.writeAttribute(QStringLiteral("width"), widths.join(QLatin1Char(' ')));
    // Full opacity for the inside; without the attribute just the outline is drawn.
    if (filled) x.writeAttribute(QStringLiteral("fill"), QStringLiteral("255"));
    x.writeAttribute(QStringLiteral("capStyle"), QStringLiteral("round"));
    x.writeCharacters(at.join(QLatin1Char(' ')));
    x.writeEndElement();
}

void xoppText(QXmlStreamWriter& x, QPoint topLeft, const TFont& font, const QString& text) {
    // The position written below is the top left of the cell, so no ascent is added here, unlike
    // in svgText.
    const QFont q = toQFont(font);
    x.writeStartElement(QStringLiteral("text"));
    x.writeAttribute(QStringLiteral("font"),
                     q.family() + (font.Bold ? QStringLiteral(" Bold") : QString()));
    x.writeAttribute(QStringLiteral("size"), QString::number(q.pixelSize()));
    x.writeAttribute(QStringLiteral("x"), QString::number(topLeft.x()));
    x.writeAttribute(QStringLiteral("y"), QString::number(topLeft.y()));
    x.writeAttribute(QStringLiteral("color"), xoppColour(font.Color));
    x.writeCharacters(text);
    x.writeEndElement();
}

// Does for single points what the translated group does for the whole stroke in SVG.
QPointF centre(QPoint p) {
    return {p.x() + 0.5, p.y() + 0.5};
}

// A polygon of 72 sides, one corner every 5 degrees. The loop runs to n inclusive, so the first
// corner comes again as the 73rd point and closes the outline.
std::vector<QPointF> ellipsePoints(double cx, double cy, double rx, double ry) {
    std::vector<QPointF> points;
    const int n = 72;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return points;
}

// There is no mask to hang on a stroke here, so erasing is shown by breaking the line into pieces,
// which the freehand and highlighter branch does. Texts, shapes and figures are written whole. The
// order of the elements is the order of painting.
void xoppDrawn(QXmlStreamWriter& x, const Drawn& d) {
    const Stroke& s = *d.stroke;
    const QString colour = xoppColour(s.font.Color);
    if (s.type == StrokeType::Text) {
        xoppText(x, s.textAt, s.font, s.text);
        return;
    }
    const ToolRow& row = toolRow(s.tool);
    const QString width = QString::number(std::max(1, s.before.pen.Width()));
    if (s.type == StrokeType::Shape) { // its lines as strokes of their outline
        const bool highlight = row.kind == StrokeKind::Highlight;
        const QString w =
            QString::number(highlight ? s.highlighterWidth : std::max(1, s.before.pen.Width()));
        for (const std::vector<QPointF>& line : s.shape) {
            std::vector<QPointF> at;
            at.reserve(line.size());
            // The fractions of a shape's points are kept, and no rounding is done here.
            for (const QPointF& p : line)
                at.push_back(p + QPointF(0.5, 0.5));
            xoppStroke(x, highlight ? QStringLiteral("highlighter") : QStringLiteral("pen"),
                       highlight ? xoppColour(s.font.Color, 0x7F) : colour, at, {w}, false);
        }
        return;
    }
    switch (row.kind) {
    case StrokeKind::Freehand:
    case StrokeKind::Highlight: {
        const bool highlight = row.kind == StrokeKind::Highlight;
        // Broken where it runs under an eraser's squares (Exports.h).
        std::vector<QRect> squares;
        for (const Stroke* e : d.erasers)
            forEachSquare(*e, [&](const TRect& r) {
                // The corner pair of a QRect is inclusive, while Right and Bottom are not: Left 10
                // and Right 20 must contain column 19 but not 20.
                squares.emplace_back(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
            });
        auto erased = [&](QPoint p) {
            for (const QRect& r : squares)
                if (r.contains(p)) return true;
            return false;
        };
        // Where erasers took from it, the way is followed pixel by pixel, so that it breaks
        // where it runs under a square between two of its points.
        std::vector<std::pair<QPoint, std::size_t>> way; // a position, its piece's point
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            // The press point has no piece before it, and without erasers the stroke's own points
            // are enough, which keeps the file small.
            if (i == 0 || squares.empty()) {
                way.emplace_back(s.points[i].at, i);
                continue;
            }
            const QPoint a = s.points[i - 1].at, b = s.points[i].at;
            // The longer of the two distances, so that each step moves by at most one pixel in x
            // and in y. From (0, 0) to (4, 2) there are 4 steps: (1, 0), (2, 1), (3, 1), (4, 2).
            // The start is left out, being the end of the piece before. Two equal points give no
            // steps, so there is no division by zero.
            const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
            for (int k = 1; k <= steps; ++k)
                way.emplace_back(QPoint(a.x() + (b.x() - a.x()) * k / steps,
                                        a.y() + (b.y() - a.y()) * k / steps),
                                 i);
        }
        std::vector<QPointF> piece;
        QStringList widths;
        // Ends the current piece and makes ready for the next one. Calling it with nothing
        // collected writes nothing, which happens for each further pixel in a row under a square.
        auto flush = [&] {
            // One width for each piece between two points after the stroke's own: the last
            // point's is not one; one width throughout is given once.
            if (widths.size() > 1) widths.removeLast();
            bool even = true;
            for (const QString& w : widths)
                even = even && w == widths.front();
            if (even && !widths.isEmpty()) widths = QStringList{widths.front()};
            if (!piece.empty())
                xoppStroke(x, highlight ? QStringLiteral("highlighter") : QStringLiteral("pen"),
                           highlight ? xoppColour(s.font.Color, 0x7F) : colour, piece, widths,
                           false);
            piece.clear();
            widths.clear();
        };
        for (const auto& [at, i] : way) {
            // The erased position itself joins no piece, so the gap is at least one position wide.
            if (erased(at)) {
                flush();
                continue;
            }
            // The stroke's width, then one for each piece between two points.
            if (piece.empty())
                widths << QString::number(pieceWidth(s, i + 1));
            else
                widths << QString::number(pieceWidth(s, i));
            piece.push_back(centre(at));
        }
        // The last piece has no erased position after it to end it. A stroke without erasers is
        // written whole by this call.
        flush();
        return;
    }
    case StrokeKind::Line: {
        const QPoint from = s.points.front().at, to = figureEnd(s);
        // The shaft is a stroke of its own. Each head below is one stroke of three points, barb,
        // tip and barb, so that its corner at the tip is joined.
        xoppStroke(x, QStringLiteral("pen"), colour, {centre(from), centre(to)}, {width}, false);
        auto head = [&](QPoint tail, QPoint tip) {
            const ArrowBarbs b =
                FigureTool::arrowBarbs(tail.x(), tail.y(), tip.x(), tip.y(), s.arrowLength);
            if (!b.painted) return;
            xoppStroke(x, QStringLiteral("pen"), colour,
                       {centre(b.first), centre(tip), centre(b.second)}, {width}, false);
        };
        if (row.arrowHeads >= 1) head(from, to);
        if (row.arrowHeads >= 2) head(to, from);
        return;
    }
    case StrokeKind::Rectangle:
    case StrokeKind::Ellipse: {
        const QPoint a = s.points.front().at, b = figureEnd(s);
        // The same box as in svgStroke, with the half pixel added here because there is no group
        // to shift it. A drag from x = 10 to x = 20 gives left 10.5 and w 9, so the right side is
        // at 19.5.
        const double left = std::min(a.x(), b.x()) + 0.5, top = std::min(a.y(), b.y()) + 0.5;
        const double w = std::max(0, std::abs(b.x() - a.x()) - 1),
                     h = std::max(0, std::abs(b.y() - a.y()) - 1);
        // Either outline ends on the point it starts from, so that the last side is drawn too.
        const std::vector<QPointF> outline =
            row.kind == StrokeKind::Ellipse ? ellipsePoints(left + w / 2, top + h / 2, w / 2, h / 2)
                                            : std::vector<QPointF>{{left, top},
                                                                   {left + w, top},
                                                                   {left + w, top + h},
                                                                   {left, top + h},
                                                                   {left, top}};
        xoppStroke(x, QStringLiteral("pen"), colour, outline, {width}, row.filled);
        return;
    }
    case StrokeKind::Mark: {
        const QPoint c = s.points.front().at;
        // The circle's box from centre - diameter / 2, in whole pixels as MarkTool has it.
        const int left = c.x() - s.markDiameter / 2, top = c.y() - s.markDiameter / 2;
        const double r = s.markDiameter / 2.0;
        // The outline is a pen stroke of width 1, which reaches half a pixel beyond its points, so
        // the radius is made half a pixel smaller. For diameter 25 that is 12 + 0.5 = 12.5, the
        // radius of the circle in the SVG.
        xoppStroke(x, QStringLiteral("pen"), colour,
                   ellipsePoints(left + r, top + r, r - 0.5, r - 0.5), {QStringLiteral("1")}, true);
        const MarkDigits m = markDigits(s);
        // After the circle, so that the digits lie on top of its fill.
        xoppText(x, m.cellTopLeft, m.font, m.text);
        return;
    }
    default:
        return;
    }
}

// Compresses in one call and returns an empty array on failure, which writeAll treats as an export
// that could not be made.
QByteArray gzipped(const QByteArray& data) {
    z_stream z{};
    // 16 + 15 window bits: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the largest size the result can have with these settings, so the single
    // deflate call with Z_FINISH has room to end the stream. It must be asked after deflateInit2,
    // which sets the header it counts in.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))), '\0');
    // The cast is for zlib's older signature, which takes a non-const pointer; deflate just reads
    // from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    // Before the result is tested, so that zlib's memory is released on failure too.
    deflateEnd(&z);
    if (r != Z_STREAM_END) return {};
    out.resize(static_cast<qsizetype>(z.total_out));
    return out;
}

// ---- Files

// NAME-1.EXT … for the pages, OUT's own ending .EXT taken off first.
QStringList pageNames(const QString& out, const QString& extension, std::size_t pages) {
    QString stem = out;
    // With extension png, "lesson.PNG" and "lesson" both give "lesson-1.png", "lesson-2.png" and
    // so on. The number is there for a lesson of one page as well. Another ending stays part of
    // the name.
    if (stem.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        stem.chop(extension.size() + 1);
    QStringList names;
    for (std::size_t i = 1; i <= pages; ++i)
        names << QStringLiteral("%1-%2.%3").arg(stem).arg(i).arg(extension);
    return names;
}

// Every file or none: the names are looked at first, then each is written whole.
Exported writeAll(const QStringList& names, const std::function<QByteArray(int)>& bytesOf) {
    Exported result;
    // exists() follows links and is false for a link whose target is gone, so links are asked
    // about separately; otherwise such a name would count as free.
    for (const QString& n : names)
        if (QFileInfo::exists(n) || QFileInfo(n).isSymLink()) {
            result.message =
                QCoreApplication::translate("Exports", "Not exported: \"%1\" exists").arg(shown(n));
            return result;
        }
    for (int i = 0; i < names.size(); ++i) {
        // The contents are made when their file's turn comes, so one file's bytes are held at a
        // time and nothing is encoded when a name was taken. Empty bytes mean that the encoding
        // failed.
        const QByteArray bytes = bytesOf(i);
        if (bytes.isEmpty()) {
            result.message =
                QCoreApplication::translate("Exports", "Not exported: out of system resources");
            return result;
        }
        const Written w = writeBytes(names[i], bytes);
        if (!w.ok) {
            result.message = w.message;
            return result;
        }
        result.files << w.path;
    }
    result.ok = true;
    return result;
}

// Asked for before the names are made: with no pages the list of PNG or SVG names would be empty,
// and writeAll would report success without having written a file.
Exported noPages() {
    Exported e;
    e.message = QCoreApplication::translate("Exports", "Not exported: the lesson has no pages");
    return e;
}

} // namespace

// Writes the page's base first and then the strokes in page order, each in two nested groups. The
// outer one, in plain page coordinates, carries the mask and the blend; the inner one carries the
// half-pixel shift and the round caps. Keeping them apart lets texts leave the inner group without
// losing the mask.
QByteArray pageSvg(const LessonPage& page, const PixelFormat& format) {
    (void)format;
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    const QSize size = page.size();
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("svg"));
    x.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    x.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
    x.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
    x.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
    x.writeAttribute(QStringLiteral("viewBox"),
                     QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height()));
    if (page.base->isPlain()) {
        x.writeEmptyElement(QStringLiteral("rect"));
        x.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
        x.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
        x.writeAttribute(QStringLiteral("fill"), colourText(colorFromPixel(page.base->colour())));
    } else {
        // The picture's own pixels, shown as squares when zoomed, as the program shows them.
        x.writeEmptyElement(QStringLiteral("image"));
        x.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
        x.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
        x.writeAttribute(QStringLiteral("style"), QStringLiteral("image-rendering:pixelated"));
        // The picture is embedded, so the SVG needs no file beside it.
        x.writeAttribute(QStringLiteral("xlink:href"),
                         QStringLiteral("data:image/png;base64,") +
                             QString::fromLatin1(page.base->encoded().toBase64()));
    }
    const std::vector<Drawn> drawn = drawnStrokes(page);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        // The index makes the id unique within the document. Each stroke has its own mask, so an
        // eraser hides parts of the strokes it took from and leaves alone those drawn later over
        // the same place.
        const QString mask = QStringLiteral("erased-%1").arg(i);
        if (!d.erasers.empty()) {
            x.writeStartElement(QStringLiteral("defs"));
            svgMask(x, mask, d, size);
            x.writeEndElement();
        }
        x.writeStartElement(QStringLiteral("g"));
        if (!d.erasers.empty())
            x.writeAttribute(QStringLiteral("mask"), QStringLiteral("url(#%1)").arg(mask));
        const QString blend = blendFor(*d.stroke);
        // The blend is on the group and not on its parts, so a stroke made of several overlapping
        // lines is put together first and blended with the page once.
        if (!blend.isEmpty()) x.writeAttribute(QStringLiteral("style"), blend);
        // Strokes run through the pixels' centres; texts are placed by their cells.
        x.writeStartElement(QStringLiteral("g"));
        // Pixel (3, 4) has its centre at (3.5, 4.5), where a line through that pixel has to run.
        x.writeAttribute(QStringLiteral("transform"), QStringLiteral("translate(0.5 0.5)"));
        x.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
        x.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
        svgStroke(x, *d.stroke);
        // Closes the shifted group, or the empty one svgStroke left in its place; the next call
        // closes the outer group.
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// Gives the notebook's XML, uncompressed. The pictures it refers to are added to backgrounds, when
// that is not null, in the order of their numbers: the element at index k is the one named
// bg_(k+1).png. The caller has to write them under those names.
QByteArray xoppXml(const Lesson& lesson, std::vector<BaseRef>* backgrounds) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.writeStartDocument(QStringLiteral("1.0"), false);
    x.writeStartElement(QStringLiteral("xournal"));
    x.writeAttribute(QStringLiteral("creator"), QStringLiteral("Tavrel白板"));
    x.writeAttribute(QStringLiteral("fileversion"), QStringLiteral("4"));
    x.writeTextElement(QStringLiteral("title"), QStringLiteral("Tavrel白板 lesson"));
    // Keyed by the address of the base, so pages count as having the same picture when they share
    // one object, not when the pixels happen to be equal.
    std::map<const LessonBase*, int> firstPageOf; // a picture's first page, for the clones
    for (std::size_t p = 0; p < lesson.pages.size(); ++p) {
        const LessonPage& page = lesson.pages[p];
        x.writeStartElement(QStringLiteral("page"));
        x.writeAttribute(QStringLiteral("width"), QString::number(page.size().width()));
        x.writeAttribute(QStringLiteral("height"), QString::number(page.size().height()));
        x.writeEmptyElement(QStringLiteral("background"));
        if (page.base->isPlain()) {
            x.writeAttribute(QStringLiteral("type"), QStringLiteral("solid"));
            x.writeAttribute(QStringLiteral("color"),
                             xoppColour(colorFromPixel(page.base->colour())));
            x.writeAttribute(QStringLiteral("style"), QStringLiteral("plain"));
        } else {
            // As Xournal++ writes them: the attribute order its readers expect.
            x.writeAttribute(QStringLiteral("type"), QStringLiteral("pixmap"));
            const auto first = firstPageOf.find(page.base.get());
            if (first != firstPageOf.end()) {
                x.writeAttribute(QStringLiteral("domain"), QStringLiteral("clone"));
                // A clone names the page that has the picture, counted from 0, instead of a file.
                x.writeAttribute(QStringLiteral("filename"), QString::number(first->second));
            } else {
                // The new entry goes in before the name is made, because the map's size is the
                // picture's number: the first picture gets bg_1.png.
                firstPageOf.emplace(page.base.get(), static_cast<int>(p));
                if (backgrounds) backgrounds->push_back(page.base);
                x.writeAttribute(QStringLiteral("domain"), QStringLiteral("attach"));
                x.writeAttribute(QStringLiteral("filename"),
                                 QStringLiteral("bg_%1.png").arg(firstPageOf.size()));
            }
        }
        // All of a page's strokes go into a single layer.
        x.writeStartElement(QStringLiteral("layer"));
        for (const Drawn& d : drawnStrokes(page))
            xoppDrawn(x, d);
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

Exported exportPdf(const Lesson& lesson, const QString& out) {
    if (lesson.pages.empty()) return noPages();
    // One file for the whole lesson, under the name as given. The pictures of all pages are in
    // memory together until the file is encoded, unlike the page-by-page exports below.
    return writeAll({out}, [&](int) {
        std::vector<QImage> pages;
        for (const LessonPage& p : lesson.pages)
            pages.push_back(pagePicture(p, lesson.format));
        return pdf::encode(pages);
    });
}

Exported exportPng(const Lesson& lesson, const QString& out) {
    if (lesson.pages.empty()) return noPages();
    // The index given to the callback is the place in the list of names, which is also the page's
    // index: page 0 goes to "-1.png".
    return writeAll(pageNames(out, QStringLiteral("png"), lesson.pages.size()), [&](int i) {
        return png::encode(pagePicture(lesson.pages[std::size_t(i)], lesson.format), lesson.format);
    });
}

Exported exportSvg(const Lesson& lesson, const QString& out) {
    if (lesson.pages.empty()) return noPages();
    return writeAll(pageNames(out, QStringLiteral("svg"), lesson.pages.size()),
                    [&](int i) { return pageSvg(lesson.pages[std::size_t(i)], lesson.format); });
}

Exported exportXopp(const Lesson& lesson, const QString& out) {
    if (lesson.pages.empty()) return noPages();
    std::vector<BaseRef> backgrounds;
    // Made before the names, since this call fills backgrounds and their number decides how many
    // names there are.
    const QByteArray xml = xoppXml(lesson, &backgrounds);
    // The pictures first, the notebook last: a notebook there has every picture it names.
    QStringList names;
    // The notebook's full name comes before the picture's: for "lesson.xopp" the file is
    // "lesson.xopp.bg_1.png", while the XML says just "bg_1.png".
    for (std::size_t i = 1; i <= backgrounds.size(); ++i)
        names << QStringLiteral("%1.bg_%2.png").arg(out).arg(i);
    names << out;
    return writeAll(names, [&](int i) {
        // The names before the last belong to the pictures, in the same order as backgrounds; the
        // last index is the notebook itself.
        return i < static_cast<int>(backgrounds.size()) ? backgrounds[std::size_t(i)]->encoded()
                                                        : gzipped(xml);
    });
}

// These are the names exportLessonFile accepts. One added here needs a branch there as well, or it
// would be written as xopp, the case left over at the end.
QStringList exportFormats() {
    return {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("svg"),
            QStringLiteral("xopp")};
}

Exported exportLessonFile(const QString& format, const QString& in, const QString& out) {
    Exported result;
    // Tested before the lesson is read, so a wrong name costs no work. The comparison is
    // case-sensitive: "PDF" is refused.
    if (!exportFormats().contains(format)) {
        result.message =
            QCoreApplication::translate("Exports", "Unknown format \"%1\": pdf, png, svg or xopp")
                .arg(format);
        return result;
    }
    const LessonRead read = readLessonFile(in);
    // The reader's own message is passed on, and nothing has been written at this point.
    if (read.status != LessonRead::Read) {
        result.message = read.error;
        return result;
    }
    if (format == QLatin1String("pdf")) return exportPdf(read.lesson, out);
    if (format == QLatin1String("png")) return exportPng(read.lesson, out);
    if (format == QLatin1String("svg")) return exportSvg(read.lesson, out);
    return exportXopp(read.lesson, out);
}

} // namespace lesson
