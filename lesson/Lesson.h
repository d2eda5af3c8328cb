#pragma once
// A lesson as plain data: every page in order with its base and its strokes, the undo steps,
// the canvas state each page was left in, the tool settings in force and the pixel format the
// pages are saved in. What the lesson file holds (LessonFile.h), what the session's journal is
// told (Journal.h) and what the exports read (Exports.h); the Board takes its pages from it.
//
// A page's base is shared, unchanging data: pages that share a base share one LessonBase, and
// it is written once. A base is either one plain colour (a blank page, live mode's key: no
// picture at all) or a picture, held decoded, compressed (PNG, as the file keeps it), or both.

#include "Document.h"
#include "DrawingSettings.h"
#include "PixelFormat.h"
#include "Stroke.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>
#include <vector>

class Board;

namespace lesson {

class LessonBase final : public BaseSource {
public:
    // One colour over the whole size.
    static std::shared_ptr<const LessonBase> plain(Pixel colour, QSize size);
    // A picture; compressed when first asked for (encoded()).
    static std::shared_ptr<const LessonBase> picture(const QImage& picture);
    // A picture known only compressed (PNG) of that size: decoded when asked for.
    static std::shared_ptr<const LessonBase> compressed(QByteArray png, QSize size);

    bool isPlain() const { return plain_; }
    Pixel colour() const { return colour_; }
    QSize size() const override { return size_; }
    // The pixels: the picture, decoded from its compressed form (a null image when that fails),
    // or the plain colour's picture made now. Format_RGB32.
    QImage image() const override;
    // The picture kept decoded (null for a plain base or one held compressed only).
    const QImage& decoded() const { return picture_; }
    // The PNG (empty for a plain base); made from the picture on first use and kept. Safe to
    // call from any thread.
    QByteArray encoded() const;
    bool hasEncoded() const;

private:
    LessonBase() = default;
    bool plain_ = false;
    Pixel colour_ = 0;
    QSize size_;
    QImage picture_;
    mutable std::shared_ptr<const QByteArray> png_; // under pngMutex
};
using BaseRef = std::shared_ptr<const LessonBase>;

// PNG as the lesson keeps bases: lossless, the fastest compression (png::compression).
QByteArray encodePng(const QImage& picture);
// The PNG's pixels, Format_RGB32, when it holds a picture of exactly that size; null otherwise
// (damaged, another size, a declared size far larger than its data allows).
QImage decodePng(const QByteArray& png, QSize size);

struct LessonPage {
    PageKind kind = PageKind::Screen;
    BaseRef base;
    std::vector<StrokeRef> strokes; // the page's list, in order (no undo history is kept)
    CanvasState state;              // the canvas as the page was left
    bool unsaved = false;           // drawn on since it was last saved

    QSize size() const { return base ? base->size() : QSize(); }
};

struct Lesson {
    std::vector<LessonPage> pages;
    DrawingSettings settings;
    PixelFormat format = PixelFormat::trueColour();
    int shownPage = 0;

    bool hasUnsaved() const;
};

// The largest page the program keeps, on either side: beyond any screen.
inline constexpr int largestPageSide = 16384;

// The page's picture: its base with its strokes drawn over it (the replay).
QImage pagePicture(const LessonPage& page, const PixelFormat& format);

// Bases for the pages of a document, one per picture they share: a page's QImage shares its
// pixels with the others of the same base (the frozen screen, a blank page's plain picture),
// and so gets the same LessonBase. White and black pages are plain colours.
class BaseCache {
public:
    BaseRef of(const DocumentPage& page);

private:
    std::vector<std::pair<qint64, BaseRef>> pictures_; // by the QImage's cache key
    std::vector<BaseRef> plains_;
    std::vector<std::pair<const BaseSource*, BaseRef>> sources_;
};

// The board's document as a lesson: every page (the page shown with the canvas state it is
// in now), the settings and the pixel format. Live mode has no lesson: an empty one.
Lesson lessonOf(const Board& board, BaseCache& bases);
// One page of the board's document, as above.
LessonPage pageOf(const Board& board, int index, BaseCache& bases);

} // namespace lesson
