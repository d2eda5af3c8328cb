// The drawing kept on disk against a crash: the files and what is read back from them, damaged
// and half-written states, the writer's thread, the keeper that follows the board, and the
// start that saves what a crash left as numbered pictures.

#include "BoardDriver.h"
#include "DrawingKeeper.h"
#include "KeptPages.h"
#include "PageKeeper.h"
#include "Recovery.h"
#include "SessionDelays.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace testboard;
using namespace testpic;

namespace {

// A screenshot-like picture that compresses badly: what a page's background costs on disk.
QImage noisy(int w, int h, quint32 seed = 7) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

// under with a stroke: a few pixels changed in a box.
QImage drawnOver(const QImage& under, QRect box, QRgb colour = 0xFFFF0000) {
    QImage drawn = under.copy();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            drawn.setPixel(x, y, colour);
    return drawn;
}

bool sameColours(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

// Writes a page the way the keeper does.
void keepPage(const QString& folder, int index, const QImage& under, const QImage& drawing,
              const PixelFormat& format = PixelFormat::trueColour()) {
    QVERIFY(kept::writeUnder(folder, index, under).problem.isEmpty());
    QVERIFY(kept::writeDrawing(folder, index, kept::difference(under, drawing, format))
                .problem.isEmpty());
}

QString pagePath(const QString& folder, int index, bool under = false) {
    return QDir(folder).filePath(QStringLiteral("page-%1%2.png")
                                     .arg(index, 3, 10, QLatin1Char('0'))
                                     .arg(under ? QStringLiteral("-under") : QString()));
}

void cutShort(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(f.size() / 2));
}

PixelFormat rgb565() {
    PixelFormat f = PixelFormat::withBits(16);
    f.redMask = 0xF800;
    f.greenMask = 0x07E0;
    f.blueMask = 0x001F;
    return f;
}

} // namespace

Q_DECLARE_METATYPE(PixelFormat)

class KeptPagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SessionDelays::shortenForTests(); }
    void pagesComeBackAsDrawn_data();
    void pagesComeBackAsDrawn();
    void aFewStrokesCostKilobytes();
    void damagedStatesAreSkipped_data();
    void damagedStatesAreSkipped();
    void theWriterKeepsTheLatestAndDrops();
    void sealedFilesStay();
    void recoverySavesNumberedPicturesThenForgets();
    void aFailedRecoveryKeepsWhatWasNotSaved();
    void theKeeperFollowsTheBoard();
    void aFailedWriteIsTriedAgain();
    void aQuitKeepsTheDrawing();
    void notInTheMiddleOfAFigure();
    void oneCopyKeepsTheFolder();
};

void KeptPagesTest::pagesComeBackAsDrawn_data() {
    QTest::addColumn<QImage>("under");
    QTest::addColumn<QImage>("drawing");
    QTest::addColumn<PixelFormat>("format");
    const QImage shot = noisy(64, 40);
    PixelFormat paletted = PixelFormat::withBits(8);
    paletted.palette = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF123456};
    QTest::addRow("a stroke in the middle of the screen")
        << shot << drawnOver(shot, QRect(20, 10, 9, 3)) << PixelFormat::trueColour();
    // The box's edges at the picture's: off-by-one in the box shows here.
    QTest::addRow("the first and the last pixel")
        << shot << drawnOver(drawnOver(shot, QRect(0, 0, 1, 1)), QRect(63, 39, 1, 1), 0xFF00FF00)
        << PixelFormat::trueColour();
    QTest::addRow("every pixel") << shot << noisy(64, 40, 99) << PixelFormat::trueColour();
    QTest::addRow("nothing differs (drawn, then undone)")
        << shot << shot.copy() << PixelFormat::trueColour();
    // Only the top byte differs: no colour, no change.
    QImage topByte = shot.copy();
    topByte.setPixel(5, 5, shot.pixel(5, 5) & 0x00FFFFFF);
    QTest::addRow("a top byte alone") << shot << topByte << PixelFormat::trueColour();
    QTest::addRow("a white page, 16-bit screen")
        << filled(64, 40, 0xFFFFFF) << drawnOver(filled(64, 40, 0xFFFFFF), QRect(3, 30, 50, 2))
        << rgb565();
    QTest::addRow("a black page, 8-bit palette")
        << filled(64, 40, 0x000000) << drawnOver(filled(64, 40, 0), QRect(0, 0, 64, 1), 0xFFFFFFFF)
        << paletted;
}

