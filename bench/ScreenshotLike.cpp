/*
 * Paints one fixed desktop scene from back to front: wallpaper, task bar, editor, slide, then pen
 * marks, each covering what lies under it. Coordinates are units of a 1920x1080 layout that the
 * painter scales to the requested size. Only photo() works pixel by pixel, and it is asked for a
 * picture already at output resolution. The text and the grain come from constants and counters,
 * so repeated runs with the same fonts and size measure the same picture.
 */
#include "ScreenshotLike.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// A window on the desktop: a title bar with a gentle gradient, a flat body.
void window(QPainter& p, const QRect& r, const QString& title) {
    p.fillRect(r.adjusted(4, 4, 4, 4), QColor(0, 0, 0, 60)); // shadow
    QLinearGradient bar(r.topLeft(), r.topLeft() + QPoint(0, 30));
    bar.setColorAt(0, QColor(0xF3, 0xF3, 0xF3));
    bar.setColorAt(1, QColor(0xDD, 0xDD, 0xDD));
    p.fillRect(QRect(r.topLeft(), QSize(r.width(), 30)), bar);
    p.fillRect(r.adjusted(0, 30, 0, 0), Qt::white);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(r.adjusted(12, 0, 0, 0).topLeft() + QPoint(0, 20), title);
    // Counted from the right, 30 units apart: in the editor, whose right() is 1119, they start at
    // x = 1091 (the red one), 1061 and 1031.
    for (int i = 0; i < 3; ++i) // the buttons at the right
        p.fillRect(QRect(r.right() - 28 - 30 * i, r.top() + 8, 14, 14),
                   i == 0 ? QColor(0xE8, 0x4C, 0x3D) : QColor(0xAA, 0xAA, 0xAA));
}

// A photograph's worth of detail: soft shapes of light and colour with a camera's grain on
// every pixel, the part of a screen that compresses worst.
QImage photo(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    std::uint32_t grain = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width(), v = double(y) / size.height();
            grain = grain * 1664525u + 1013904223u;
            // The top three bits give 0 to 7; the low bits of such a generator repeat after short
            // periods and would show as a pattern.
            const int noise = static_cast<int>(grain >> 29) - 4; // -4 to 3
            const double sky = 1 - v, hill = 0.5 + 0.5 * std::sin(9 * u + 3 * v * v);
            // One noise value goes to all three channels, so the grain changes brightness more
            // than hue. At u = v = 0 hill is 0.5, and the colour before the grain is 150, 140,
            // 200.
            row[x] = qRgb(std::clamp(static_cast<int>(90 + 120 * sky * hill) + noise, 0, 255),
                          std::clamp(static_cast<int>(140 + 80 * hill * v) + noise, 0, 255),
                          std::clamp(static_cast<int>(200 * sky + 40 * v) + noise, 0, 255));
        }
    }
    return img;
}

} // namespace

