/*
 * Turns chosen files into lesson pages of one size, each picture fitted and centred on white.
 * OpenedPages::open takes either a single PDF or a list of pictures. Pictures are all read before
 * it returns; of a PDF only the first page is rendered, and a background thread goes on with the
 * rest. base() hands out a page at any time, rendering it on the spot if the thread has not
 * reached it. The two share bases_ under mutex_, where an empty entry means not rendered yet and
 * the first result stored is the one that stays.
 */
#include "OpenedPages.h"

#include "PdfModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLibrary>
#include <QPainter>
#include <cmath>

#ifndef TAVREL_MODULE_DIR
// Taken relative to the program's folder by pdfModuleFolders() when the build names no other; an
// absolute path works too.
#define TAVREL_MODULE_DIR "../lib/tavrel-whiteboard"
#endif

namespace lesson {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The module's entry, loaded once for the run (a library once loaded stays: Poppler's fonts
// and caches are the module's).
OpenPdfFunction openPdfFunction(const QStringList& folders, QString* error) {
    // The lock covers the whole search, so two threads cannot both load the module. Only success
    // is remembered: after a failure the next call searches again, while after a success the
    // folders passed in no longer matter.
    static std::mutex mutex;
    static OpenPdfFunction found = nullptr;
    const std::lock_guard lock(mutex);
    if (found) return found;
    QStringList tried;
    for (const QString& folder : folders) {
        QLibrary library(QDir(folder).filePath(QLatin1String(pdfModuleName)));
        if (!library.load()) {
            tried << library.errorString();
            continue;
        }
        found = reinterpret_cast<OpenPdfFunction>(library.resolve(openPdfSymbol));
        if (found) return found;
        tried << library.errorString();
        // A library that loads but lacks the entry is let go, and the next folder gets its turn;
        // its error joins the others in the message.
        library.unload();
    }
    if (error)
        *error = QCoreApplication::translate(
                     "OpenedPages",
                     "PDF files cannot be opened: the program's PDF module is missing (%1)")
                     .arg(tried.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace

FileKind kindOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FileKind::Unknown;
    const QByteArray head = file.read(1024);
    // The length is given because the mark's sixteenth byte is a NUL, at which a plain literal
    // would end.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return FileKind::Lesson;
    // A PDF's mark may follow a few bytes of something else, as readers allow.
    if (head.contains("%PDF-")) return FileKind::Pdf;
    // These marks are only a first guess, two bytes in the case of BMP; whether a picture can
    // really be used is settled in readPicturePage.
    if (head.startsWith("\x89PNG\r\n\x1a\n") || head.startsWith("\xFF\xD8\xFF") ||
        head.startsWith("BM"))
        return FileKind::Picture;
    return FileKind::Unknown;
}

QImage fittedOnWhite(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    if (picture.size() == size) return picture.convertToFormat(QImage::Format_RGB32);
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The smaller ratio makes the whole picture fit, enlarging a small one. A 4000x3000 picture on
    // a 1920x1080 page has ratios 0.48 and 0.36, so it becomes 1440x1080 with 240 pixels of white
    // on either side.
    const double scale =
        std::min(double(size.width()) / picture.width(), double(size.height()) / picture.height());
    // A very flat picture could round to nothing: 10000x1 at a scale of 0.192 has a height of 0,
    // which is raised to 1.
    const QSize fitted(std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
                       std::max(1, static_cast<int>(std::lround(picture.height() * scale))));
    const QImage scaled = picture.size() == fitted ? picture
                                                   : picture.scaled(fitted, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);
    QPainter painter(&page);
    // A transparent picture stands on the white page.
    painter.drawImage(
        QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), scaled);
    return page;
}

// The program's own folder is searched first. From /usr/bin the default second folder comes out as
// /usr/lib/tavrel-whiteboard.
QStringList pdfModuleFolders() {
    const QString here = QCoreApplication::applicationDirPath();
    return {here, QDir::cleanPath(QDir(here).filePath(QStringLiteral(TAVREL_MODULE_DIR)))};
}

PdfPages::PdfPages(std::unique_ptr<PdfDocument> document) : document_(std::move(document)) {}
PdfPages::~PdfPages() = default;

std::unique_ptr<PdfPages> PdfPages::open(const QString& path, QString* error,
                                         const QStringList& moduleFolders) {
    const OpenPdfFunction openPdf = openPdfFunction(moduleFolders, error);
    if (!openPdf) return nullptr;
    // Starts as the general case, so that a module which returns no document and sets no reason
    // still yields a sensible message.
    PdfProblem problem = PdfProblem::Unreadable;
    std::unique_ptr<PdfDocument> document(openPdf(pdfModuleVersion, path, &problem));
    if (document) return std::unique_ptr<PdfPages>(new PdfPages(std::move(document)));
    if (error) {
        const QString why =
            problem == PdfProblem::Locked
                ? QCoreApplication::translate("OpenedPages", "it is protected by a password")
            : problem == PdfProblem::NoPages
                ? QCoreApplication::translate("OpenedPages", "it has no pages")
            : problem == PdfProblem::OtherBuild
                ? QCoreApplication::translate("OpenedPages",
                                              "the program's PDF module is of another version")
                : QCoreApplication::translate("OpenedPages",
                                              "it is not a PDF file that can be read");
        *error = QCoreApplication::translate("OpenedPages", "Cannot open \"%1\": %2")
                     .arg(shown(path), why);
    }
    return nullptr;
}

int PdfPages::count() const {
    const std::lock_guard lock(mutex_);
    return document_->pageCount();
}

// The page at the resolution that fits it into size: size / page size in points, times 72.
QImage PdfPages::render(int index, QSize size) const {
    // Held for the whole rendering, so a second caller of the same PdfPages waits until the page
    // is done. This is why base() opens a document of its own.
    const std::lock_guard lock(mutex_);
    const QSizeF points = document_->pageSize(index);
    if (points.isEmpty() || size.isEmpty()) return {};
    // Pixels per point. A page of 595x842 points in 1920x1080 gives the smaller ratio 1080/842,
    // about 1.283, so it is rendered at about 92 dpi, some 763 pixels wide.
    const double scale = std::min(size.width() / points.width(), size.height() / points.height());
    const QImage page = document_->render(index, 72 * scale);
    if (page.isNull()) return {};
    // Rendered at the page's own proportion, within a pixel of the fitted size: centred as it is.
    QImage onWhite(size, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(
        QPoint((size.width() - page.width()) / 2, (size.height() - page.height()) / 2), page);
    return onWhite;
}

QImage readPicturePage(const QString& path, QSize size, QString* error) {
    QImageReader reader(path);
    reader.setAutoTransform(true); // a photo as the camera held it
    // The format is empty for a file that cannot be read, so a missing file ends here as well.
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "bmp") {
        if (error)
            *error = QCoreApplication::translate(
                         "OpenedPages", "Cannot open \"%1\": it is not a PNG, JPEG or BMP picture")
                         .arg(shown(path));
        return {};
    }
    // Comes from the header, before any pixels are decoded; a picture whose size is not known is
    // refused too. The size is the one before a photo is turned, which makes no difference as both
    // sides have the same limit.
    const QSize declared = reader.size();
    if (declared.isEmpty() || declared.width() > 4 * largestPageSide ||
        declared.height() > 4 * largestPageSide) {
        if (error)
            *error = QCoreApplication::translate("OpenedPages",
                                                 "Cannot open \"%1\": the picture is too large")
                         .arg(shown(path));
        return {};
    }
    // In megabytes, at four bytes a pixel with a little to spare: 6000x4000 needs 96000000 bytes,
    // which gives 91 + 2 = 93. The product is made in 64 bits so that large sides cannot overflow
    // it.
    reader.setAllocationLimit(
        static_cast<int>(qint64(declared.width()) * declared.height() * 4 / (1024LL * 1024) + 2));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        if (error)
            *error = QCoreApplication::translate("OpenedPages", "Cannot open \"%1\": %2")
                         .arg(shown(path), reader.errorString());
        return {};
    }
    return fittedOnWhite(picture, size);
}

