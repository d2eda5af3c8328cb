// The session's journal: every request as the file then holds it; a kill -9 0.2 s after a
// stroke's release keeps that stroke, in the lesson and the picture the next start saves; only
// journals whose program is gone are taken, each once; a full disk is told, leaves the file as
// its last commit left it, and what was asked is written once there is room again.

#include "BoardDriver.h"
#include "Journal.h"
#include "JournalRecovery.h"
#include "LessonFile.h"
#include "LessonSave.h"
#include "LessonStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/mount.h>

using namespace testboard;
using namespace testpic;

namespace {

// A pen stroke record of the colour along y from x 10 to 60, on a page of 120x80.
StrokeRef penStroke(int y, TColor colour, int points = 3) {
    auto s = std::make_shared<Stroke>();
    s->id = newStrokeId();
    s->tool = Tool::Pen;
    s->before.pen.SetColor(colour);
    s->before.pen.SetWidth(3);
    s->font.Color = colour;
    for (int i = 0; i < points; ++i)
        s->points.push_back({QPoint(10 + 50 * i / std::max(1, points - 1), y), -1, i, 0});
    s->released = true;
    s->bounds = QRect(8, y - 2, 55, 5);
    return s;
}

lesson::LessonPage whitePage() {
    lesson::LessonPage p;
    p.kind = PageKind::White;
    p.base = lesson::LessonBase::plain(0xFFFFFFFF, {120, 80});
    return p;
}

lesson::Lesson readBack(const QString& path) {
    const lesson::LessonRead read = lesson::readLessonFile(path);
    if (read.status != lesson::LessonRead::Read) qWarning() << read.error;
    return read.lesson;
}

// Each page's strokes as the y of their first point, for comparison.
QList<QList<int>> strokeRows(const lesson::Lesson& l) {
    QList<QList<int>> rows;
    for (const lesson::LessonPage& p : l.pages) {
        QList<int> row;
        for (const StrokeRef& s : p.strokes)
            row << s->points.front().at.y();
        rows << row;
    }
    return rows;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Whether Qt SQL's SQLite driver is mapped into this process now, as the kernel lists it.
bool sqliteDriverInMemory() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return true; // unknown: never taken for gone
    return maps.readAll().contains("/libqsqlite");
}

} // namespace

class JournalTest : public QObject {
    Q_OBJECT
private slots:
    void theFileFollowsEveryRequest();
    void aStrokeSurvivesAKillJustAfterItsRelease();
    void onlyJournalsWhoseProgramIsGoneAreSavedAndEachOnce();
    void aJournalThatCannotBeReadIsSetAside();
    void aFullDiskIsToldAndWhatWasAskedIsWrittenLater();
    void aDiskWithNoRoomForTheFileIsToldAtOnce();
    void theWritersTakeTheirMemoryFromTheOneHeap();
    void sqliteIsInMemoryOnlyWhileALessonFileIsOpen();
};