QImage screenshotLike(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Each axis has its own factor, so a size that is not 16:9 stretches the layout.
    p.scale(size.width() / 1920.0, size.height() / 1080.0);

    QLinearGradient wallpaper(0, 0, 1920, 1080);
    wallpaper.setColorAt(0, QColor(0x1B, 0x3A, 0x5C));
    wallpaper.setColorAt(1, QColor(0x2E, 0x8B, 0x8B));
    // Covers the whole image, whose pixels are uninitialised until here.
    p.fillRect(QRect(0, 0, 1920, 1080), wallpaper);

    p.fillRect(QRect(0, 1040, 1920, 40), QColor(0x20, 0x20, 0x24)); // the task bar
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRect(60 + 48 * i, 1048, 28, 24), QColor::fromHsv(i * 45, 160, 220));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QPoint(1830, 1065), QStringLiteral("14:35"));

    // The editor: a gutter of line numbers and lines of code in a few colours.
    const QRect editor(60, 50, 1060, 900);
    window(p, editor, QStringLiteral("NumberedPictures.cpp - Editor"));
    p.fillRect(QRect(editor.left(), editor.top() + 30, 48, editor.height() - 30),
               QColor(0xF0, 0xF0, 0xF0));
    QFont mono(QStringLiteral("DejaVu Sans Mono"), 10);
    // window() leaves its own pen and font on the painter, so both are set again after it.
    p.setFont(mono);
    const QColor keyword(0x00, 0x00, 0xA0), text(0x20, 0x20, 0x20), comment(0x00, 0x80, 0x00),
        number(0x90, 0x30, 0x90);
    for (int line = 0; line < 50; ++line) {
        const int y = editor.top() + 48 + 17 * line;
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawText(QPoint(editor.left() + 8, y), QString::number(line + 1));
        // Gives 0, 12, 8, 4 columns in turn, at 8 units a column; with five kinds of line, the
        // pairing of indent and kind recurs only after 20 lines.
        const int indent = 4 * ((line * 7) % 4);
        const int x = editor.left() + 60 + 8 * indent;
        switch (line % 5) {
        case 0:
            p.setPen(comment);
            p.drawText(QPoint(x, y),
                       QStringLiteral("// The next free number in the folder, %1").arg(line * 37));
            break;
        case 1:
            p.setPen(keyword);
            p.drawText(QPoint(x, y), QStringLiteral("const"));
            p.setPen(text);
            p.drawText(QPoint(x + 48, y),
                       QStringLiteral("QString path = folder.filePath(name(i + %1));").arg(line));
            break;
        case 2:
            p.setPen(keyword);
            p.drawText(QPoint(x, y), QStringLiteral("if"));
            p.setPen(text);
            p.drawText(QPoint(x + 24, y), QStringLiteral("(fileExists(native)) continue;"));
            break;
        case 3:
            p.setPen(text);
            p.drawText(QPoint(x, y), QStringLiteral("result.status = SaveResult::Saved;"));
            break;
        default:
            p.setPen(number);
            p.drawText(QPoint(x, y),
                       QStringLiteral("constexpr int lastNumber = %1;").arg(1000 + line));
            break;
        }
    }

    // The slide: a title, points, a bar chart and a line.
    const QRect slide(980, 180, 860, 620);
    // Drawn after the editor because they overlap: the slide starts at x = 980 and the editor
    // reaches 1119.
    window(p, slide, QStringLiteral("Quarterly review - Slides"));
    p.setPen(QColor(0x1B, 0x3A, 0x5C));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 26, QFont::Bold));
    p.drawText(QPoint(slide.left() + 40, slide.top() + 90), QStringLiteral("Results by region"));
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
    p.setPen(QColor(0x33, 0x33, 0x33));
    for (int i = 0; i < 4; ++i)
        p.drawText(
            QPoint(slide.left() + 60, slide.top() + 140 + 34 * i),
            QStringLiteral("\u2022 Region %1: %2 % over the plan").arg(i + 1).arg(3 + 4 * i));
    const QRect shot(slide.right() - 300, slide.top() + 60, 270, 180);
    // Multiplied before it is divided, so a fractional scale is kept: 270x180 becomes 405x270 at
    // width 2880. At 16:9 that is about one photo pixel per output pixel, so drawing it does not
    // smooth the grain away.
    p.drawImage(shot, photo(shot.size() * size.width() / 1920));
    const int base = slide.bottom() - 40;
    for (int i = 0; i < 6; ++i)
        p.fillRect(QRect(slide.left() + 80 + 120 * i, base - 40 - 25 * i, 70, 40 + 25 * i),
                   QColor::fromHsv(200 + 10 * i, 150, 200));
    QPainterPath trend;
    trend.moveTo(slide.left() + 115, base - 60);
    // Each point sits over the middle of its bar (80 + 70 / 2 = 115). The heights above base run
    // 60, 70, 120, 130, 180, 190, the odd points being lowered by 20.
    for (int i = 1; i < 6; ++i)
        trend.lineTo(slide.left() + 115 + 120 * i, base - 60 - 30 * i + (i % 2) * 20);
    p.setPen(QPen(QColor(0xE6, 0x7E, 0x22), 3));
    p.drawPath(trend);

    // The whiteboard's pen: a ring round the chart, an arrow, a highlighted line.
    p.setPen(QPen(QColor(0xFF, 0x00, 0x00), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(slide.left() + 560, base - 230, 240, 250));
    QPainterPath arrow;
    arrow.moveTo(700, 700);
    arrow.cubicTo(800, 640, 900, 700, 1020, 640);
    // Starts a new subpath, so no stroke joins the shaft's end to the head's first point.
    arrow.moveTo(990, 630);
    arrow.lineTo(1020, 640);
    arrow.lineTo(1000, 665);
    p.drawPath(arrow);
    // Line index 11 has its baseline at y = 285; the band covers 272 to 288, translucent so that
    // the text shows through.
    p.fillRect(QRect(editor.left() + 100, editor.top() + 48 + 17 * 11 - 13, 480, 17),
               QColor(0xFF, 0xFF, 0x00, 90));
    // Ended explicitly so that no painter is active on the image when it is returned.
    p.end();
    return img;
}
