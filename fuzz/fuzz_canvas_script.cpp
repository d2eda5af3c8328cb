// libFuzzer target: any text as a canvas script. Crashes, sanitizer reports, time-outs and
// memory beyond the limit are findings (scripts/fuzz runs it).
//
// Bitmaps are kept to 64K pixels so that the time goes into the figures, not into filling
// large bitmaps; figures take the full 32-bit range.

#include "CanvasScript.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

bool bitmapsSmall(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 3 || words[0] != QLatin1String("size")) continue;
        const qint64 w = words[1].toLongLong(), h = words[2].toLongLong();
        if (w > 65536 || h > 65536 || (w > 0 && h > 0 && w * h > 65536)) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1; // not added to the corpus
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bitmapsSmall(text)) return -1;
    QStringList errors;
    std::uint32_t seen = 0;
    CanvasScript::run(
        QStringLiteral("fuzz"), text,
        [&](const QString&, const QImage& picture, QString&) {
            // Every pixel is read, so that a write out of place shows.
            for (int y = 0; y < picture.height(); ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    seen ^= row[x];
            }
            return true;
        },
        errors);
    static volatile std::uint32_t keep;
    keep = seen;
    return 0;
}
