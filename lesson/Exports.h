#pragma once
// A lesson handed out, without a window or a display (tavrel-whiteboard --export FORMAT IN OUT):
//   pdf   every page's exact pixels, as Ctrl+Shift+S writes them (saving/PdfFile.h);
//   png   the exact pixels, one file per page, as "存" saves them;
//   svg   one file per page: the base as an embedded picture, the drawn strokes over it as
//         vector paths with their widths and colours, sharp at any zoom;
//   xopp  a Xournal++ notebook: each page's base as its background picture (beside it, as
//         Xournal++ keeps attached pictures: OUT.bg_N.png), pen and highlighter strokes as its
//         strokes, shapes, arrows and marks as strokes of their outlines, text as its text.
// For formats of one file per page, OUT is a name and the pages are NAME-1.EXT, NAME-2.EXT …
// (an ending .EXT given in OUT is taken off first). No file is ever written over: when a name is
// taken, nothing is written. Each file is written whole or not at all (WholeFile.h).
//
// What the vector formats make of the program's pixel rules:
//   - a tool whose pen mode mixes with the picture (the highlighter, rectangles and ellipses on
//     the frozen screen) is drawn in its colour, mixed as the mode mixes where the reader can:
//     multiply for pmMask (white takes the colour, black stays black), lighten for pmMerge;
//   - what an eraser or a palm took from a stroke is cut out of that stroke: in SVG exactly, by
//     a mask of the eraser's squares; in Xournal++, which has no masks, a pen or highlighter
//     stroke is broken where its points lie under the squares, and shapes are kept whole;
//   - a clearing leaves out every stroke before it.

#include "Lesson.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lesson {

struct Exported {
    bool ok = false;
    QStringList files; // written, in page order
    QString message;   // for a failure
};

Exported exportPdf(const Lesson& lesson, const QString& out);
Exported exportPng(const Lesson& lesson, const QString& out);
Exported exportSvg(const Lesson& lesson, const QString& out);
Exported exportXopp(const Lesson& lesson, const QString& out);

// The lesson file in read and written as format ("pdf", "png", "svg", "xopp").
Exported exportLessonFile(const QString& format, const QString& in, const QString& out);
// The formats --export takes.
QStringList exportFormats();

// One page as an SVG document; the Xournal++ notebook's XML (not compressed) with the names
// of its pages' background pictures (bg_1.png …, for background(k) to write).
QByteArray pageSvg(const LessonPage& page, const PixelFormat& format);
QByteArray xoppXml(const Lesson& lesson, std::vector<BaseRef>* backgrounds);

} // namespace lesson
