#pragma once
// The font model the program passes around: what the label "字" holds, what the font
// dialog edits and what the canvas draws text with.

#include "Color.h"

#include <QFont>
#include <QString>

// Character sets, with the values the classic font API gives them.
enum TFontCharset : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
};

struct TFont {
    QString Name = QStringLiteral("Tahoma");
    // Negative: the character height in pixels (without internal leading); positive: the
    // cell height; 0: a default size.
    int Height = -11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;

    bool operator==(const TFont&) const = default;
};

// The faces the program was designed with are Windows fonts; on this desktop they map to
// installed fonts of the same style (a Song face for "新宋体" and "宋体").
QString installedFamilyFor(const QString& faceName);

// The largest font Qt can draw: FreeType takes sizes in 16 bits. Larger ones are drawn at it.
constexpr int maxFontPixels = 65535;

// Where a font draws. On the picture: no antialiasing (crisp pixels in the font colour, as
// classic text output has them), with the font's own hinting, which keeps thin strokes whole
// at that. On the program's controls: antialiased and unhinted, as the desktop draws text; the
// Song face's hinting programs are large (using them touches 3 MB of the font file for a
// single glyph), which the toolbar at rest does without.
enum class FontUse { Picture, Controls };

// A QFont that draws like the given font, at pixel sizes.
QFont toQFont(const TFont& font, FontUse use = FontUse::Picture);
