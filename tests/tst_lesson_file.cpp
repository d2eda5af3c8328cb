// The lesson file: a lesson written and read back holds every field of every stroke and gives
// the same pixels on every page; numbered saves never touch a file, a save back replaces the
// file whole; files that are not lessons (cut short, emptied, another program's, a later
// version's, damaged) are refused with their reason; a full disk leaves nothing behind.

#include "LessonFile.h"
#include "LessonSamples.h"
#include "LessonSave.h"
#include "LessonStore.h"
#include "StrokeCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace testboard;
using namespace testpic;
using namespace testlesson;

namespace {

// A 16-bit screen: its format travels with the lesson and is what the pictures are saved in.
PixelFormat screen565() {
    PixelFormat f = PixelFormat::withBits(16);
    f.redMask = 0xF800;
    f.greenMask = 0x07E0;
    f.blueMask = 0x001F;
    return f;
}

struct Drawn {
    BoardOverCapture w{gradient(200, 130)};
    lesson::BaseCache bases;
    lesson::Lesson lesson;
    Drawn() {
        w.board.start(w.capture, screen565());
        drawEveryKind(w);
        lesson = lesson::lessonOf(w.board, bases);
    }
};

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A statement on a lesson file, as any SQLite user would run it.
void alter(const QString& path, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, sql});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
}

} // namespace

class LessonFileTest : public QObject {
    Q_OBJECT
private slots:
    void aLessonReadBackHoldsEveryStrokeAndGivesTheSamePixels();
    void aPageOpenedFromAFileReadsBack();
    void pagesSharingABaseStoreItOnceAndBlankPagesNone();
    void numberedSavesNeverTouchAFile();
    void aSaveBackReplacesTheFileWhole();
    void filesThatAreNoLessonsAreRefused_data();
    void filesThatAreNoLessonsAreRefused();
    void aFullDiskLeavesNothingBehind();
    void strokeRecordsPastTheirNumbersAreRefused_data();
    void strokeRecordsPastTheirNumbersAreRefused();
};

void LessonFileTest::aLessonReadBackHoldsEveryStrokeAndGivesTheSamePixels() {
    Drawn d;
    const std::vector<QImage> pictures = d.w.board.pagePictures();
    QCOMPARE(d.lesson.pages.size(), std::size_t{3});
    QTemporaryDir dir;
    const lesson::LessonSaved saved = lesson::saveNextLesson(dir.path(), d.lesson);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(QFileInfo(saved.path).fileName(), QStringLiteral("0001.tavrel"));

    const lesson::LessonRead read = lesson::readLessonFile(saved.path);
    QVERIFY2(read.status == lesson::LessonRead::Read, qPrintable(read.error));
    const QString difference = lessonDifference(d.lesson, read.lesson);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(read.lesson.shownPage, 1);
    QCOMPARE(read.lesson.format, screen565());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage again = lesson::pagePicture(read.lesson.pages[i], read.lesson.format);
        QVERIFY2(
            samePixels(again, pictures[i]),
            qPrintable(QStringLiteral("page %1: %2").arg(i).arg(differences(again, pictures[i]))));
    }
    // The ids are new ones, and what the eraser took names the new ids.
    const lesson::LessonPage& screen = read.lesson.pages[0];
    for (const StrokeRef& s : screen.strokes)
        for (const StrokeRef& o : d.lesson.pages[0].strokes)
            QVERIFY(s->id != o->id);
    bool named = false;
    for (const StrokeRef& s : screen.strokes)
        for (const Erasure& e : s->erased)
            for (const StrokeRef& o : screen.strokes)
                named = named || o->id == e.stroke;
    QVERIFY(named);
}

// A page that came from a PDF or a picture (its own kind of page) drawn on, saved and read back.
void LessonFileTest::aPageOpenedFromAFileReadsBack() {
    BoardOverCapture w(gradient(200, 130));
    w.board.start(w.capture, PixelFormat::trueColour());
    Board::OpenedPage opened;
    opened.base = gradient(200, 130).mirrored(true, true); // not the screen's picture
    QVERIFY(w.board.addPages({opened}));
    QVERIFY(w.board.goToPage(1));
    w.use(Tool::Pen, 3, 0xFF0000);
    w.run({press(10, 10), move(150, 100), release(150, 100)});
    lesson::BaseCache bases;
    const lesson::Lesson drawn = lesson::lessonOf(w.board, bases);
    QCOMPARE(drawn.pages.at(1).kind, PageKind::Opened);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slides.tavrel"));
    QVERIFY(lesson::writeLessonFile(path, drawn).isEmpty());
    const lesson::LessonRead read = lesson::readLessonFile(path);
    QVERIFY2(read.status == lesson::LessonRead::Read, qPrintable(read.error));
    const QString difference = lessonDifference(drawn, read.lesson);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    const QImage want = w.board.pagePictures().at(1);
    const QImage got = lesson::pagePicture(read.lesson.pages[1], read.lesson.format);
    QVERIFY2(samePixels(got, want), qPrintable(differences(got, want)));
}

