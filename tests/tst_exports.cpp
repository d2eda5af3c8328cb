// The exports read back by other programs: the PDF by pdftocairo (every page's exact pixels, a
// PDF opened and drawn on among them), the SVG rendered by rsvg-convert and the Xournal++
// notebook by Xournal++ itself (xournalpp --create-pdf, then pdftoppm), each checked at points
// where each stroke, the base and an erased piece lie; and no file ever written over.

#include "BoardDriver.h"
#include "Exports.h"
#include "LessonSave.h"
#include "OpenedPages.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace testboard;
using namespace testpic;

namespace {

constexpr std::uint32_t grey = 0xC0C0C0;

// On a grey frozen screen of 240x160: a red pen 9 wide along y 30 with an eraser's 18-pixel
// squares across it (x 102 to 124, y 27 to 44), a green line along y 60, a blue arrow from
// (20, 90) to (120, 90) (its barbs end at (100, 80) and (100, 100)), a magenta filled rectangle
// over (150, 60)-(200, 100) (pmMask on the screen: magenta AND grey = C000C0), a numbered mark
// at (200, 135); on a white page a yellow highlighter 12 wide along y 50 and a black pen along
// y 100.
struct Drawn {
    BoardOverCapture w{filled(240, 160, grey)};
    lesson::BaseCache bases;
    lesson::Lesson lesson;
    Drawn() {
        w.use(Tool::Pen, 4, 0xFF0000);
        w.run({press(20, 30), move(200, 30), release(200, 30)});
        w.use(Tool::Eraser, 2);
        w.run({press(120, 45), move(125, 45), release(125, 45)});
        w.use(Tool::Line, 1, 0x00FF00);
        w.run({press(20, 60), move(120, 60), release(120, 60)});
        w.use(Tool::Arrow, 2, 0x0000FF);
        w.run({press(20, 90), move(120, 90), release(120, 90)});
        w.use(Tool::FilledRectangle, 1, 0xFF00FF);
        w.run({press(150, 60), move(200, 100), release(200, 100)});
        w.use(Tool::NumberedMark, 2, 0x00C0C0);
        w.run({press(200, 135), release(200, 135)});
        w.use(Tool::Text, 2, 0x0000C0);
        w.board.press({20, 115});
        w.board.release({20, 115});
        w.board.commitText(QStringLiteral("Hi"));
        w.board.nextPage();
        w.use(Tool::Highlighter, 2, 0xFFFF00);
        w.run({press(20, 50), move(200, 50), release(200, 50)});
        w.use(Tool::Pen, 2, 0x000000);
        w.run({press(20, 100), move(200, 100), release(200, 100)});
        lesson = lesson::lessonOf(w.board, bases);
    }
};

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << args << p.readAllStandardError();
        return false;
    }
    return true;
}

// A PDF's pages at a pixel a point, by the named poppler tool.
QList<QImage> pdfPages(const QString& tool, const QString& pdf, const QString& dir) {
    if (!run(tool, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf,
                    dir + QStringLiteral("/read")}))
        return {};
    QList<QImage> pages;
    for (const QString& f :
         QDir(dir).entryList({QStringLiteral("read*.png")}, QDir::Files, QDir::Name))
        pages << QImage(dir + QLatin1Char('/') + f).convertToFormat(QImage::Format_RGB32);
    return pages;
}

// Within tolerance of the colour in each channel.
bool near(const QImage& img, int x, int y, std::uint32_t rrggbb, int tolerance = 3) {
    const QRgb p = img.pixel(x, y);
    return qAbs(qRed(p) - int(rrggbb >> 16 & 0xFF)) <= tolerance &&
           qAbs(qGreen(p) - int(rrggbb >> 8 & 0xFF)) <= tolerance &&
           qAbs(qBlue(p) - int(rrggbb & 0xFF)) <= tolerance;
}

QString at(const QImage& img, int x, int y) {
    return QStringLiteral("(%1,%2) is %3")
        .arg(x)
        .arg(y)
        .arg(rgb(img, x, y), 6, 16, QLatin1Char('0'));
}