void KeptPagesTest::pagesComeBackAsDrawn() {
    QFETCH(QImage, under);
    QFETCH(QImage, drawing);
    QFETCH(PixelFormat, format);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages/"));
    keepPage(folder, 3, under, drawing, format);
    const kept::Found found = kept::readPages(folder);
    QVERIFY2(found.problems.isEmpty(), qPrintable(found.problems.join('\n')));
    QCOMPARE(found.pages.size(), std::size_t(1));
    QCOMPARE(found.pages[0].index, 3);
    QVERIFY2(sameColours(found.pages[0].picture, drawing),
             qPrintable(differences(found.pages[0].picture, drawing)));
    QCOMPARE(found.pages[0].format, format);
}

// The drawing file holds the box of the changes, not the page: a stroke over a picture that
// compresses badly costs a few kilobytes, the picture under it once.
void KeptPagesTest::aFewStrokesCostKilobytes() {
    QTemporaryDir dir;
    const QImage shot = noisy(1920, 1080);
    const QImage drawn = drawnOver(shot, QRect(400, 300, 600, 4));
    keepPage(dir.path(), 0, shot, drawn);
    const qint64 under = QFileInfo(pagePath(dir.path(), 0, true)).size();
    const qint64 drawing = QFileInfo(pagePath(dir.path(), 0)).size();
    QVERIFY2(under > 3'000'000, qPrintable(QString::number(under)));
    QVERIFY2(drawing < 20'000, qPrintable(QString::number(drawing)));
}

void KeptPagesTest::damagedStatesAreSkipped_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("problem"); // a part of the line that names it
    QTest::addRow("a drawing cut short") << "cut drawing"
                                         << "page-001.png: damaged";
    QTest::addRow("the picture under it cut short") << "cut under"
                                                    << "is damaged";
    QTest::addRow("the picture under it missing") << "no under"
                                                  << "is missing";
    QTest::addRow("a drawing without a picture under it, alone") << "no drawing"
                                                                 << "no drawing over it";
    QTest::addRow("a temporary file a write left") << "temporary"
                                                   << "half-written";
    QTest::addRow("the picture under it of another size") << "other size"
                                                          << "another size";
    QTest::addRow("a drawing without its description") << "plain png"
                                                       << "description";
    QTest::addRow("not a PNG at all") << "garbage"
                                      << "damaged";
}

// A damaged page is skipped with a line naming it; the other page is still read.
void KeptPagesTest::damagedStatesAreSkipped() {
    QFETCH(QString, damage);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QImage shot = noisy(40, 30);
    keepPage(folder, 0, shot, drawnOver(shot, QRect(1, 1, 5, 5)));
    keepPage(folder, 1, shot, drawnOver(shot, QRect(10, 10, 5, 5)));
    if (damage == "cut drawing")
        cutShort(pagePath(folder, 1));
    else if (damage == "cut under")
        cutShort(pagePath(folder, 1, true));
    else if (damage == "no under")
        QFile::remove(pagePath(folder, 1, true));
    else if (damage == "no drawing")
        QFile::remove(pagePath(folder, 1));
    else if (damage == "temporary")
        QFile::copy(pagePath(folder, 1), pagePath(folder, 1) + QStringLiteral(".Xa81Qz"));
    else if (damage == "other size")
        QVERIFY(kept::writeUnder(folder, 1, noisy(41, 30)).problem.isEmpty());
    else if (damage == "plain png")
        QVERIFY(shot.save(pagePath(folder, 1), "png"));
    else if (damage == "garbage") {
        QFile f(pagePath(folder, 1));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("this is not a picture");
    }
    const kept::Found found = kept::readPages(folder);
    QCOMPARE(found.problems.size(), 1);
    QVERIFY2(found.problems[0].contains(problem), qPrintable(found.problems[0]));
    const bool secondGood = damage == "temporary";
    QCOMPARE(found.pages.size(), std::size_t(secondGood ? 2 : 1));
    QCOMPARE(found.pages[0].index, 0);
    QVERIFY(sameColours(found.pages[0].picture, drawnOver(shot, QRect(1, 1, 5, 5))));
}

