#pragma once
// Opening what a lesson can begin from: a PDF (each page rendered by Poppler, through the PDF
// module loaded when first needed, PdfModule.h) or pictures (PNG, JPEG, BMP; one page each), as
// pages of the screen's size in device pixels: each fitted whole and centred on white. A picture
// of exactly that size keeps its very pixels.
//
// The first page is rendered before open returns; the others on a thread of their own, each
// kept compressed (PNG) as soon as it is rendered, so that thirty 4K pages cost what their files
// cost, not 33 MB each. A page asked for before its turn is rendered at once on the caller's
// thread (a second Poppler document: one is never drawn by two threads).

#include "Lesson.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lesson {

enum class FileKind { Lesson, Pdf, Picture, Unknown };
// What a file is, by its first bytes: SQLite's header (a lesson, or a file that says it is one
// in its header, LessonFile.h), "%PDF-", or a PNG, JPEG or BMP signature.
FileKind kindOfFile(const QString& path);

// The picture scaled to fit size whole (up or down, smoothly; as it is when it is that size)
// and centred on white, Format_RGB32.
QImage fittedOnWhite(const QImage& picture, QSize size);

// Where the PDF module is looked for: beside the executable, then in the installed library
// folder (../lib/…/tavrel-whiteboard from the executable's folder).
QStringList pdfModuleFolders();

class PdfDocument;

// A PDF file's pages.
class PdfPages {
public:
    // Nothing, with error set, when the module cannot be loaded or the file is not a PDF it can
    // read.
    static std::unique_ptr<PdfPages> open(const QString& path, QString* error,
                                          const QStringList& moduleFolders = pdfModuleFolders());
    ~PdfPages();
    int count() const;
    // Page index fitted into size and centred on white; null when it cannot be rendered.
    QImage render(int index, QSize size) const;

private:
    explicit PdfPages(std::unique_ptr<PdfDocument> document);
    std::unique_ptr<PdfDocument> document_;
    mutable std::mutex mutex_;
};

// A picture file as a page of size: a null image, with error set, when it cannot be read.
QImage readPicturePage(const QString& path, QSize size, QString* error);

class OpenedPages {
public:
    // A PDF, or pictures (one page each, in order): the first page rendered now. Nothing, with
    // error set, when a file cannot be read as what it is.
    static std::unique_ptr<OpenedPages> open(const QStringList& paths, QSize size, QString* error,
                                             const QStringList& moduleFolders = pdfModuleFolders());
    ~OpenedPages();
    OpenedPages(const OpenedPages&) = delete;
    OpenedPages& operator=(const OpenedPages&) = delete;

    int count() const { return static_cast<int>(bases_.size()); }
    QSize size() const { return size_; }
    // The page's base: kept compressed once rendered in the background, or rendered now. A
    // page that cannot be rendered is white.
    BaseRef base(int index);
    // Every page rendered: waits for the background's thread.
    void finish();
    // The pages as a lesson's, every page's base as base() gives it (waits for none).
    std::vector<LessonPage> pages();

private:
    OpenedPages(QSize size, int count);
    void renderRest();
    BaseRef renderNow(int index, const PdfPages* pdf) const;

    QSize size_;
    QStringList pictures_;
    std::unique_ptr<PdfPages> pdf_;    // the background's
    std::unique_ptr<PdfPages> pdfNow_; // the caller's (made when first needed)
    QString pdfPath_;
    QStringList moduleFolders_;
    std::mutex mutex_;
    std::vector<BaseRef> bases_; // under mutex_: rendered, or null
    std::atomic<bool> stop_{false};
    std::thread background_;
};

} // namespace lesson