void JournalTest::theFileFollowsEveryRequest() {
    QTemporaryDir dir;
    QString error;
    auto journal = lesson::Journal::create(dir.path(), &error);
    QVERIFY2(journal, qPrintable(error));
    const QString path = journal->path();
    lesson::Lesson start;
    start.pages = {whitePage()};
    start.pages[0].kind = PageKind::Screen;
    start.pages[0].base = lesson::LessonBase::picture(gradient(120, 80));
    journal->begin(start);
    // The page's list changes as the board changes it: strokes added at its end, and edits that
    // take records out of their places and put others in (undo and redo are such edits too).
    auto edit = [](std::vector<std::pair<std::size_t, StrokeRef>> removed,
                   std::vector<std::pair<std::size_t, StrokeRef>> inserted) {
        PageEdit e;
        e.removed = std::move(removed);
        e.inserted = std::move(inserted);
        return e;
    };
    const StrokeRef s10 = penStroke(10, clRed), s20 = penStroke(20, clRed),
                    s25 = penStroke(25, clRed), s40 = penStroke(40, clRed),
                    s45 = penStroke(45, clRed), s15 = penStroke(15, clRed);
    journal->addStep(0, {s10});
    journal->addStep(0, {s20, s25}); // one step of two: [10, 20, 25]
    journal->insertPage(1, whitePage());
    journal->addStep(1, {penStroke(30, clBlack)});
    journal->edit(0, edit({{1, s20}, {2, s25}}, {})); // undone: [10]
    journal->edit(0, edit({}, {{1, s20}, {2, s25}})); // redone: [10, 20, 25]
    journal->edit(0, edit({{1, s20}, {2, s25}}, {})); // undone again: [10]
    journal->addStep(0, {s40});                       // [10, 40]
    journal->edit(0, edit({{1, s40}}, {{1, s45}}));   // the stroke changed in its place
    journal->edit(0, edit({}, {{1, s15}}));           // one put between: [10, 15, 45]
    journal->edit(0, edit({{0, s10}}, {}));           // deleted: [15, 45]
    journal->insertPage(0, whitePage());              // [], [15, 45], [30]
    journal->addStep(0, {penStroke(50, clRed)});
    journal->movePage(0, 2); // [15, 45], [30], [50]
    journal->removePage(1);  // [15, 45], [50]
    journal->markSaved(1);
    DrawingSettings settings;
    settings.tool = Tool::Highlighter;
    settings.thickness = 4;
    journal->setSettings(settings);
    journal->setShownPage(1);
    journal->flush();
    QVERIFY(journal->upToDate());
    QCOMPARE(journal->takeProblem(), QString());
    journal.reset(); // closed: kept for the next start, its lock gone
    QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});

    const lesson::Lesson l = readBack(path);
    QCOMPARE(strokeRows(l), (QList<QList<int>>{{15, 45}, {50}}));
    QCOMPARE(l.pages[0].kind, PageKind::Screen);
    QVERIFY(samePixels(l.pages[0].base->image(), gradient(120, 80)));
    QVERIFY(l.pages[1].base->isPlain());
    QVERIFY(l.pages[0].unsaved);
    QVERIFY(!l.pages[1].unsaved);
    QCOMPARE(l.settings.tool, Tool::Highlighter);
    QCOMPARE(l.settings.thickness, 4);
    QCOMPARE(l.shownPage, 1);
}

// The journal of a session in another process, killed (SIGKILL) 0.2 s after the release of its
// second stroke, while a third is being drawn: the next start saves a lesson with both strokes
// and a picture that shows them.
void JournalTest::aStrokeSurvivesAKillJustAfterItsRelease() {
    QTemporaryDir dir;
    const QString sessions = dir.filePath(QStringLiteral("sessions"));
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(JOURNAL_WRITER), {sessions, QStringLiteral("2")});
    QVERIFY(writer.waitForStarted());
    QByteArray out;
    QElapsedTimer released;
    while (!out.contains("released 2\n")) {
        QVERIFY2(writer.waitForReadyRead(10000), out.constData());
        out += writer.readAllStandardOutput();
    }
    released.start();
    QTest::qWait(200 - static_cast<int>(released.elapsed()));
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    const lesson::SessionsRecovered r =
        lesson::recoverSessions(sessions, pictures, PictureFileFormat::Png);
    QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
    QCOMPARE(r.lessons.size(), 1);
    QCOMPARE(r.pictures.size(), 1);
    QCOMPARE(QFileInfo(r.lessons[0]).fileName(), QStringLiteral("0001.tavrel"));
    QCOMPARE(QFileInfo(r.pictures[0]).fileName(), QStringLiteral("0001.png"));
    const lesson::Lesson l = readBack(r.lessons[0]);
    QCOMPARE(strokeRows(l), (QList<QList<int>>{{30, 50}}));
    const QImage picture(r.pictures[0]);
    QCOMPARE(picture.size(), QSize(160, 100));
    QCOMPARE(rgb(picture, 100, 50), 0xFF0000u);                        // the second stroke
    QCOMPARE(rgb(picture, 100, 30), 0xFF0000u);                        // the first
    QCOMPARE(rgb(picture, 100, 90), rgb(gradient(160, 100), 100, 90)); // not the one drawn
    QCOMPARE(filesIn(sessions), QStringList()); // the journal went once saved
}