// A page's newer picture replaces the one waiting; drop and dropAll remove files in order.
void KeptPagesTest::theWriterKeepsTheLatestAndDrops() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages/"));
    const QImage shot = noisy(200, 100);
    {
        PageKeeper writer(folder);
        for (int i = 0; i < 20; ++i) // a burst: only the last needs to reach the disk
            writer.keep(0, shot, drawnOver(shot, QRect(i, 0, 1, 1)), PixelFormat::trueColour());
        writer.keep(2, filled(200, 100, 0xFFFFFF),
                    drawnOver(filled(200, 100, 0xFFFFFF), QRect(50, 50, 3, 3)),
                    PixelFormat::trueColour());
        writer.flush();
        kept::Found found = kept::readPages(folder);
        QCOMPARE(found.pages.size(), std::size_t(2));
        QVERIFY(sameColours(found.pages[0].picture,
                            drawnOver(shot, QRect(19, 0, 1, 1)))); // the last of the burst
        QVERIFY(writer.filesWritten() < 2 + 21);                   // the burst was joined
        writer.drop(0);
        writer.flush();
        found = kept::readPages(folder);
        QCOMPARE(found.pages.size(), std::size_t(1));
        QCOMPARE(found.pages[0].index, 2);
        QVERIFY(found.problems.isEmpty()); // the picture under page 0 went with it
        // Kept again after its drop: the picture under it is written again.
        writer.keep(0, shot, drawnOver(shot, QRect(7, 7, 2, 2)), PixelFormat::trueColour());
        writer.flush();
        QCOMPARE(kept::readPages(folder).pages.size(), std::size_t(2));
        writer.keep(1, shot, shot, PixelFormat::trueColour());
        writer.dropAll(); // the drawing was dropped: what waited is not written either
    }                     // the destructor finishes what was asked
    QVERIFY(!QDir(folder).exists());
}

// After seal (the program is ending from outside), nothing changes on the disk.
void KeptPagesTest::sealedFilesStay() {
    QTemporaryDir dir;
    const QImage shot = noisy(50, 50);
    {
        PageKeeper writer(dir.path());
        writer.keep(0, shot, drawnOver(shot, QRect(2, 2, 3, 3)), PixelFormat::trueColour());
        writer.flush();
        writer.seal();
        writer.dropAll();
        writer.keep(0, shot, shot, PixelFormat::trueColour());
    }
    const kept::Found found = kept::readPages(dir.path());
    QCOMPARE(found.pages.size(), std::size_t(1));
    QVERIFY(sameColours(found.pages[0].picture, drawnOver(shot, QRect(2, 2, 3, 3))));
}

// The pages in page order as the next free numbers, in the chosen kind of file; then the kept
// folder goes, damaged files with it.
void KeptPagesTest::recoverySavesNumberedPicturesThenForgets() {
    for (PictureFileFormat fileFormat : {PictureFileFormat::Bmp, PictureFileFormat::Png}) {
        QTemporaryDir dir;
        const QString keptFolder = dir.filePath(QStringLiteral("state/pages/"));
        const QString pictures = dir.filePath(QStringLiteral("img/"));
        const QString ext = pictureFileExtension(fileFormat);
        QVERIFY(QDir().mkpath(pictures));
        QFile taken(pictures + QStringLiteral("0001.") + ext);
        QVERIFY(taken.open(QIODevice::WriteOnly)); // a picture saved before
        taken.close();
        const QImage shot = noisy(60, 40);
        const QImage page0 = drawnOver(shot, QRect(5, 5, 10, 2));
        const QImage page4 = drawnOver(filled(60, 40, 0), QRect(30, 30, 8, 8), 0xFFFFFF00);
        keepPage(keptFolder, 4, filled(60, 40, 0), page4);
        keepPage(keptFolder, 0, shot, page0);
        keepPage(keptFolder, 2, shot, shot);
        cutShort(pagePath(keptFolder, 2));

        const Recovery r = recoverKeptPages(keptFolder, pictures, fileFormat);
        QCOMPARE(r.failure, QString());
        QCOMPARE(r.saved, (QStringList{pictures + "0002." + ext, pictures + "0003." + ext}));
        QCOMPARE(r.problems.size(), 1);
        QVERIFY(r.problems[0].contains(QStringLiteral("page-002.png")));
        // An independent reader's view of the files: Qt's readers, from the bytes.
        QVERIFY(sameColours(QImage(r.saved[0]), page0));
        QVERIFY(sameColours(QImage(r.saved[1]), page4));
        QVERIFY(!QDir(keptFolder).exists());
        QVERIFY(kept::waitingFolders(keptFolder).isEmpty());
        QCOMPARE(recoverKeptPages(keptFolder, pictures, fileFormat).saved, QStringList());
    }
}