void LessonFileTest::pagesSharingABaseStoreItOnceAndBlankPagesNone() {
    Drawn d;
    // A fourth page on the screen's own picture: the same base, shared.
    d.lesson.pages.push_back(d.lesson.pages[0]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.tavrel"));
    QVERIFY(lesson::writeLessonFile(path, d.lesson).isEmpty());
    {
        lesson::LessonStore store(path, lesson::LessonStore::Mode::Read);
        QVERIFY(store.open());
        auto bases = store.run(QStringLiteral("SELECT count(*) FROM bases"));
        QVERIFY(bases && bases->next());
        QCOMPARE(bases->value(0).toInt(), 1); // the frozen screen, once; white and black: none
        auto plain = store.run(QStringLiteral("SELECT colour FROM pages WHERE base IS NULL "
                                              "ORDER BY position"));
        QVERIFY(plain && plain->next());
        QCOMPARE(plain->value(0).toLongLong(), 0xFFFFFFLL);
        QVERIFY(plain->next());
        QCOMPARE(plain->value(0).toLongLong(), 0LL);
    }
    const lesson::LessonRead read = lesson::readLessonFile(path);
    QVERIFY2(read.status == lesson::LessonRead::Read, qPrintable(read.error));
    QCOMPARE(read.lesson.pages.size(), std::size_t{4});
    QCOMPARE(read.lesson.pages[3].base, read.lesson.pages[0].base);
    QVERIFY(read.lesson.pages[1].base->isPlain());
    QCOMPARE(read.lesson.pages[2].base->colour(), 0xFF000000u);
}

void LessonFileTest::numberedSavesNeverTouchAFile() {
    Drawn d;
    QTemporaryDir dir;
    QFile taken(dir.filePath(QStringLiteral("0001.tavrel")));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("a file of the user's");
    taken.close();
    // A link under the next number, to a file of the user's, counts as taken too.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("0001.tavrel")),
                        dir.filePath(QStringLiteral("0002.tavrel"))));
    const lesson::LessonSaved first = lesson::saveNextLesson(dir.path(), d.lesson);
    QVERIFY2(first.ok, qPrintable(first.message));
    QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("0003.tavrel"));
    // A umask that lets the group write: a new file of the user's has mode 0664.
    const mode_t userMask = umask(002);
    const lesson::LessonSaved second = lesson::saveNextLesson(dir.path(), d.lesson);
    umask(userMask);
    QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("0004.tavrel"));
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), QByteArray("a file of the user's"));
    QCOMPARE(filesIn(dir.path()),
             (QStringList{"0001.tavrel", "0002.tavrel", "0003.tavrel", "0004.tavrel"}));
    // The new file is the user's as any other: their umask's mode, not a temporary file's.
    struct stat st {};
    QCOMPARE(stat(QFile::encodeName(second.path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0664));
}

void LessonFileTest::aSaveBackReplacesTheFileWhole() {
    Drawn d;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.tavrel"));
    QVERIFY(lesson::saveLessonAs(path, d.lesson, false).ok);
    QVERIFY(!lesson::saveLessonAs(path, d.lesson, false).ok); // never over a file unasked
    struct stat before {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &before), 0);
    lesson::Lesson shorter = d.lesson;
    shorter.pages.resize(1);
    const lesson::LessonSaved back = lesson::saveLessonAs(path, shorter, true);
    QVERIFY2(back.ok, qPrintable(back.message));
    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
    QVERIFY(before.st_ino != after.st_ino); // a new file under the name: never written in place
    const lesson::LessonRead read = lesson::readLessonFile(path);
    QCOMPARE(read.lesson.pages.size(), std::size_t{1});
    QCOMPARE(filesIn(dir.path()), QStringList{"lesson.tavrel"});
}

