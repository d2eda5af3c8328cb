#pragma once
// Known pictures for tests, and pixel comparisons that ignore the unused top byte.

#include <QImage>
#include <QString>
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

inline bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (rgb(a, x, y) != rgb(b, x, y)) return false;
    return true;
}

// The first few pixels where a and b differ, for failure messages.
inline QString differences(const QImage& a, const QImage& b, int most = 8) {
    if (a.size() != b.size()) return QStringLiteral("sizes differ");
    QString out;
    int n = 0;
    for (int y = 0; y < a.height() && n < most; ++y)
        for (int x = 0; x < a.width() && n < most; ++x)
            if (rgb(a, x, y) != rgb(b, x, y)) {
                out += QStringLiteral("(%1,%2) %3 vs %4; ")
                           .arg(x)
                           .arg(y)
                           .arg(rgb(a, x, y), 6, 16, QLatin1Char('0'))
                           .arg(rgb(b, x, y), 6, 16, QLatin1Char('0'));
                ++n;
            }
    return out;
}

} // namespace testpic