void need(const char* program) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
        QSKIP(qPrintable(QStringLiteral("no %1").arg(program)));
}

} // namespace

class ExportsTest : public QObject {
    Q_OBJECT
private slots:
    void pdfAndPngHoldTheExactPixels();
    void aPdfOpenedDrawnOnAndWrittenAgain();
    void svgDrawsEachStrokeAtItsPlace();
    void svgDrawsSmoothedInkAndShapes();
    void xournalReadsTheNotebook();
    void noFileIsWrittenOver();
};

void ExportsTest::pdfAndPngHoldTheExactPixels() {
    need("pdftocairo");
    Drawn d;
    const std::vector<QImage> pictures = d.w.board.pagePictures();
    QTemporaryDir dir;
    const lesson::Exported pdf = lesson::exportPdf(d.lesson, dir.filePath("lesson.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.message));
    const QList<QImage> read = pdfPages(QStringLiteral("pdftocairo"), pdf.files[0], dir.path());
    QCOMPARE(read.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(samePixels(read[i], pictures[std::size_t(i)]),
                 qPrintable(differences(read[i], pictures[std::size_t(i)])));
    const lesson::Exported png = lesson::exportPng(d.lesson, dir.filePath("lesson.png"));
    QVERIFY2(png.ok, qPrintable(png.message));
    QCOMPARE(png.files, (QStringList{dir.filePath("lesson-1.png"), dir.filePath("lesson-2.png")}));
    for (int i = 0; i < 2; ++i)
        QVERIFY(samePixels(QImage(png.files[i]), pictures[std::size_t(i)]));
}

// A PDF of known pages opened at 240x160 (its first page, A4 portrait red on its left half,
// fitted from x 63 to 176), a stroke drawn over it, written as a PDF again.
void ExportsTest::aPdfOpenedDrawnOnAndWrittenAgain() {
    need("pdftocairo");
    QTemporaryDir dir;
    const QString known = dir.filePath("known.pdf");
    {
        QPdfWriter writer(known);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(
            QPageSize(QSize(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 297, 842), Qt::red);
    }
    QString error;
    const auto opened =
        lesson::OpenedPages::open({known}, {240, 160}, &error, {QStringLiteral(BUILD_DIR)});
    QVERIFY2(opened, qPrintable(error));
    BoardOverCapture w(opened->base(0)->image());
    w.use(Tool::Pen, 3, 0x0000FF);
    w.run({press(10, 80), move(230, 80), release(230, 80)});
    lesson::BaseCache bases;
    const lesson::Lesson lesson = lesson::lessonOf(w.board, bases);
    const lesson::Exported pdf = lesson::exportPdf(lesson, dir.filePath("again.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.message));
    const QList<QImage> read = pdfPages(QStringLiteral("pdftocairo"), pdf.files[0], dir.path());
    QCOMPARE(read.size(), 1);
    QVERIFY(samePixels(read[0], w.board.picture()->Image()));
    QCOMPARE(rgb(read[0], 100, 40), 0xFF0000u); // the slide's red half
    QCOMPARE(rgb(read[0], 150, 40), 0xFFFFFFu); // its white half
    QCOMPARE(rgb(read[0], 30, 40), 0xFFFFFFu);  // the margin
    QCOMPARE(rgb(read[0], 30, 80), 0x0000FFu);  // the stroke over it all
}

void ExportsTest::svgDrawsEachStrokeAtItsPlace() {
    need("rsvg-convert");
    Drawn d;
    QTemporaryDir dir;
    const lesson::Exported svg = lesson::exportSvg(d.lesson, dir.filePath("lesson"));
    QVERIFY2(svg.ok, qPrintable(svg.message));
    QCOMPARE(svg.files.size(), 2);
    QList<QImage> pages;
    for (const QString& f : svg.files) {
        QVERIFY(run(QStringLiteral("rsvg-convert"), {f, QStringLiteral("-o"), f + ".png"}));
        pages << QImage(f + ".png").convertToFormat(QImage::Format_RGB32);
    }
    const QImage& screen = pages[0];
    QCOMPARE(screen.size(), QSize(240, 160));
    QVERIFY2(near(screen, 5, 5, grey, 0), qPrintable(at(screen, 5, 5)));            // the base
    QVERIFY2(near(screen, 60, 30, 0xFF0000), qPrintable(at(screen, 60, 30)));       // the pen
    QVERIFY2(near(screen, 60, 34, 0xFF0000), qPrintable(at(screen, 60, 34)));       // its width
    QVERIFY2(near(screen, 112, 30, grey, 0), qPrintable(at(screen, 112, 30)));      // erased
    QVERIFY2(near(screen, 140, 30, 0xFF0000), qPrintable(at(screen, 140, 30)));     // after it
    QVERIFY2(near(screen, 70, 60, 0x00FF00, 40), qPrintable(at(screen, 70, 60)));   // the line
    QVERIFY2(near(screen, 60, 90, 0x0000FF), qPrintable(at(screen, 60, 90)));       // the shaft
    QVERIFY2(near(screen, 110, 95, 0x0000FF, 60), qPrintable(at(screen, 110, 95))); // a barb
    QVERIFY2(near(screen, 110, 85, 0x0000FF, 60), qPrintable(at(screen, 110, 85)));
    QVERIFY2(near(screen, 175, 80, 0xC000C0), qPrintable(at(screen, 175, 80)));   // multiplied
    QVERIFY2(near(screen, 188, 135, 0x00C0C0), qPrintable(at(screen, 188, 135))); // the mark
    bool text = false;
    for (int y = 115; y < 135; ++y)
        for (int x = 20; x < 45; ++x)
            text = text || near(screen, x, y, 0x0000C0, 40);
    QVERIFY(text);
    const QImage& white = pages[1];
    QVERIFY2(near(white, 100, 50, 0xFFFF00), qPrintable(at(white, 100, 50))); // the highlighter
    QVERIFY2(near(white, 100, 55, 0xFFFF00), qPrintable(at(white, 100, 55)));
    QVERIFY2(near(white, 100, 100, 0x000000), qPrintable(at(white, 100, 100)));
    QVERIFY2(near(white, 100, 75, 0xFFFFFF, 0), qPrintable(at(white, 100, 75)));
}

// Xournal++ renders the notebook: both pages there, the base under them, the pen and the
// highlighter at their places, the erased piece gone.
// A smoothed pen stroke and a recognised shape: the SVG draws the one as its outline and the
// other as its lines, where the board drew them.
void ExportsTest::svgDrawsSmoothedInkAndShapes() {
    need("rsvg-convert");
    BoardOverCapture w(filled(240, 160, 0xFFFFFF));
    w.use(Tool::Pen, 3, 0x0000FF);
    w.board.setInk({true, true});
    w.board.press({20, 40});
    for (int x = 30; x <= 200; x += 10)
        w.board.move({x, 40});
    w.board.release({200, 40});
    // A rectangle drawn roughly and held: its outline, x 30 to 190, y 80 to 140.
    const QPoint corners[] = {{30, 80}, {190, 81}, {189, 140}, {31, 139}, {30, 81}};
    w.board.press(corners[0]);
    for (int i = 1; i < 5; ++i)
        for (int k = 1; k <= 8; ++k)
            w.board.move(corners[i - 1] + (corners[i] - corners[i - 1]) * k / 8);
    QVERIFY(w.board.recogniseHeldStroke(Board::clockMs() + 600));
    w.board.release(corners[4]);
    lesson::BaseCache bases;
    const lesson::Lesson l = lesson::lessonOf(w.board, bases);
    QTemporaryDir dir;
    const lesson::Exported svg = lesson::exportSvg(l, dir.filePath("ink"));
    QVERIFY2(svg.ok, qPrintable(svg.message));
    QFile f(svg.files[0]);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("<path")); // the smoothed stroke's outline
    QVERIFY(run(QStringLiteral("rsvg-convert"),
                {svg.files[0], QStringLiteral("-o"), svg.files[0] + ".png"}));
    const QImage page = QImage(svg.files[0] + ".png").convertToFormat(QImage::Format_RGB32);
    QVERIFY2(near(page, 100, 40, 0x0000FF), qPrintable(at(page, 100, 40)));
    QVERIFY2(near(page, 100, 60, 0xFFFFFF, 0), qPrintable(at(page, 100, 60)));
    QVERIFY2(near(page, 110, 80, 0x0000FF, 40), qPrintable(at(page, 110, 80)));  // the top side
    QVERIFY2(near(page, 30, 110, 0x0000FF, 40), qPrintable(at(page, 30, 110)));  // the left
    QVERIFY2(near(page, 110, 110, 0xFFFFFF, 0), qPrintable(at(page, 110, 110))); // inside
}

void ExportsTest::xournalReadsTheNotebook() {
    need("xournalpp");
    need("pdftoppm");
    Drawn d;
    QTemporaryDir dir;
    const QString notebook = dir.filePath("lesson.xopp");
    const lesson::Exported xopp = lesson::exportXopp(d.lesson, notebook);
    QVERIFY2(xopp.ok, qPrintable(xopp.message));
    QCOMPARE(xopp.files, (QStringList{notebook + ".bg_1.png", notebook}));
    const QString pdf = dir.filePath("xournal.pdf");
    QVERIFY(run(QStringLiteral("xournalpp"), {QStringLiteral("--create-pdf=") + pdf, notebook}));
    const QList<QImage> pages = pdfPages(QStringLiteral("pdftoppm"), pdf, dir.path());
    QCOMPARE(pages.size(), 2);
    const QImage& screen = pages[0];
    QCOMPARE(screen.size(), QSize(240, 160));
    QVERIFY2(near(screen, 5, 5, grey, 2), qPrintable(at(screen, 5, 5)));
    QVERIFY2(near(screen, 60, 30, 0xFF0000, 8), qPrintable(at(screen, 60, 30)));
    QVERIFY2(near(screen, 112, 30, grey, 8), qPrintable(at(screen, 112, 30)));
    QVERIFY2(near(screen, 140, 30, 0xFF0000, 8), qPrintable(at(screen, 140, 30)));
    QVERIFY2(near(screen, 60, 90, 0x0000FF, 60), qPrintable(at(screen, 60, 90)));
    QVERIFY2(near(screen, 175, 80, 0xFF00FF, 8), qPrintable(at(screen, 175, 80)));
    const QImage& white = pages[1];
    QVERIFY2(near(white, 100, 75, 0xFFFFFF, 2), qPrintable(at(white, 100, 75)));
    // Xournal++'s highlighter is its colour at half strength over the page.
    const QRgb h = white.pixel(100, 50);
    QVERIFY2(qRed(h) > 220 && qGreen(h) > 220 && qBlue(h) < 180, qPrintable(at(white, 100, 50)));
    QVERIFY2(near(white, 100, 100, 0x000000, 40), qPrintable(at(white, 100, 100)));
}

void ExportsTest::noFileIsWrittenOver() {
    Drawn d;
    QTemporaryDir dir;
    QFile taken(dir.filePath("lesson-2.svg"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();
    const lesson::Exported svg = lesson::exportSvg(d.lesson, dir.filePath("lesson.svg"));
    QVERIFY(!svg.ok);
    QVERIFY2(svg.message.contains(QStringLiteral("lesson-2.svg")), qPrintable(svg.message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson-2.svg"});
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), QByteArray("mine"));
    // From a lesson file, as --export reads it.
    const QString file = dir.filePath("lesson.tavrel");
    QVERIFY(lesson::saveLessonAs(file, d.lesson, false).ok);
    const lesson::Exported fromFile =
        lesson::exportLessonFile(QStringLiteral("png"), file, dir.filePath("out"));
    QVERIFY2(fromFile.ok, qPrintable(fromFile.message));
    QCOMPARE(fromFile.files.size(), 2);
    QVERIFY(!lesson::exportLessonFile(QStringLiteral("gif"), file, dir.filePath("x")).ok);
}

QTEST_MAIN(ExportsTest)
#include "tst_exports.moc"
