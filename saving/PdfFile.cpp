/*
 * Draws each picture onto its own page of a PDF built in memory, so that a caller gets either the
 * finished file or an empty array.
 */
#include "PdfFile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace pdf {

QByteArray encode(const std::vector<QImage>& pages, const std::function<bool()>& stopped) {
    if (pages.empty()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // a pixel a point: page sizes in whole points, as PDF keeps them
    writer.setCreator(QStringLiteral("Tavrel白板"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto sizeOf = [](const QImage& page) {
        return QPageSize(page.size(), QString(), QPageSize::ExactMatch);
    };
    // The first page opens with begin(), so its size must be set before that.
    writer.setPageSize(sizeOf(pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    painter.setRenderHint(QPainter::LosslessImageRendering); // Flate, never JPEG
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (stopped && stopped()) return {};
        if (i > 0) {
            // A new size counts from the next page on, so it is set before newPage().
            writer.setPageSize(sizeOf(pages[i]));
            writer.newPage();
        }
        const QImage page = pages[i].convertToFormat(QImage::Format_RGB32);
        if (page.isNull()) return {};
        painter.drawImage(QRect(QPoint(0, 0), page.size()), page);
    }
    // Ending the painting writes the PDF's closing tables into the buffer; without it bytes would
    // be cut short.
    painter.end();
    return bytes;
}

} // namespace pdf
