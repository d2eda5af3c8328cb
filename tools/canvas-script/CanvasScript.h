#pragma once
// A small script language that drives a canvas, one command a line: used by the
// canvas-script tool and the pixel tests.
//
//   fill RRGGBB               fill colour (default FFFFFF); also fills the bitmap if any
//   size W H                  new W x H bitmap in the fill colour; canvas state is kept
//   vgrad RRGGBB RRGGBB       row y gets c0 + (c1 - c0) * y / (H - 1) per channel
//   checker N RRGGBB RRGGBB   (x/N + y/N) even: first colour, else second
//   pen RRGGBB W              solid pen of that colour and width
//   rop copy|mask|notxor      pen mode
//   brush solid RRGGBB | brush clear
//   moveto X Y, lineto X Y, rect X1 Y1 X2 Y2, ellipse X1 Y1 X2 Y2
//   snapshot                  copies the bitmap into a second bitmap
//   copyrect DL DT DR DB [SL ST SR SB]   from the snapshot; source = dest when omitted
//   dump PATH                 writes the bitmap as binary PPM (P6)
// '#' starts a comment; integers may be negative.

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class CanvasScript {
public:
    // Receives each dump: the path as written in the script and the picture.
    using DumpSink =
        std::function<bool(const QString& path, const QImage& picture, QString& error)>;

    // Runs one script from a fresh canvas state. A script with a malformed line runs not at
    // all; every problem is appended to errors as "file:line: message".
    static bool run(const QString& fileName, const QString& text, const DumpSink& dump,
                    QStringList& errors);

    // Writes a picture as binary PPM (P6, 8-bit RGB, rows top to bottom).
    static bool writePpm(const QString& path, const QImage& picture, QString& error);
    // Reads a binary PPM written by writePpm (or any P6 with maxval 255).
    static QImage readPpm(const QString& path);
};
