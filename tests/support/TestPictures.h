#pragma once
// Known pictures for tests, and pixel comparisons that ignore the unused top byte.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace testpic {

// Every pixel the colour rrggbb.
inline QImage filled(int w, int h, std::uint32_t rrggbb) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF000000u | rrggbb);
    return img;
}

// Every pixel different from its neighbours in all three channels, so that a mix applied
// where it should not be shows.
inline QImage gradient(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         0xFF000000u | static_cast<std::uint32_t>((x * 7 + 16) & 0xFF) << 16 |
                             static_cast<std::uint32_t>((y * 5 + 32) & 0xFF) << 8 |
                             static_cast<std::uint32_t>((x + 3 * y + 64) & 0xFF));
    return img;
}

inline std::uint32_t rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Where two pictures of one size differ, the top byte aside: how many pixels, and the first
// few of them row by row.
struct PixelDifference {
    qint64 count = 0;
    QList<QPoint> first;
};

inline PixelDifference comparePixels(const QImage& a, const QImage& b, int most) {
    PixelDifference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (rgb(a, x, y) != rgb(b, x, y)) {
                if (d.first.size() < most) d.first.append(QPoint(x, y));
                ++d.count;
            }
    return d;
}

inline bool samePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() && comparePixels(a, b, 0).count == 0;
}

// For failure messages: how the picture got differs from the one wanted (the sizes, or how
// many pixels and the first few with both colours); empty when they are the same.
inline QString differences(const QImage& got, const QImage& want, int most = 10) {
    if (got.size() != want.size())
        return QStringLiteral("sizes differ: got %1x%2, want %3x%4")
            .arg(got.width())
            .arg(got.height())
            .arg(want.width())
            .arg(want.height());
    const PixelDifference d = comparePixels(got, want, most);
    if (d.count == 0) return {};
    QStringList first;
    for (const QPoint& p : d.first)
        first << QStringLiteral("(%1,%2) got %3 want %4")
                     .arg(p.x())
                     .arg(p.y())
                     .arg(rgb(got, p.x(), p.y()), 6, 16, QLatin1Char('0'))
                     .arg(rgb(want, p.x(), p.y()), 6, 16, QLatin1Char('0'));
    return QStringLiteral("differing pixels: %1; the first %2: %3")
        .arg(d.count)
        .arg(d.first.size())
        .arg(first.join(QStringLiteral("; ")));
}

} // namespace testpic