void LessonFileTest::filesThatAreNoLessonsAreRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    const int notALesson = lesson::LessonRead::NotALesson, later = lesson::LessonRead::Later,
              damaged = lesson::LessonRead::Damaged;
    QTest::addRow("emptied") << "empty" << notALesson << "is empty";
    QTest::addRow("cut inside SQLite's header") << "cut 50" << notALesson << "not a lesson";
    QTest::addRow("cut to SQLite's header") << "cut 100" << damaged << "damaged";
    QTest::addRow("cut to its first page") << "cut 4096" << damaged << "damaged";
    QTest::addRow("cut in half") << "cut half" << damaged << "damaged";
    QTest::addRow("a picture") << "png" << notALesson << "not a lesson";
    QTest::addRow("another program's SQLite file") << "foreign" << notALesson << "not a lesson";
    QTest::addRow("a later version's")
        << "PRAGMA user_version = 2" << later << "later version of Tavrel白板 (lesson format 2";
    QTest::addRow("a stroke's record cut short")
        << "UPDATE strokes SET record = substr(record, 1, 9) WHERE id = 3" << damaged
        << "a stroke is not one";
    QTest::addRow("a tool the program does not have")
        << "UPDATE strokes SET record = x'0101000E00' || substr(record, 6) WHERE id = 1" << damaged
        << "a stroke is not one";
    QTest::addRow("a page far larger than a screen")
        << "UPDATE pages SET width = 100000 WHERE position = 1" << damaged << "a page is not one";
    QTest::addRow("a picture of another size than its page")
        << "UPDATE bases SET width = 199, height = 130" << damaged << "not a picture of its size";
    QTest::addRow("a stroke of no page")
        << "UPDATE strokes SET page = 99 WHERE id = 2" << damaged << "belongs to no page";
    QTest::addRow("pages' table gone") << "DROP TABLE pages" << damaged << "damaged";
}

// Each file refused with its reason, never a crash or a hang; the file is not changed.
void LessonFileTest::filesThatAreNoLessonsAreRefused() {
    QFETCH(QString, damage);
    QFETCH(int, status);
    QFETCH(QString, says);
    Drawn d;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.tavrel"));
    QVERIFY(lesson::writeLessonFile(path, d.lesson).isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    auto overwrite = [&](const QByteArray& bytes) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
    };
    if (damage == "empty") {
        overwrite({});
    } else if (damage.startsWith("cut ")) {
        const QString n = damage.mid(4);
        overwrite(whole.left(n == "half" ? whole.size() / 2 : n.toInt()));
    } else if (damage == "png") {
        QFile::remove(path);
        QVERIFY(gradient(20, 20).save(path, "PNG"));
    } else if (damage == "foreign") {
        QFile::remove(path);
        alter(path, QStringLiteral("CREATE TABLE pages(id, position, kind); "
                                   "INSERT INTO pages VALUES (1, 1, 1)"));
    } else {
        alter(path, damage);
    }
    QFile check(path);
    QVERIFY(check.open(QIODevice::ReadOnly));
    const QByteArray before = check.readAll();
    check.close();

    const lesson::LessonRead read = lesson::readLessonFile(path);
    QVERIFY2(static_cast<int>(read.status) == status, qPrintable(read.error));
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
    QVERIFY(read.error.contains(QStringLiteral("lesson.tavrel")));
    QVERIFY(read.lesson.pages.empty());
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), before);
    QCOMPARE(filesIn(dir.path()), QStringList{"lesson.tavrel"}); // no journal left beside it
}

// A disk of 512 KB (a tmpfs of its own) and a lesson of a noisy picture that cannot fit: the
// save fails with the system's reason, and no file is left, the temporary one neither.
void LessonFileTest::aFullDiskLeavesNothingBehind() {
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tavrel-full", mountPoint.constData(), "tmpfs", 0, "size=512k") != 0)
        QSKIP("mounting a small tmpfs needs root");
    QImage noise(400, 400, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    lesson::Lesson big;
    big.pages.resize(1);
    big.pages[0].base = lesson::LessonBase::picture(noise); // about 480 KB of PNG
    big.pages[0].kind = PageKind::Screen;
    lesson::Lesson twice = big;
    lesson::LessonPage other;
    other.base = lesson::LessonBase::picture(noise.mirrored(true, false));
    twice.pages.push_back(other);
    const lesson::LessonSaved saved = lesson::saveNextLesson(dir.path(), twice);
    const QStringList left = filesIn(dir.path());
    ::umount(mountPoint.constData());
    QVERIFY(!saved.ok);
    QVERIFY2(saved.message.contains(QStringLiteral("0001.tavrel")), qPrintable(saved.message));
    QVERIFY2(saved.message.contains(QStringLiteral("full")) ||
                 saved.message.contains(QStringLiteral("space")),
             qPrintable(saved.message));
    QCOMPARE(left, QStringList());
}

// Stroke records the fuzzer made (tests/data/damaged-strokes/): bounds beginning at the
// smallest int with no width, whose last column (one before) is no int; points whose time adds
// up past the 64-bit range. Each is refused as damaged, never computed past its type (the
// sanitizer build's run of this test stops at such arithmetic).
void LessonFileTest::strokeRecordsPastTheirNumbersAreRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("bounds past the ints") << "bounds-past-the-ints.bin";
    QTest::newRow("a time past the 64-bit numbers") << "time-past-the-int64s.bin";
}

void LessonFileTest::strokeRecordsPastTheirNumbersAreRefused() {
    QFETCH(QString, file);
    QFile f(QStringLiteral(TEST_DATA_DIR "/damaged-strokes/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!lesson::decodeStroke(f.readAll()));
}

QTEST_MAIN(LessonFileTest)
#include "tst_lesson_file.moc"