// A picture folder that cannot be written: nothing is lost. The pages wait apart from what
// this run keeps (which "退出" drops), and the next start that can save them does, oldest
// first, before the pages of a later crash.
void KeptPagesTest::aFailedRecoveryKeepsWhatWasNotSaved() {
    QTemporaryDir dir;
    const QString keptFolder = dir.filePath(QStringLiteral("state/pages/"));
    const QString pictures = dir.filePath(QStringLiteral("img/"));
    const QImage shot = noisy(30, 20);
    const QImage lost = drawnOver(shot, QRect(1, 1, 2, 2));
    keepPage(keptFolder, 0, shot, lost);
    QFile blocker(dir.filePath(QStringLiteral("img")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    Recovery r = recoverKeptPages(keptFolder, pictures, PictureFileFormat::Bmp);
    QVERIFY(!r.failure.isEmpty());
    QVERIFY(r.saved.isEmpty());
    QCOMPARE(kept::waitingFolders(keptFolder).size(), 1);

    // This run keeps a page 0 of its own, then drops it: the waiting page stays whole.
    {
        PageKeeper writer(keptFolder);
        writer.keep(0, noisy(30, 20, 3), drawnOver(noisy(30, 20, 3), QRect(9, 9, 4, 4)),
                    PixelFormat::trueColour());
        writer.flush();
        writer.dropAll();
    }
    // The next crash leaves another page 0.
    const QImage later = drawnOver(shot, QRect(20, 10, 5, 5), 0xFF0000FF);
    keepPage(keptFolder, 0, shot, later);

    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("img"))));
    r = recoverKeptPages(keptFolder, pictures, PictureFileFormat::Bmp);
    QCOMPARE(r.failure, QString());
    QCOMPARE(r.saved, (QStringList{pictures + "0001.bmp", pictures + "0002.bmp"}));
    QVERIFY(sameColours(QImage(r.saved[0]), lost));
    QVERIFY(sameColours(QImage(r.saved[1]), later));
    QVERIFY(kept::waitingFolders(keptFolder).isEmpty());
    QVERIFY(!QDir(keptFolder).exists());
}

// The keeper writes the unsaved pages a moment after a change, drops a page once saved, drops
// everything when the drawing is dropped, and leaves everything when the program is ended.
void KeptPagesTest::theKeeperFollowsTheBoard() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("state/tavrel/pages/"));
    BoardOverCapture w(noisy(120, 80));
    auto keeper = DrawingKeeper::take(w.board, folder);
    QVERIFY(keeper);
    w.use(Tool::Pen, 1, 0x0000FF);
    w.run({press(10, 10), move(60, 10), release(60, 10)});
    keeper->changed();
    QTRY_COMPARE_WITH_TIMEOUT(kept::readPages(folder).pages.size(), std::size_t(1), 20000);
    QVERIFY(sameColours(kept::readPages(folder).pages[0].picture, w.board.picture()->Image()));

    // A white page with a stroke; the frozen screen saved.
    QVERIFY(w.board.nextPage());
    w.run({press(10, 50), move(90, 50), release(90, 50)});
    const QImage page1 = w.board.picture()->Image();
    QVERIFY(w.board.previousPage());
    w.board.markSaved();
    keeper->keepNow(); // at once, as before a logout
    kept::Found found = kept::readPages(folder);
    QCOMPARE(found.pages.size(), std::size_t(1));
    QCOMPARE(found.pages[0].index, 1);
    QVERIFY(sameColours(found.pages[0].picture, page1));

    w.board.end(); // "退出"
    keeper->dropped();
    keeper->keepNow();
    QVERIFY(!QDir(folder).exists());

    w.board.start(w.capture, PixelFormat::trueColour());
    w.run({press(10, 70), move(60, 70), release(60, 70)});
    keeper->keepForNextStart(); // SIGTERM
    keeper->dropped();          // the window then closes: the files stay
    keeper.reset();
    QCOMPARE(kept::readPages(folder).pages.size(), std::size_t(1));
}

