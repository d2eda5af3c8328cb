// Opening a PDF and pictures as pages: each page fitted whole into the screen's size and centred
// on white (worked out below from the pages' sizes in points); Poppler mapped only once a PDF is
// opened; the pages after the first kept compressed; files that cannot be opened told why.

#include "OpenedPages.h"
#include "TestPictures.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace testpic;

namespace {

// Three pages: A4 portrait (595x842 points) red on its left half; A4 landscape all blue; a
// 200x200 point page with a black square of 100 points in its middle.
QString knownPdf(const QString& folder) {
    QString path = QDir(folder).filePath(QStringLiteral("known.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(
        QPageSize(QSize(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 297, 842), Qt::red);
    writer.setPageSize(
        QPageSize(QSize(842, 595), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.newPage();
    painter.fillRect(QRect(0, 0, 842, 595), Qt::blue);
    writer.setPageSize(
        QPageSize(QSize(200, 200), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.newPage();
    painter.fillRect(QRect(50, 50, 100, 100), Qt::black);
    painter.end();
    return path;
}

bool popplerMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpoppler");
}

const QStringList modules{QStringLiteral(BUILD_DIR)};

} // namespace

class OpenedPagesTest : public QObject {
    Q_OBJECT
private slots:
    void withoutTheModulePdfFilesAreRefused();
    void pdfPagesAreFittedAndCentredOnWhite();
    void picturesArePagesOfTheirOwn();
    void filesThatCannotBeOpenedAreTold_data();
    void filesThatCannotBeOpenedAreTold();
};

// Before any PDF was opened, the program has no Poppler; without the module it says so.
void OpenedPagesTest::withoutTheModulePdfFilesAreRefused() {
    QVERIFY(!popplerMapped());
    QTemporaryDir dir;
    QString error;
    QVERIFY(!lesson::OpenedPages::open({knownPdf(dir.path())}, {400, 300}, &error,
                                       {QStringLiteral("/nonexistent")}));
    QVERIFY2(error.contains(QStringLiteral("PDF module is missing")), qPrintable(error));
    QVERIFY(!popplerMapped());
}

// At 400x300: A4 portrait scales by 300/842 to 212x300, from x 94; A4 landscape by 400/842 to
// 400x283, from y 8; the square page by 1.5 to 300x300 from x 50, its square from x 125 to
// 275 and y 75 to 225.
void OpenedPagesTest::pdfPagesAreFittedAndCentredOnWhite() {
    QTemporaryDir dir;
    QString error;
    const auto opened =
        lesson::OpenedPages::open({knownPdf(dir.path())}, {400, 300}, &error, modules);
    QVERIFY2(opened, qPrintable(error));
    QVERIFY(popplerMapped());
    QCOMPARE(opened->count(), 3);
    const QImage first = opened->base(0)->image();
    QCOMPARE(first.size(), QSize(400, 300));
    QCOMPARE(rgb(first, 90, 150), 0xFFFFFFu);  // the margin
    QCOMPARE(rgb(first, 100, 150), 0xFF0000u); // the left half
    QCOMPARE(rgb(first, 195, 10), 0xFF0000u);
    QCOMPARE(rgb(first, 205, 150), 0xFFFFFFu); // the right half
    QCOMPARE(rgb(first, 310, 150), 0xFFFFFFu);
    opened->finish();
    const lesson::BaseRef second = opened->base(1);
    QVERIFY(second->hasEncoded() && second->decoded().isNull()); // kept compressed
    const QImage landscape = second->image();
    QCOMPARE(rgb(landscape, 200, 5), 0xFFFFFFu);
    QCOMPARE(rgb(landscape, 200, 10), 0x0000FFu);
    QCOMPARE(rgb(landscape, 5, 150), 0x0000FFu);
    QCOMPARE(rgb(landscape, 200, 294), 0xFFFFFFu);
    const QImage square = opened->base(2)->image();
    QCOMPARE(rgb(square, 45, 150), 0xFFFFFFu);
    QCOMPARE(rgb(square, 60, 150), 0xFFFFFFu);
    QCOMPARE(rgb(square, 130, 80), 0x000000u);
    QCOMPARE(rgb(square, 270, 220), 0x000000u);
    QCOMPARE(rgb(square, 280, 150), 0xFFFFFFu);
    QCOMPARE(rgb(square, 150, 230), 0xFFFFFFu);
    QCOMPARE(opened->pages().size(), std::size_t{3});
}

void OpenedPagesTest::picturesArePagesOfTheirOwn() {
    QTemporaryDir dir;
    const QString exact = dir.filePath(QStringLiteral("exact.bmp"));
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    QVERIFY(gradient(160, 90).save(exact, "BMP"));
    QVERIFY(filled(80, 90, 0x00FF00).save(small, "JPEG", 100));
    QString error;
    const auto opened = lesson::OpenedPages::open({exact, small}, {160, 90}, &error);
    QVERIFY2(opened, qPrintable(error));
    QCOMPARE(opened->count(), 2);
    QVERIFY(samePixels(opened->base(0)->image(), gradient(160, 90))); // its very pixels
    // 80x90 in 160x90: as it is, from x 40.
    const QImage second = opened->base(1)->image();
    QCOMPARE(rgb(second, 38, 45), 0xFFFFFFu);
    QVERIFY(qAbs(qGreen(second.pixel(42, 45)) - 255) <= 2 && qRed(second.pixel(42, 45)) <= 2);
    QVERIFY(qGreen(second.pixel(117, 45)) >= 250);
    QCOMPARE(rgb(second, 121, 45), 0xFFFFFFu);
}

void OpenedPagesTest::filesThatCannotBeOpenedAreTold_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::addRow("a PDF cut short")
        << QByteArray("%PDF-1.4\n1 0 obj\n<<") << "not a PDF file that can be read";
    QTest::addRow("a PNG that is only its signature")
        << QByteArray("\x89PNG\r\n\x1a\n", 8) << "Cannot open";
    QTest::addRow("a GIF") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)
                           << "not a PNG, JPEG or BMP";
}

void OpenedPagesTest::filesThatCannotBeOpenedAreTold() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QString error;
    QVERIFY(!lesson::OpenedPages::open({path}, {160, 90}, &error, modules));
    QVERIFY2(error.contains(says) && error.contains(QStringLiteral("bad")), qPrintable(error));
}

QTEST_MAIN(OpenedPagesTest)
#include "tst_opened_pages.moc"
