// The lesson's PDF read back by an independent reader (poppler's pdftocairo; its other renderer,
// pdftoppm, scales even a 1:1 picture through fixed point and is a shade off): one page a picture,
// in order, each page's pixels exactly the picture's; and the numbered, safe save of it.

#include "NumberedPictures.h"
#include "PdfFile.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace testpic;

namespace {
// Pixels every neighbour of which differs in every channel, which any lossy coding would blur.
QImage speckled(int w, int h, quint32 start) {
    QImage img(w, h, QImage::Format_RGB32);
    quint32 s = start;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            img.setPixel(x, y, 0xFF000000u | (s >> 8));
        }
    return img;
}

// The file's pages as pdftocairo renders them at a pixel a point.
QList<QImage> readBack(const QString& pdfPath, const QString& dir) {
    QProcess p;
    p.start(QStringLiteral("pdftocairo"), {QStringLiteral("-r"), QStringLiteral("72"),
                                           QStringLiteral("-png"), pdfPath, dir + "/page"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QList<QImage> pages;
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages << QImage(dir + "/" + f).convertToFormat(QImage::Format_RGB32);
    return pages;
}
} // namespace

class PdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPageReadsBackAsItsPicture();
    void numberedOnItsOwnAndSafe();
};

void PdfTest::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        QSKIP("no pdftocairo (poppler-utils)");
}

void PdfTest::everyPageReadsBackAsItsPicture() {
    const std::vector<QImage> pages = {speckled(300, 200, 1), filled(120, 90, 0xFFFFFF),
                                       speckled(97, 161, 2), filled(64, 48, 0x000000)};
    const QByteArray bytes = pdf::encode(pages);
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(!bytes.contains("/DCTDecode")); // no JPEG anywhere
    QTemporaryDir dir;
    QFile file(dir.filePath("lesson.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QList<QImage> back = readBack(file.fileName(), dir.path());
    QCOMPARE(back.size(), qsizetype(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QImage& got = back[qsizetype(i)];
        QCOMPARE(got.size(), pages[i].size());
        const PixelDifference d = comparePixels(got, pages[i], 3);
        const QPoint at = d.first.value(0);
        QVERIFY2(d.count == 0, qPrintable(QString("page %1: %2 pixels differ, first at %3,%4: "
                                                  "%5 for %6")
                                              .arg(i + 1)
                                              .arg(d.count)
                                              .arg(at.x())
                                              .arg(at.y())
                                              .arg(rgb(got, at.x(), at.y()), 6, 16)
                                              .arg(rgb(pages[i], at.x(), at.y()), 6, 16)));
    }
    QVERIFY(pdf::encode({}).isEmpty());
}

// 0001.pdf beside 0001.bmp and 0002.png: the PDFs are numbered on their own; a name taken in the
// meantime moves the save on, and a failed write leaves nothing behind.
void PdfTest::numberedOnItsOwnAndSafe() {
    QTemporaryDir dir;
    for (const char* name : {"0001.bmp", "0002.png"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const std::vector<QImage> pages = {speckled(40, 30, 3), speckled(40, 30, 4)};
    SaveResult r = saveNextPdf(dir.path(), pages);
    QCOMPARE(r.status, SaveResult::Saved);
    QCOMPARE(QFileInfo(r.path).fileName(), QStringLiteral("0001.pdf"));
    SaveHooks takeIt;
    takeIt.beforeCreate = [taken = false](const QString& path) mutable {
        if (taken) return; // another program takes one name, once
        taken = true;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("someone else's");
    };
    r = saveNextPdf(dir.path(), pages, takeIt);
    QCOMPARE(QFileInfo(r.path).fileName(), QStringLiteral("0003.pdf"));
    QFile taken(dir.filePath("0002.pdf"));
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), QByteArray("someone else's"));
    SaveHooks failing;
    failing.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    r = saveNextPdf(dir.path(), pages, failing);
    QCOMPARE(r.status, SaveResult::Failed);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("0004.pdf")));
    QCOMPARE(saveNextPdf(dir.path(), {}).status, SaveResult::NoPicture);
}

QTEST_MAIN(PdfTest)
#include "tst_pdf.moc"
