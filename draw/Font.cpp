#include "Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace {

bool isSongFace(const QString& name) {
    static const QStringList song = {QStringLiteral("新宋体"), QStringLiteral("宋体"),
                                     QStringLiteral("NSimSun"), QStringLiteral("SimSun")};
    return song.contains(name, Qt::CaseInsensitive);
}

// Asks for the families by name only: listing them all would make Qt read every installed
// font's description, which the toolbar does not need.
QString firstInstalled(const QStringList& candidates) {
    for (const QString& c : candidates)
        if (QFontDatabase::hasFamily(c)) return c;
    return {};
}

} // namespace

QString installedFamilyFor(const QString& faceName) {
    if (QFontDatabase::hasFamily(faceName)) return faceName;
    if (isSongFace(faceName)) {
        QString song =
            firstInstalled({QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL SungtiL GB"),
                            QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                            QStringLiteral("WenQuanYi Zen Hei")});
        if (!song.isEmpty()) return song;
    }
    if (faceName.compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) == 0) {
        QString sans = firstInstalled({QStringLiteral("DejaVu Sans")});
        if (!sans.isEmpty()) return sans;
    }
    return faceName;
}

QFont toQFont(const TFont& font, FontUse use) {
    QFont f(installedFamilyFor(font.Name));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    if (use == FontUse::Picture) {
        f.setStyleStrategy(QFont::NoAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
    } else {
        f.setHintingPreference(QFont::PreferNoHinting);
    }
    const qint64 height = font.Height; // wide enough to negate any height
    int pixels = static_cast<int>(std::min<qint64>(height < 0 ? -height : height, maxFontPixels));
    if (pixels == 0) pixels = 13;
    f.setPixelSize(pixels);
    if (font.Height > 0) {
        // A positive height is the whole cell: shrink the em until the cell fits.
        const QFontMetrics fm(f);
        if (fm.height() > 0) f.setPixelSize(std::max(1, pixels * pixels / fm.height()));
    }
    return f;
}
