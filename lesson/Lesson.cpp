/*
 * Turns the board's pages into plain lesson data, and a lesson page back into a picture. lessonOf
 * walks the board and has pageOf copy the pages it keeps; pageOf asks a BaseCache for the base, so
 * that pages on one picture share one LessonBase. A LessonBase is fixed once its factory returns,
 * except for its PNG, which encoded() fills in later under a mutex shared by all bases.
 * pagePicture goes the other way and replays the strokes over the base's pixels.
 */
#include "Lesson.h"

#include "Board.h"
#include "PngFile.h"
#include "Replay.h"

#include <QBuffer>
#include <QImageReader>
#include <mutex>

namespace lesson {

namespace {
std::mutex pngMutex; // the compressed form of every base, made once
} // namespace

std::shared_ptr<const LessonBase> LessonBase::plain(Pixel colour, QSize size) {
    std::shared_ptr<LessonBase> b(new LessonBase);
    b->plain_ = true;
    // The opaque bit is set here so that plain bases can be compared by colour: BaseCache::of sets
    // it on its side too before it looks for a match.
    b->colour_ = colour | opaqueBit;
    b->size_ = size;
    return b;
}

std::shared_ptr<const LessonBase> LessonBase::picture(const QImage& picture) {
    std::shared_ptr<LessonBase> b(new LessonBase);
    b->picture_ = picture.format() == QImage::Format_RGB32
                      ? picture
                      : picture.convertToFormat(QImage::Format_RGB32);
    b->size_ = picture.size();
    return b;
}

std::shared_ptr<const LessonBase> LessonBase::compressed(QByteArray png, QSize size) {
    std::shared_ptr<LessonBase> b(new LessonBase);
    b->size_ = size;
    b->png_ = std::make_shared<const QByteArray>(std::move(png));
    return b;
}

QImage LessonBase::image() const {
    if (plain_) {
        QImage plain(size_, QImage::Format_RGB32);
        plain.fill(colour_);
        return plain;
    }
    if (!picture_.isNull()) return picture_;
    // Nothing decoded is kept: each call on a base held only compressed decodes it again.
    return decodePng(encoded(), size_);
}

QByteArray LessonBase::encoded() const {
    if (plain_) return {};
    std::shared_ptr<const QByteArray> png;
    {
        const std::lock_guard lock(pngMutex);
        // Only the pointer is copied under the lock; the bytes do not change once set, so they can
        // be read after it is released.
        png = png_;
    }
    if (png) return *png;
    // Encoded outside the lock: two threads may both encode once, and either result is kept.
    auto made = std::make_shared<const QByteArray>(encodePng(picture_));
    const std::lock_guard lock(pngMutex);
    if (!png_) png_ = made;
    return *png_;
}

bool LessonBase::hasEncoded() const {
    const std::lock_guard lock(pngMutex);
    return png_ != nullptr;
}

QByteArray encodePng(const QImage& picture) {
    if (picture.isNull()) return {};
    return png::encode(picture, PixelFormat::trueColour(), png::compression);
}

QImage decodePng(const QByteArray& png, QSize size) {
    if (png.isEmpty() || size.isEmpty() || size.width() > largestPageSide ||
        size.height() > largestPageSide)
        return {};
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The picture is decoded only when it declares the size the lesson gave it, so a few bytes
    // can never ask for gigabytes; the limit holds it to that size's 32-bit pixels.
    if (reader.size() != size) return {};
    // For a 3840 by 2160 page, 33177600 bytes are 31 whole megabytes, and 2 more make a limit of
    // 33, which covers what the division cuts off. The largest page, 16384 on both sides, gives
    // 1026, so the cast to int cannot overflow.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    reader.setAllocationLimit(static_cast<int>(bytes / (1024LL * 1024) + 2));
    QImage image = reader.read();
    if (image.isNull() || image.size() != size) return {};
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

bool Lesson::hasUnsaved() const {
    for (const LessonPage& p : pages)
        if (p.unsaved) return true;
    return false;
}

// A null image means that the page has no base or that its PNG did not decode; callers have to
// test for it.
QImage pagePicture(const LessonPage& page, const PixelFormat& format) {
    if (!page.base) return {};
    const QImage base = page.base->image();
    if (base.isNull()) return {};
    return replayPage(base, format, page.strokes, page.state)->Image();
}

BaseRef BaseCache::of(const DocumentPage& page) {
    // A page opened from a lesson or a document keeps the base it came with.
    if (auto kept = std::dynamic_pointer_cast<const LessonBase>(page.source)) return kept;
    if (page.source) { // drawn out once for the lesson, and kept with it
        for (const auto& [source, b] : sources_)
            if (source == page.source.get()) return b;
        sources_.emplace_back(page.source.get(), LessonBase::picture(page.source->image()));
        return sources_.back().second;
    }
    // A blank page that carries a picture is reduced to a plain colour by its kind, without a look
    // at the pixels. A page with no picture gives its own colour and size instead.
    const bool blank = page.kind == PageKind::White || page.kind == PageKind::Black;
    if (blank || page.base.isNull()) {
        const Pixel colour = page.base.isNull()
                                 ? page.plainColour
                                 : (page.kind == PageKind::Black ? 0xFF000000u : 0xFFFFFFFFu);
        const QSize size = page.base.isNull() ? page.plainSize : page.base.size();
        for (const BaseRef& b : plains_)
            if (b->colour() == (colour | opaqueBit) && b->size() == size) return b;
        plains_.push_back(LessonBase::plain(colour, size));
        return plains_.back();
    }
    // Copies of a QImage have the same cache key until one is changed, so pages on one picture are
    // matched without comparing pixels.
    const qint64 key = page.base.cacheKey();
    for (const auto& [k, b] : pictures_)
        if (k == key) return b;
    // The base keeps its QImage, so the key stays this picture's while the cache holds it.
    pictures_.emplace_back(key, LessonBase::picture(page.base));
    return pictures_.back().second;
}

LessonPage pageOf(const Board& board, int index, BaseCache& bases) {
    const DocumentPage& record = board.pageRecord(index);
    LessonPage page;
    page.kind = record.kind;
    page.base = bases.of(record);
    page.strokes = record.strokes;
    const bool shown = index == board.pageIndex();
    page.state = shown && board.editCanvas() ? CanvasState::of(*board.editCanvas()) : record.state;
    page.unsaved = board.pageUnsaved(index);
    return page;
}

Lesson lessonOf(const Board& board, BaseCache& bases) {
    Lesson lesson;
    lesson.settings = board.settings();
    lesson.format = board.pictureFormat();
    // The settings and the format are filled in before this, so a lesson without pages still
    // carries them.
    if (board.isLive() || !board.editCanvas()) return lesson;
    const int count = board.pageCount();
    for (int i = 0; i < count; ++i) {
        if (!board.pageRecord(i).visited) continue;
        lesson.pages.push_back(pageOf(board, i, bases));
        // Pages not visited are left out, so places here can differ from the board's: with four
        // pages, the second not visited and the third shown, the lesson holds three and shownPage
        // is 1.
        if (i == board.pageIndex()) lesson.shownPage = static_cast<int>(lesson.pages.size()) - 1;
    }
    return lesson;
}

} // namespace lesson