// A write that failed (the disk full, here a file in the folder's way) is tried again at the
// next round, though the page did not change since.
void KeptPagesTest::aFailedWriteIsTriedAgain() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages/"));
    BoardOverCapture w(noisy(60, 40));
    auto keeper = DrawingKeeper::take(w.board, folder);
    QFile blocker(dir.filePath(QStringLiteral("pages")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.use(Tool::Pen, 1, 0x0000FF);
    w.run({press(5, 5), move(50, 5), release(50, 5)});
    keeper->keepNow();
    QVERIFY(QFile::remove(blocker.fileName()));
    keeper->keepNow();
    const kept::Found found = kept::readPages(folder);
    QCOMPARE(found.pages.size(), std::size_t(1));
    QVERIFY(sameColours(found.pages[0].picture, w.board.picture()->Image()));
}

// The application quitting with the window open (the session manager ending the session)
// keeps the drawing: the window's close that follows drops nothing.
void KeptPagesTest::aQuitKeepsTheDrawing() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages/"));
    BoardOverCapture w(noisy(60, 40));
    auto keeper = DrawingKeeper::take(w.board, folder);
    keeper->keepAtQuit(QCoreApplication::instance());
    w.use(Tool::Pen, 1, 0x0000FF);
    w.run({press(5, 5), move(50, 5), release(50, 5)});
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    w.board.end();
    keeper->dropped();
    keeper.reset();
    QCOMPARE(kept::readPages(folder).pages.size(), std::size_t(1));
}

// A figure being dragged is not kept with its rubber band: the page goes once it is let go.
void KeptPagesTest::notInTheMiddleOfAFigure() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages/"));
    BoardOverCapture w(noisy(120, 80));
    auto keeper = DrawingKeeper::take(w.board, folder);
    w.use(Tool::Rectangle, 1, 0x00FF00);
    w.run({press(10, 10), move(50, 40)});
    keeper->changed();
    QTest::qWait(SessionDelays::of(DrawingKeeper::keepAfterMs) +
                 2 * SessionDelays::of(DrawingKeeper::strokeEndPollMs));
    QVERIFY(!QDir(folder).exists());
    w.run({move(60, 50), release(60, 50)});
    QTRY_COMPARE_WITH_TIMEOUT(kept::readPages(folder).pages.size(), std::size_t(1), 20000);
    QVERIFY(sameColours(kept::readPages(folder).pages[0].picture, w.board.picture()->Image()));
    // The next change waits the keeper's whole delay again, not the short look for a stroke's
    // end.
    const QImage before = w.board.picture()->Image().copy();
    w.use(Tool::Pen, 1, 0x0000FF);
    w.run({press(5, 70), move(100, 70), release(100, 70)});
    keeper->changed();
    QTest::qWait(SessionDelays::of(DrawingKeeper::keepAfterMs) / 2);
    QVERIFY(sameColours(kept::readPages(folder).pages[0].picture, before));
    QTRY_VERIFY_WITH_TIMEOUT(
        sameColours(kept::readPages(folder).pages[0].picture, w.board.picture()->Image()), 20000);
}

// A second copy (on another display) neither keeps nor recovers in the first one's folder; the
// lock of a copy that died is taken over.
void KeptPagesTest::oneCopyKeepsTheFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages/"));
    BoardOverCapture w(noisy(20, 20));
    auto first = DrawingKeeper::take(w.board, folder);
    QVERIFY(first);
    QVERIFY(!DrawingKeeper::take(w.board, folder));
    first.reset();
    QVERIFY(DrawingKeeper::take(w.board, folder));
    // A lock left by a process that is gone (a crash) does not keep the next start out.
    QFile stale(kept::lockPath(folder));
    QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stale.write("999999\ntavrel-whiteboard\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    QVERIFY(DrawingKeeper::take(w.board, folder));
}

QTEST_MAIN(KeptPagesTest)
#include "tst_kept_pages.moc"
