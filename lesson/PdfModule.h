#pragma once
// What the program asks of its PDF module (libtavrel-pdf.so, lesson/pdf/): the one library that
// links Poppler, loaded with QLibrary the first time a PDF is opened, so that the program at rest
// (and a session that never opens a PDF) maps no Poppler at all. The module and the program are
// built together; the version keeps a stray module of another build from being used.

#include <QImage>
#include <QSizeF>
#include <QString>

namespace lesson {

class PdfDocument {
public:
    virtual ~PdfDocument() = default;
    virtual int pageCount() const = 0;
    // In points (1/72 inch); empty for a page that is not there.
    virtual QSizeF pageSize(int page) const = 0;
    // The page at the resolution, on white (Format_RGB32 or ARGB32); null when it fails. One
    // document is drawn by one thread at a time.
    virtual QImage render(int page, double dotsPerInch) const = 0;
};

inline constexpr int pdfModuleVersion = 1;
// Why a file did not open: the program says it in the user's language.
enum class PdfProblem { None, OtherBuild, Unreadable, Locked, NoPages };
// extern "C" PdfDocument* tavrelOpenPdf(int version, const QString& path, PdfProblem* problem)
using OpenPdfFunction = PdfDocument* (*)(int version, const QString& path, PdfProblem* problem);
inline constexpr char openPdfSymbol[] = "tavrelOpenPdf";
inline constexpr char pdfModuleName[] = "tavrel-pdf";

} // namespace lesson
