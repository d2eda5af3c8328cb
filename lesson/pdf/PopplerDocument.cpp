// The PDF module: Poppler's Qt 6 interface behind PdfModule.h.

#include "PdfModule.h"

#include <poppler-qt6.h>

#include <memory>

namespace {

// Owns the document for as long as the caller keeps the object. Poppler hands out each page as a
// new object, so every call holds its page in a unique_ptr; a page that cannot be had gives an
// empty size or a null image.
class PopplerDocument final : public lesson::PdfDocument {
public:
    explicit PopplerDocument(std::unique_ptr<Poppler::Document> document)
        : document_(std::move(document)) {
        document_->setRenderHint(Poppler::Document::Antialiasing);
        document_->setRenderHint(Poppler::Document::TextAntialiasing);
        document_->setPaperColor(Qt::white);
    }
    int pageCount() const override { return document_->numPages(); }
    QSizeF pageSize(int page) const override {
        const std::unique_ptr<Poppler::Page> p(document_->page(page));
        return p ? p->pageSizeF() : QSizeF();
    }
    // The same resolution both ways keeps the proportions. Page sizes are in points, 72 to the
    // inch, so a page 600 points wide at 144 dots per inch becomes 1200 pixels wide.
    QImage render(int page, double dotsPerInch) const override {
        const std::unique_ptr<Poppler::Page> p(document_->page(page));
        return p ? p->renderToImage(dotsPerInch, dotsPerInch) : QImage();
    }

private:
    std::unique_ptr<Poppler::Document> document_;
};

} // namespace

// The caller owns the object returned. On null, problem (if given) holds the reason; on success it
// is left untouched.
extern "C" Q_DECL_EXPORT lesson::PdfDocument* tavrelOpenPdf(int version, const QString& path,
                                                            lesson::PdfProblem* problem) {
    auto fail = [problem](lesson::PdfProblem why) {
        if (problem) *problem = why;
        return nullptr;
    };
    if (version != lesson::pdfModuleVersion) return fail(lesson::PdfProblem::OtherBuild);
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) return fail(lesson::PdfProblem::Unreadable);
    if (document->isLocked()) return fail(lesson::PdfProblem::Locked);
    if (document->numPages() < 1) return fail(lesson::PdfProblem::NoPages);
    return new PopplerDocument(std::move(document));
}