OpenedPages::OpenedPages(QSize size, int count) : size_(size), bases_(std::size_t(count)) {}

// The thread works on this object through a plain pointer, so it must end before the members go.
// It looks at stop_ between pages, so the wait lasts at most for the page in hand.
OpenedPages::~OpenedPages() {
    stop_ = true;
    if (background_.joinable()) background_.join();
}

std::unique_ptr<OpenedPages> OpenedPages::open(const QStringList& paths, QSize size, QString* error,
                                               const QStringList& moduleFolders) {
    // Returns null without touching error: the caller has to rule these cases out or have a
    // message of its own.
    if (paths.isEmpty() || size.isEmpty() || size.width() > largestPageSide ||
        size.height() > largestPageSide)
        return nullptr;
    std::unique_ptr<OpenedPages> opened;
    // Only a PDF chosen alone is opened as one. Among several files it goes to readPicturePage,
    // which refuses it, and with it the whole choice.
    if (paths.size() == 1 && kindOfFile(paths.front()) == FileKind::Pdf) {
        std::unique_ptr<PdfPages> pdf = PdfPages::open(paths.front(), error, moduleFolders);
        if (!pdf) return nullptr;
        opened.reset(new OpenedPages(size, pdf->count()));
        opened->pdfPath_ = paths.front();
        opened->moduleFolders_ = moduleFolders;
        const QImage first = pdf->render(0, size);
        if (first.isNull()) {
            if (error)
                *error = QCoreApplication::translate(
                             "OpenedPages", "Cannot open \"%1\": its first page cannot be rendered")
                             .arg(shown(paths.front()));
            return nullptr;
        }
        opened->bases_[0] = LessonBase::picture(first);
        opened->pdf_ = std::move(pdf);
    } else {
        opened.reset(new OpenedPages(size, static_cast<int>(paths.size())));
        opened->pictures_ = paths;
        // Every picture is read once now: one that cannot be read is told before anything
        // opens. The first is kept as it is; the others compressed.
        for (int i = 0; i < paths.size(); ++i) {
            const QImage page = readPicturePage(paths[i], size, error);
            if (page.isNull()) return nullptr;
            opened->bases_[std::size_t(i)] =
                i == 0 ? LessonBase::picture(page)
                       : LessonBase::compressed(encodePng(page), page.size());
        }
        return opened;
    }
    // Started last, when pdf_ and the first base are in place, because from here on the thread
    // reads them. A single page leaves nothing for it to do.
    if (opened->count() > 1)
        opened->background_ = std::thread([o = opened.get()] { o->renderRest(); });
    return opened;
}