void JournalTest::onlyJournalsWhoseProgramIsGoneAreSavedAndEachOnce() {
    QTemporaryDir dir;
    const QString sessions = dir.filePath(QStringLiteral("sessions"));
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    auto make = [&](bool drawn) {
        auto j = lesson::Journal::create(sessions, nullptr);
        lesson::Lesson l;
        l.pages = {whitePage(), whitePage()};
        j->begin(l);
        if (drawn) j->addStep(1, {penStroke(30, clRed)});
        j->flush();
        return j;
    };
    auto running = make(true);
    make(true).reset();  // a program gone, with a stroke on its second page
    make(false).reset(); // one gone with nothing drawn
    auto journals = [&] {
        return QDir(sessions).entryList({QStringLiteral("*.tavrel")}, QDir::Files);
    };
    QCOMPARE(journals().size(), 3);
    const lesson::SessionsRecovered first =
        lesson::recoverSessions(sessions, pictures, PictureFileFormat::Bmp);
    QCOMPARE(first.lessons.size(), 1);
    QCOMPARE(first.pictures.size(), 1); // the page drawn on, not the blank one
    QCOMPARE(QFileInfo(first.pictures[0]).fileName(), QStringLiteral("0001.bmp"));
    QCOMPARE(rgb(QImage(first.pictures[0]), 30, 30), 0xFF0000u);
    // The running copy's journal, its lock held, is where it was.
    QVERIFY(QFile::exists(running->path()));
    QCOMPARE(journals(), QStringList{QFileInfo(running->path()).fileName()});
    const lesson::SessionsRecovered again =
        lesson::recoverSessions(sessions, pictures, PictureFileFormat::Bmp);
    QVERIFY(!again.any());
    QCOMPARE(filesIn(pictures), (QStringList{"0001.bmp", "0001.tavrel"}));
}

void JournalTest::aJournalThatCannotBeReadIsSetAside() {
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("session-20260101-000000000-1.tavrel"));
    QFile f(journal);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
    f.close();
    const lesson::SessionsRecovered r = lesson::recoverSessions(
        dir.path(), dir.filePath(QStringLiteral("pictures")), PictureFileFormat::Bmp);
    QVERIFY(!r.any());
    QCOMPARE(r.problems.size(), 1);
    QVERIFY2(r.problems[0].contains(QStringLiteral("session-20260101")), qPrintable(r.problems[0]));
    QCOMPARE(filesIn(dir.path()), QStringList{"session-20260101-000000000-1.tavrel.damaged"});
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pictures"))));
}

// The journal on a disk of its own of 1 MB, filled but for a little: a stroke too large for what
// is left is refused by the disk; the message says so, the file holds what the last commit left,
// and once there is room the stroke and the one asked after it are written.
void JournalTest::aFullDiskIsToldAndWhatWasAskedIsWrittenLater() {
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tavrel-full", mountPoint.constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("mounting a small tmpfs needs root");
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint};
    auto journal = lesson::Journal::create(dir.path(), nullptr);
    QVERIFY(journal);
    lesson::Lesson l;
    l.pages = {whitePage()};
    journal->begin(l);
    journal->addStep(0, {penStroke(10, clRed)});
    journal->flush();
    QVERIFY(journal->upToDate());
    QFile filler(dir.filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    while (filler.write(QByteArray(4096, 'f')) == 4096) {
    }
    filler.close();
    filler.resize(filler.size() - 64LL * 1024);         // 64 KB left
    journal->addStep(0, {penStroke(20, clRed, 40000)}); // about 120 KB
    journal->flush();
    QVERIFY(!journal->upToDate());
    const QString problem = journal->takeProblem();
    QVERIFY2(problem.contains(QStringLiteral("full")), qPrintable(problem));
    QCOMPARE(journal->takeProblem(), QString()); // told once
    QVERIFY(filler.remove());
    journal->addStep(0, {penStroke(30, clRed)});
    journal->flush();
    QVERIFY(journal->upToDate());
    QCOMPARE(journal->takeProblem(), QString());
    const QString path = journal->path();
    journal.reset();
    QCOMPARE(strokeRows(readBack(path)), (QList<QList<int>>{{10, 20, 30}}));
}

// A disk with room for the lock file but none for the lesson's: the journal is not made, the
// reason is told, nothing stays behind, and the program goes on (its threads ended, not left
// running under a journal that is gone).
void JournalTest::aDiskWithNoRoomForTheFileIsToldAtOnce() {
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tavrel-full", mountPoint.constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("mounting a small tmpfs needs root");
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint};
    QFile filler(dir.filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    while (filler.write(QByteArray(4096, 'f')) == 4096) {
    }
    filler.close();
    QString error;
    const auto journal = lesson::Journal::create(dir.path(), &error);
    QVERIFY(!journal);
    QVERIFY2(error.startsWith(QStringLiteral("The drawing cannot be kept against a crash: ")) &&
                 error.contains(QStringLiteral("full")),
             qPrintable(error));
    QCOMPARE(filesIn(dir.path()), QStringList{"filler"});
}

// The journal's writer and encoder threads would each have a heap of their own, which keeps a
// screen's worth of memory at rest after the session (FreedMemory.h).
void JournalTest::theWritersTakeTheirMemoryFromTheOneHeap() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("glibc's own heaps only");
#else
    QTemporaryDir dir;
    QProcess child;
    child.start(QStringLiteral(JOURNAL_WRITER), {QStringLiteral("--heaps"), dir.path()});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), QStringLiteral("1"));
#endif
}

// The SQLite driver and library (1.3 MB of code a session touches) go with the last connection:
// at rest after a session none of it stays. A lesson read meanwhile keeps it for the journal,
// and the next session loads it again.
void JournalTest::sqliteIsInMemoryOnlyWhileALessonFileIsOpen() {
    QTemporaryDir dir;
    QVERIFY(!sqliteDriverInMemory());
    lesson::Lesson start;
    start.pages = {whitePage()};
    QString path;
    for (int session = 1; session <= 2; ++session) {
        QString error;
        auto journal = lesson::Journal::create(dir.path(), &error);
        QVERIFY2(journal, qPrintable(error));
        path = journal->path();
        journal->begin(start);
        journal->addStep(0, {penStroke(10 * session, clRed)});
        journal->flush();
        QVERIFY(sqliteDriverInMemory());
        if (session == 1) {
            // A lesson saved meanwhile: a second connection comes and goes, the journal's stays.
            const lesson::LessonSaved saved =
                lesson::saveNextLesson(dir.filePath(QStringLiteral("pictures")), start);
            QVERIFY2(saved.ok, qPrintable(saved.message));
            QVERIFY(sqliteDriverInMemory());
            journal->discard(); // "退出"
        }
        journal.reset(); // the second is left for the next start, as a signal to end leaves it
        QVERIFY2(!sqliteDriverInMemory(),
                 qPrintable(QStringLiteral("after session %1").arg(session)));
    }
    QCOMPARE(strokeRows(readBack(path)), (QList<QList<int>>{{20}}));
    QVERIFY(!sqliteDriverInMemory());
}

QTEST_MAIN(JournalTest)
#include "tst_journal.moc"