// A page that cannot be rendered, or a document that could not be opened again, becomes a plain
// white page, so the pages after it keep their numbers.
BaseRef OpenedPages::renderNow(int index, const PdfPages* pdf) const {
    const QImage page = pdf ? pdf->render(index, size_) : QImage();
    return page.isNull() ? LessonBase::plain(0xFFFFFFFF, size_) : LessonBase::picture(page);
}

void OpenedPages::renderRest() {
    for (int i = 1; i < count() && !stop_; ++i) {
        {
            const std::lock_guard lock(mutex_);
            if (bases_[std::size_t(i)]) continue; // asked for and rendered already
        }
        // Rendered without the lock, so that base() can hand out finished pages meanwhile.
        const QImage page = pdf_->render(i, size_);
        BaseRef base = page.isNull() ? LessonBase::plain(0xFFFFFFFF, size_)
                                     : LessonBase::compressed(encodePng(page), size_);
        const std::lock_guard lock(mutex_);
        // Looked at again because base() may have filled the entry during the rendering; a base
        // already handed out must stay the page's base.
        if (!bases_[std::size_t(i)]) bases_[std::size_t(i)] = std::move(base);
    }
}

BaseRef OpenedPages::base(int index) {
    if (index < 0 || index >= count()) return {};
    {
        const std::lock_guard lock(mutex_);
        if (bases_[std::size_t(index)]) return bases_[std::size_t(index)];
    }
    // Opened at the first page that is not ready and kept for later ones; if that fails, the next
    // such page tries again. pdfNow_ is outside the lock, so calls to base() must not overlap.
    if (!pdfNow_) {
        QString ignored;
        pdfNow_ = PdfPages::open(pdfPath_, &ignored, moduleFolders_);
    }
    BaseRef base = renderNow(index, pdfNow_.get());
    const std::lock_guard lock(mutex_);
    if (!bases_[std::size_t(index)]) bases_[std::size_t(index)] = base;
    // Returns the stored entry, which is the background thread's if that came first.
    return bases_[std::size_t(index)];
}

// Lets the thread complete all its pages, unlike the destructor, which cuts it short. After the
// join it is no longer joinable, so a second call or the destructor does nothing more with it.
void OpenedPages::finish() {
    if (background_.joinable()) background_.join();
}

std::vector<LessonPage> OpenedPages::pages() {
    std::vector<LessonPage> pages;
    for (int i = 0; i < count(); ++i) {
        LessonPage p;
        p.kind = PageKind::Screen; // a picture of its own under the drawing
        // Renders here, one after the other, whatever is not ready; after finish() every base is
        // there already.
        p.base = base(i);
        pages.push_back(std::move(p));
    }
    return pages;
}

} // namespace lesson
