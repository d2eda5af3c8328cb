// Saving: the next free number in a folder, the BMP layout, the PNG's colours, errors, the
// safety rules (no existing file touched, no partial file left, links not followed) for either
// kind of file, and the folder saved into.

#include "BmpFile.h"
#include "NumberedPictures.h"
#include "PictureFolder.h"
#include "PngFile.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testpic::filled;
using testpic::gradient;

static const PixelFormat trueColour = PixelFormat::trueColour();
static constexpr auto Bmp = PictureFileFormat::Bmp;
static constexpr auto Png = PictureFileFormat::Png;

namespace {

void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A new file with these bytes; false if the name was taken or the write failed.
bool makeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::uint32_t u32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// The pixels of a picture file as Python's imaging library reads them, "rrggbb" each, row by
// row. kind, when given, receives the file's format as the library finds it from the bytes and
// its mode ("PNG RGB", "PNG RGBA", "BMP P", ...), followed by " transparent" when the file
// marks a colour as transparent.
QStringList readWithPil(const QString& path, QSize size, QString* kind = nullptr) {
    QProcess py;
    py.start("/usr/bin/python3",
             {"-c",
              "import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1])\n"
              "print(im.size[0], im.size[1], im.format, im.mode + (' transparent' if "
              "'transparency' in im.info else ''))\n"
              "print(' '.join('%02x%02x%02x' % p for p in im.convert('RGB').getdata()))",
              path});
    if (!py.waitForFinished(30000) || py.exitCode() != 0) return {};
    const QStringList lines = QString::fromLatin1(py.readAllStandardOutput()).split('\n');
    const QString sizeText = QStringLiteral("%1 %2 ").arg(size.width()).arg(size.height());
    if (lines.size() < 2 || !lines[0].startsWith(sizeText)) return {};
    if (kind) *kind = lines[0].mid(sizeText.size());
    return lines[1].split(' ');
}

// The picture in a file of the given format as the program's own reader (Qt's) reads it, as
// 32-bit colours; a null picture when the file is not of that format.
QImage readWithQt(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The bytes saveNextPicture writes for a picture.
QByteArray encoded(PictureFileFormat fileFormat, const QImage& img, const PixelFormat& format) {
    return fileFormat == Png ? png::encode(img, format) : bmp::encode(img, format);
}

// Whether one of Qt's image plugins (imageformats/) is mapped into this process now, as the
// kernel lists it.
bool imagePluginInMemory() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return true;
    return maps.readAll().contains("/imageformats/");
}

} // namespace

Q_DECLARE_METATYPE(PixelFormat)
Q_DECLARE_METATYPE(PictureFileFormat)

class Saving : public QObject {
    Q_OBJECT
private slots:
    void aPngIsWrittenWithoutImagePlugins(); // first: nothing before it has loaded them
    void nextFreeNumber_data();
    void nextFreeNumber();
    void noPictureWritesNothing();
    void folderNamedLikeThePicture();
    void folderThatCannotBeMade();
    void unwritableFolder();
    void allNumbersTaken_data();
    void allNumbersTaken();
    void linkAtTheFreeNameIsNotFollowed_data();
    void linkAtTheFreeNameIsNotFollowed();
    void nameTakenJustBeforeTheCreate_data();
    void nameTakenJustBeforeTheCreate();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void aKillLeavesNoCutShortFile_data();
    void aKillLeavesNoCutShortFile();
    void leftTemporariesGoAtTheStart();
    void racingSavesTakeTheirOwnNames();
    void namedWithoutHardLinks_data();
    void namedWithoutHardLinks();
    void headersAndSizes();
    void twentyFourBitRows();
    void unusedByteIsZero();
    void independentReaderSeesTheSamePixels_data();
    void independentReaderSeesTheSamePixels();
    void paletteDepths_data();
    void paletteDepths();
    void pngHoldsTheColoursOfTheBmp_data();
    void pngHoldsTheColoursOfTheBmp();
    void otherDepthsAreRefused_data();
    void otherDepthsAreRefused();
    void pictureFolderChoice_data();
    void pictureFolderChoice();
    void userPicturesFolder_data();
    void userPicturesFolder();
    void chosenFolder_data();
    void chosenFolder();
};

// A PNG (the journal's every frozen screen, "存" in PNG) loads none of Qt's image plugins: they
// would stay in memory for the rest of the run (0.2 MB with libjpeg).
void Saving::aPngIsWrittenWithoutImagePlugins() {
    if (imagePluginInMemory()) QSKIP("an image plugin was loaded before this test");
    const QImage img = gradient(37, 11);
    const QByteArray file = png::encode(img, trueColour);
    QVERIFY(file.startsWith("\x89PNG\r\n\x1a\n"));
    QVERIFY(!imagePluginInMemory());
}

void Saving::nextFreeNumber_data() {
    QTest::addColumn<PictureFileFormat>("fileFormat");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("written"); // by consecutive saves
    QTest::newRow("empty folder") << Bmp << QStringList{} << QStringList{"0001.bmp", "0002.bmp"};
    QTest::newRow("1 to 5 present")
        << Bmp << QStringList{"0001.bmp", "0002.bmp", "0003.bmp", "0004.bmp", "0005.bmp"}
        << QStringList{"0006.bmp"};
    QTest::newRow("gap filled first") << Bmp << QStringList{"0001.bmp", "0002.bmp", "0004.bmp"}
                                      << QStringList{"0003.bmp", "0005.bmp"};
    QTest::newRow("other names ignored")
        << Bmp << QStringList{"12.bmp", "00001.bmp", "0001.png"} << QStringList{"0001.bmp"};
    QTest::newRow("read-only counts, a dot file is another name")
        << Bmp << QStringList{"0001.bmp", ".0002.bmp"} << QStringList{"0002.bmp"};
    QStringList upTo999, upTo999Png, allBmp;
    for (int i = 1; i <= 999; ++i) {
        upTo999 << pictureFileName(i);
        upTo999Png << pictureFileName(i, Png);
    }
    allBmp = upTo999 + QStringList{"1000.bmp"};
    QTest::newRow("number 1000") << Bmp << upTo999 << QStringList{"1000.bmp"};

    // A PNG save counts the PNG files only, and a BMP save the BMP files only.
    QTest::newRow("PNG, empty folder")
        << Png << QStringList{} << QStringList{"0001.png", "0002.png"};
    QTest::newRow("PNG, BMP files do not count")
        << Png << QStringList{"0001.bmp", "0002.bmp", "0003.bmp"} << QStringList{"0001.png"};
    QTest::newRow("BMP, PNG files do not count")
        << Bmp << QStringList{"0001.png", "0002.png"} << QStringList{"0001.bmp", "0002.bmp"};
    QTest::newRow("PNG, mixed, its own gaps filled first")
        << Png << QStringList{"0001.png", "0003.png", "0002.bmp", "0004.bmp"}
        << QStringList{"0002.png", "0004.png"};
    QTest::newRow("PNG, other names ignored")
        << Png << QStringList{"12.png", "00001.png", "0001.PNG", "0001.png.bmp", "0001"}
        << QStringList{"0001.png"};
    QTest::newRow("PNG, read-only counts")
        << Png << QStringList{"0001.png"} << QStringList{"0002.png"};
    QTest::newRow("PNG, every BMP number taken") << Png << allBmp << QStringList{"0001.png"};
    QTest::newRow("PNG, number 1000")
        << Png << upTo999Png + QStringList{"1000.bmp"} << QStringList{"1000.png"};
}

void Saving::nextFreeNumber() {
    QFETCH(PictureFileFormat, fileFormat);
    QFETCH(QStringList, present);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    const QString folder = dir.filePath("prog/img/"); // created by the save
    QDir().mkpath(folder);
    for (const QString& name : present)
        touch(folder + name);
    for (const QString& name : {QStringLiteral("0001.bmp"), QStringLiteral("0001.png")})
        if (present.contains(name)) QFile(folder + name).setPermissions(QFile::ReadOwner);
    const QImage img = gradient(8, 4);
    for (const QString& name : written) {
        const SaveResult r = saveNextPicture(folder, &img, trueColour, fileFormat);
        QCOMPARE(r.status, SaveResult::Saved);
        QCOMPARE(QFileInfo(r.path).fileName(), name);
        QCOMPARE(contents(folder + name), encoded(fileFormat, img, trueColour));
    }
    for (const QString& name : present) // the files that were there are as they were
        QCOMPARE(contents(folder + name), QByteArray("x"));
    QCOMPARE(pictureFileName(7), QStringLiteral("0007.bmp"));
    QCOMPARE(pictureFileName(1000), QStringLiteral("1000.bmp"));
    QCOMPARE(pictureFileName(7, Bmp), QStringLiteral("0007.bmp"));
    QCOMPARE(pictureFileName(1000, Png), QStringLiteral("1000.png"));
}

void Saving::noPictureWritesNothing() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    const SaveResult r = saveNextPicture(folder, nullptr, trueColour);
    QCOMPARE(r.status, SaveResult::NoPicture);
    QVERIFY(QDir(folder).exists()); // the folder is still made
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
}

void Saving::folderNamedLikeThePicture() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QDir().mkpath(folder + "0001.bmp");
    const QImage img = gradient(4, 4);
    for (int i = 0; i < 2; ++i) {
        const SaveResult r = saveNextPicture(folder, &img, trueColour);
        QCOMPARE(r.status, SaveResult::Failed);
        QCOMPARE(
            r.message,
            QStringLiteral("Cannot create file \"%1\". Is a directory").arg(folder + "0001.bmp"));
    }
    QVERIFY(!QFile::exists(folder + "0002.bmp")); // never tried
}

void Saving::folderThatCannotBeMade() {
    QTemporaryDir dir;
    touch(dir.filePath("prog")); // a file where the program's folder would be
    const QString folder = dir.filePath("prog/img/");
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, trueColour);
    QCOMPARE(r.status, SaveResult::Failed);
    QCOMPARE(r.message,
             QStringLiteral("Cannot create file \"%1\". Not a directory").arg(folder + "0001.bmp"));
}

void Saving::unwritableFolder() {
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; ctest runs this test as an unprivileged user");
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QDir().mkpath(folder);
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, trueColour);
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.status, SaveResult::Failed);
    QCOMPARE(
        r.message,
        QStringLiteral("Cannot create file \"%1\". Permission denied").arg(folder + "0001.bmp"));
}

void Saving::allNumbersTaken_data() {
    QTest::addColumn<PictureFileFormat>("fileFormat");
    QTest::addColumn<QString>("range"); // as the message names it
    QTest::newRow("BMP") << Bmp << "0001.bmp to 1000.bmp";
    QTest::newRow("PNG") << Png << "0001.png to 1000.png";
}

void Saving::allNumbersTaken() {
    QFETCH(PictureFileFormat, fileFormat);
    QFETCH(QString, range);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QDir().mkpath(folder);
    for (int i = 1; i <= 1000; ++i)
        touch(folder + pictureFileName(i, fileFormat));
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, trueColour, fileFormat);
    QCOMPARE(r.status, SaveResult::Failed);
    QCOMPARE(r.message, QStringLiteral("All 1000 picture numbers are taken in the folder \"%1\" "
                                       "(%2); the picture was not saved")
                            .arg(folder, range));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1000);
    // Without a picture (right after "退出") there is nothing to save, and nothing to report.
    const SaveResult none = saveNextPicture(folder, nullptr, trueColour, fileFormat);
    QCOMPARE(none.status, SaveResult::NoPicture);
    QVERIFY(none.message.isEmpty());
}

void Saving::linkAtTheFreeNameIsNotFollowed_data() {
    QTest::addColumn<PictureFileFormat>("fileFormat");
    QTest::newRow("BMP") << Bmp;
    QTest::newRow("PNG") << Png;
}

void Saving::linkAtTheFreeNameIsNotFollowed() {
    QFETCH(PictureFileFormat, fileFormat);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QDir().mkpath(folder);
    const QString target = dir.filePath("precious.txt");
    touch(target);
    // A dangling link and a link to a file, both planted at free names.
    QVERIFY(QFile::link(dir.filePath("nowhere"), folder + pictureFileName(1, fileFormat)));
    QVERIFY(QFile::link(target, folder + pictureFileName(2, fileFormat)));
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, trueColour, fileFormat);
    QCOMPARE(r.status, SaveResult::Saved);
    QCOMPARE(r.path, folder + pictureFileName(3, fileFormat));
    QVERIFY(!QFile::exists(dir.filePath("nowhere")));
    QCOMPARE(QFileInfo(target).size(), 1);
}

// Another program takes the free name between the save's look-up and its create: the save
// moves on to the next number and leaves the other program's file as it was.
void Saving::nameTakenJustBeforeTheCreate_data() {
    QTest::addColumn<PictureFileFormat>("fileFormat");
    QTest::addColumn<QStringList>("planted"); // at each of the save's creates in turn
    QTest::addColumn<int>("savedAs");         // the number
    for (const PictureFileFormat f : {Bmp, Png}) {
        const char* kind = f == Png ? "PNG" : "BMP";
        QTest::addRow("%s, a file", kind) << f << QStringList{"file"} << 2;
        QTest::addRow("%s, a file, then the next number too", kind)
            << f << QStringList{"file", "file"} << 3;
        QTest::addRow("%s, a link to a file", kind) << f << QStringList{"link"} << 2;
    }
}

void Saving::nameTakenJustBeforeTheCreate() {
    QFETCH(PictureFileFormat, fileFormat);
    QFETCH(QStringList, planted);
    QFETCH(int, savedAs);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray theirs("BM another program's file, not the whiteboard's\n");
    const QString linkTarget = dir.filePath("theirs.bmp");
    QVERIFY(makeFile(linkTarget, theirs));
    QStringList creates; // the path of each create, in turn
    QList<bool> plantedOk;
    SaveHooks hooks;
    hooks.beforeCreate = [&](const QString& path) {
        const qsizetype k = creates.size();
        creates << path;
        if (k >= planted.size()) return;
        plantedOk << (planted[k] == "file" ? makeFile(path, theirs)
                                           : QFile::link(linkTarget, path));
    };
    const QImage img = gradient(16, 8);
    const SaveResult r = saveNextPicture(folder, &img, trueColour, fileFormat, hooks);
    QCOMPARE(plantedOk, QList<bool>(planted.size(), true));
    QCOMPARE(r.status, SaveResult::Saved);
    QCOMPARE(r.path, folder + pictureFileName(savedAs, fileFormat));
    QCOMPARE(contents(r.path), encoded(fileFormat, img, trueColour));
    // One create for every name taken at that moment, then the one that made the picture.
    QCOMPARE(creates.size(), planted.size() + 1);
    for (qsizetype k = 0; k < planted.size(); ++k) {
        const QString name = folder + pictureFileName(int(k) + 1, fileFormat);
        QCOMPARE(creates[k], name);
        QCOMPARE(QFileInfo(name).isSymLink(), planted[k] == "link");
        QCOMPARE(contents(name), theirs); // byte for byte (through the link: its target)
    }
    QCOMPARE(contents(linkTarget), theirs);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System).size(), planted.size() + 1);
}

void Saving::failedWriteLeavesNoFile_data() {
    QTest::addColumn<PictureFileFormat>("fileFormat");
    QTest::newRow("BMP") << Bmp;
    QTest::newRow("PNG") << Png;
}

void Saving::failedWriteLeavesNoFile() {
    QFETCH(PictureFileFormat, fileFormat);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    // Colours that do not repeat, so that even the PNG is many times the 1000 bytes written.
    QImage img(64, 64, QImage::Format_RGB32);
    std::uint32_t colour = 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, 0xFF000000u | ((colour = colour * 1664525u + 1013904223u) >> 8));
    QVERIFY(encoded(fileFormat, img, trueColour).size() > 4000);
    int calls = 0;
    SaveHooks hooks;
    hooks.write = [&](int fd, const void* data, size_t size) -> ssize_t {
        if (++calls == 1) return ::write(fd, data, std::min<size_t>(size, 1000)); // part of it
        errno = ENOSPC;
        return -1; // the medium is full
    };
    const SaveResult r = saveNextPicture(folder, &img, trueColour, fileFormat, hooks);
    QCOMPARE(calls, 2); // the file was under way when the medium filled up
    QCOMPARE(r.status, SaveResult::Failed);
    QCOMPARE(r.message, QStringLiteral("Stream write error"));
    const QString first = folder + pictureFileName(1, fileFormat);
    QVERIFY(!QFileInfo::exists(first)); // the number stays free
    QCOMPARE(saveNextPicture(folder, &img, trueColour, fileFormat).path, first);
    QCOMPARE(contents(first), encoded(fileFormat, img, trueColour));
}

// The program killed (SIGKILL) at a moment of a save, in a process of its own: in the middle
// of the file's bytes, or with them all on the disk just before the file takes its name. No
// name holds a cut-short file; what the kill left is a temporary file, which the next start
// removes; the save after it numbers on from 0001.
void Saving::aKillLeavesNoCutShortFile_data() {
    QTest::addColumn<PictureFileFormat>("fileFormat");
    QTest::addColumn<bool>("beforeTheName"); // else in the middle of the bytes
    for (const PictureFileFormat f : {Bmp, Png}) {
        const char* kind = f == Png ? "PNG" : "BMP";
        QTest::addRow("%s, in the middle of the bytes", kind) << f << false;
        QTest::addRow("%s, just before the name", kind) << f << true;
    }
}

void Saving::aKillLeavesNoCutShortFile() {
    QFETCH(PictureFileFormat, fileFormat);
    QFETCH(bool, beforeTheName);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QVERIFY(QDir().mkpath(folder));
    QImage img(64, 64, QImage::Format_RGB32); // colours that do not repeat: a PNG of kilobytes
    std::uint32_t colour = 7;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, 0xFF000000u | ((colour = colour * 1664525u + 1013904223u) >> 8));
    const QByteArray whole = encoded(fileFormat, img, trueColour);
    QVERIFY(whole.size() > 2000);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        SaveHooks hooks;
        if (beforeTheName)
            hooks.beforeCreate = [](const QString&) { raise(SIGKILL); };
        else
            hooks.write = [](int fd, const void* data, size_t size) -> ssize_t {
                const ssize_t n = ::write(fd, data, std::min<size_t>(size, 1000));
                raise(SIGKILL);
                return n;
            };
        saveNextPicture(folder, &img, trueColour, fileFormat, hooks);
        _exit(0); // not reached: the kill came first
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const QString first = folder + pictureFileName(1, fileFormat);
    QVERIFY2(!QFileInfo::exists(first), "a cut-short file has the picture's name");
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left.size(), 1);
    QVERIFY(left[0].startsWith(QStringLiteral(".tavrel-saving-%1-").arg(child)));
    QCOMPARE(QFileInfo(folder + left[0]).size(), beforeTheName ? whole.size() : 1000);
    removeLeftSaves(folder); // the next start
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    const SaveResult r = saveNextPicture(folder, &img, trueColour, fileFormat);
    QCOMPARE(r.path, first);
    QCOMPARE(contents(first), whole);
}

// What the start removes: a temporary file whose process is gone, or that has this process's
// number (from an earlier run); never another running copy's, a file of another name, or a
// picture (a kill between the picture's name and the temporary's removal leaves two names of
// one file: the picture stays whole).
void Saving::leftTemporariesGoAtTheStart() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QVERIFY(QDir().mkpath(folder));
    const pid_t gone = fork(); // a process that has ended
    if (gone == 0) _exit(0);
    QCOMPARE(waitpid(gone, nullptr, 0), gone);
    const QString ofGone = QStringLiteral(".tavrel-saving-%1-0000abcd").arg(gone);
    const QString ofThis = QStringLiteral(".tavrel-saving-%1-00001234").arg(getpid());
    const QString ofInit = QStringLiteral(".tavrel-saving-1-0000abcd"); // pid 1 runs
    const QString linked = QStringLiteral(".tavrel-saving-%1-0000beef").arg(gone);
    const QStringList others{"0001.bmp", ".0002.bmp", ".tavrel-saving-x-1", "tavrel-saving-5-1"};
    for (const QString& name : QStringList{ofGone, ofThis, ofInit} + others)
        QVERIFY(makeFile(folder + name, "x"));
    QVERIFY(makeFile(folder + "0003.bmp", "a whole picture"));
    QCOMPARE(::link(QFile::encodeName(folder + "0003.bmp").constData(),
                    QFile::encodeName(folder + linked).constData()),
             0);
    removeLeftSaves(folder);
    QStringList stay = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList wanted = others + QStringList{ofInit, "0003.bmp"};
    wanted.sort();
    QCOMPARE(stay, wanted);
    QCOMPARE(contents(folder + "0003.bmp"), QByteArray("a whole picture"));
}

// Saves racing in one folder (threads here, as two copies of the program would) each take a
// name of their own: every number once, each file whole.
void Saving::racingSavesTakeTheirOwnNames() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    constexpr int threads = 8, each = 5;
    std::vector<QImage> pictures;
    for (int t = 0; t < threads; ++t)
        pictures.push_back(filled(32, 16, 0x102030u * std::uint32_t(t + 1)));
    std::vector<std::vector<SaveResult>> results(threads);
    std::vector<std::thread> savers;
    for (int t = 0; t < threads; ++t)
        savers.emplace_back([&, t] {
            for (int k = 0; k < each; ++k)
                results[std::size_t(t)].push_back(
                    saveNextPicture(folder, &pictures[std::size_t(t)], trueColour));
        });
    for (std::thread& s : savers)
        s.join();
    QSet<QString> names;
    for (int t = 0; t < threads; ++t)
        for (const SaveResult& r : results[std::size_t(t)]) {
            QCOMPARE(r.status, SaveResult::Saved);
            QVERIFY2(!names.contains(r.path), qPrintable(r.path + " was taken twice"));
            names.insert(r.path);
            QCOMPARE(contents(r.path), bmp::encode(pictures[std::size_t(t)], trueColour));
        }
    QStringList wanted;
    for (int i = 1; i <= threads * each; ++i)
        wanted << pictureFileName(i);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), wanted);
}

// A folder on a file system without hard links (FAT, on a USB stick) names the file by a rename
// that refuses to replace; one with neither makes the name exclusively and copies the file in.
// Either way: the next free number, a name taken meanwhile moves it on, nothing replaced,
// nothing left behind.
void Saving::namedWithoutHardLinks_data() {
    QTest::addColumn<bool>("noRename"); // neither a link nor a rename that refuses to replace
    QTest::newRow("no hard links") << false;
    QTest::newRow("no hard links, no rename that refuses to replace") << true;
}

void Saving::namedWithoutHardLinks() {
    QFETCH(bool, noRename);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(makeFile(folder + "0001.bmp", "theirs 1"));
    int links = 0, renames = 0;
    SaveHooks hooks;
    hooks.naming.link = [&](const char*, const char*) {
        ++links;
        errno = EPERM; // as FAT answers
        return -1;
    };
    if (noRename)
        hooks.naming.renameNoReplace = [&](const char*, const char*) {
            ++renames;
            errno = EINVAL; // the flag not known here
            return -1;
        };
    hooks.beforeCreate = [&, taken = false](const QString& path) mutable {
        if (taken) return;
        taken = true;
        QVERIFY(makeFile(path, "theirs 2")); // 0002.bmp taken in the meantime
    };
    const QImage img = gradient(16, 8);
    const SaveResult r = saveNextPicture(folder, &img, trueColour, Bmp, hooks);
    QCOMPARE(r.status, SaveResult::Saved);
    QCOMPARE(r.path, folder + "0003.bmp");
    QCOMPARE(contents(r.path), bmp::encode(img, trueColour));
    QCOMPARE(links, 2); // 0002.bmp, then 0003.bmp
    QCOMPARE(renames, noRename ? 2 : 0);
    QCOMPARE(contents(folder + "0001.bmp"), QByteArray("theirs 1"));
    QCOMPARE(contents(folder + "0002.bmp"), QByteArray("theirs 2"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"0001.bmp", "0002.bmp", "0003.bmp"}));
}

void Saving::headersAndSizes() {
    QCOMPARE(bmp::fileSize(1920, 1080, trueColour), 8294454);
    const QByteArray f = bmp::encode(gradient(1920, 1080), trueColour);
    QCOMPARE(f.size(), 8294454);
    QCOMPARE(f.left(2), QByteArray("BM"));
    QCOMPARE(u32(f, 2), 8294454u);
    QCOMPARE(u32(f, 6), 0u);
    QCOMPARE(u32(f, 10), 54u);
    QCOMPARE(u32(f, 14), 40u);
    QCOMPARE(u32(f, 18), 1920u);
    QCOMPARE(u32(f, 22), 1080u); // positive: bottom-up
    QCOMPARE(static_cast<int>(f[26]), 1);
    QCOMPARE(static_cast<int>(f[28]), 32);
    QCOMPARE(u32(f, 30), 0u);
    QCOMPARE(u32(f, 34), 1920u * 1080u * 4u);
    QCOMPARE(u32(f, 46), 0u);
    // The first row in the file is the bottom row of the picture: blue, green, red.
    const QImage img = gradient(1920, 1080);
    const QRgb bottomLeft = img.pixel(0, 1079);
    QCOMPARE(static_cast<std::uint8_t>(f[54]), qBlue(bottomLeft));
    QCOMPARE(static_cast<std::uint8_t>(f[55]), qGreen(bottomLeft));
    QCOMPARE(static_cast<std::uint8_t>(f[56]), qRed(bottomLeft));
}

// A frozen screen holds 0 in each pixel's unused top byte, drawn pixels 255. The file holds 0
// there for every pixel: ImageMagick, which takes a non-zero fourth byte for alpha, reads a
// picture without alpha, with the same pixels as Python's imaging library reads.
void Saving::unusedByteIsZero() {
    const int w = 23, h = 9;
    QImage captured = gradient(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(captured.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = x < 12 ? row[x] & 0xFFFFFFu : row[x] | 0xFF000000u; // captured / drawn
    }
    QTemporaryDir dir;
    const SaveResult r = saveNextPicture(dir.filePath("img/"), &captured, trueColour);
    QCOMPARE(r.status, SaveResult::Saved);
    QFile file(r.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray f = file.readAll();
    int nonZero = 0;
    for (qsizetype i = 54 + 3; i < f.size(); i += 4)
        nonZero += f[i] != 0;
    QCOMPARE(nonZero, 0);
    const QStringList pixels = readWithPil(r.path, QSize(w, h));
    QCOMPARE(pixels.size(), w * h);
    for (int i = 0; i < pixels.size(); ++i)
        QCOMPARE(pixels[i].toUInt(nullptr, 16), captured.pixel(i % w, i / w) & 0xFFFFFFu);
    QProcess identify;
    identify.start(QStringLiteral("identify"), {"-format", "%[channels] %A", r.path});
    if (!identify.waitForStarted()) QSKIP("ImageMagick's identify is not installed");
    QVERIFY(identify.waitForFinished(30000));
    const QString told = QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
    QVERIFY2(told == QLatin1String("srgb False") || told == QLatin1String("srgb Undefined"),
             qPrintable(told));
}

void Saving::twentyFourBitRows() {
    QCOMPARE(bmp::rowStride(1366, 24), 4100);
    const QByteArray f = bmp::encode(gradient(1366, 3), PixelFormat::withBits(24));
    QCOMPARE(f.size(), 54 + 3 * 4100);
    QCOMPARE(u32(f, 34), 3u * 4100u);
    QCOMPARE(static_cast<int>(f[28]), 24);
}

void Saving::independentReaderSeesTheSamePixels_data() {
    QTest::addColumn<PixelFormat>("format");
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("pixelsAt");
    // What a screen of that format shows of each channel: the masks' top bits.
    QTest::addColumn<uint>("keptBits");
    QTest::newRow("32 bits") << trueColour << 0 << 54 << 0xFFFFFFu;
    QTest::newRow("24 bits") << PixelFormat::withBits(24) << 0 << 54 << 0xFFFFFFu;
    QTest::newRow("16 bits, 5-6-5")
        << PixelFormat{16, 0xF800, 0x07E0, 0x001F, {}} << 3 << 66 << 0xF8FCF8u;
    QTest::newRow("16 bits, 5-5-5")
        << PixelFormat{16, 0x7C00, 0x03E0, 0x001F, {}} << 3 << 66 << 0xF8F8F8u;
}

void Saving::independentReaderSeesTheSamePixels() {
    QFETCH(PixelFormat, format);
    QFETCH(int, compression);
    QFETCH(int, pixelsAt);
    QFETCH(uint, keptBits);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    const QImage img = gradient(37, 11); // odd width: padded rows at 24 and 16 bits
    const SaveResult r = saveNextPicture(folder, &img, format);
    QCOMPARE(r.status, SaveResult::Saved);
    QFile file(r.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray f = file.readAll();
    QCOMPARE(static_cast<int>(f[28]), format.bitsPerPixel);
    QCOMPARE(u32(f, 30), uint(compression));
    QCOMPARE(u32(f, 10), uint(pixelsAt));
    QCOMPARE(qint64(f.size()), bmp::fileSize(37, 11, format));
    // Python's imaging library reads it back: the same pixels, as far as the format keeps them.
    const QStringList pixels = readWithPil(r.path, QSize(37, 11));
    QCOMPARE(pixels.size(), 37 * 11);
    for (int i = 0; i < pixels.size(); ++i) {
        const uint want = img.pixel(i % 37, i / 37) & keptBits;
        QCOMPARE(pixels[i].toUInt(nullptr, 16) & keptBits, want);
    }
}

void Saving::paletteDepths_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<uint>("nearestToRed"); // the grey closest to pure red in the palette
    QTest::newRow("8 bits") << 8 << 0x555555u;
    QTest::newRow("4 bits") << 4 << 0x555555u;
    QTest::newRow("1 bit") << 1 << 0x000000u;
}

void Saving::paletteDepths() {
    QFETCH(int, bits);
    QFETCH(uint, nearestToRed);
    // A palette of 2^bits grey levels and a picture of colours taken from it, plus one that
    // is not in it (it gets the nearest entry).
    PixelFormat format{bits, 0, 0, 0, {}};
    const int entries = 1 << bits;
    for (int i = 0; i < entries; ++i) {
        const int v = entries == 1 ? 0 : i * 255 / (entries - 1);
        format.palette << qRgb(v, v, v);
    }
    QImage img(13, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            img.setPixel(x, y, format.palette[(x + 3 * y) % entries]);
    img.setPixel(12, 4, qRgb(255, 0, 0));
    QTemporaryDir dir;
    const SaveResult r = saveNextPicture(dir.filePath("img/"), &img, format);
    QCOMPARE(r.status, SaveResult::Saved);
    QFile file(r.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray f = file.readAll();
    QCOMPARE(u32(f, 46), uint(entries)); // colours used: the whole table
    QCOMPARE(u32(f, 10), uint(54 + 4 * entries));
    const QStringList pixels = readWithPil(r.path, QSize(13, 5));
    for (int i = 0; i < pixels.size(); ++i) {
        const QRgb want = i == 12 + 4 * 13 ? nearestToRed : img.pixel(i % 13, i / 13);
        QCOMPARE(pixels[i].toUInt(nullptr, 16), want & 0xFFFFFF);
    }
}

// A PNG holds what the BMP of the same save holds: the picture's colours at 24 and 32 bits
// (without an alpha channel), at fewer bits the screen's share of them. Python's imaging
// library reads the PNG; the BMP is read as the program itself reads a BMP back.
void Saving::pngHoldsTheColoursOfTheBmp_data() {
    QTest::addColumn<PixelFormat>("format");
    QTest::addColumn<bool>("withAlpha"); // the picture has an alpha channel, some of it clear
    // What the format keeps of each colour: the masks' top bits; nothing certain of a colour
    // at palette depths (it becomes the nearest entry).
    QTest::addColumn<uint>("keptBits");
    PixelFormat cube{8, 0, 0, 0, {}}; // 6 x 6 x 6 colours and 40 greys
    for (int i = 0; i < 256; ++i)
        cube.palette << (i < 216 ? qRgb(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51)
                                 : qRgb((i - 216) * 6, (i - 216) * 6, (i - 216) * 6));
    const PixelFormat mono{1, 0, 0, 0, {qRgb(0, 0, 0), qRgb(255, 255, 255)}};
    QTest::newRow("32 bits") << trueColour << false << 0xFFFFFFu;
    QTest::newRow("32 bits, a picture with alpha") << trueColour << true << 0xFFFFFFu;
    QTest::newRow("32 bits, masks in another order")
        << PixelFormat{32, 0x0000FF, 0x00FF00, 0xFF0000, {}} << false << 0xFFFFFFu;
    QTest::newRow("24 bits") << PixelFormat::withBits(24) << false << 0xFFFFFFu;
    QTest::newRow("16 bits, 5-6-5")
        << PixelFormat{16, 0xF800, 0x07E0, 0x001F, {}} << false << 0xF8FCF8u;
    QTest::newRow("16 bits, 5-5-5, a picture with alpha")
        << PixelFormat{16, 0x7C00, 0x03E0, 0x001F, {}} << true << 0xF8F8F8u;
    QTest::newRow("8 bits, a colour cube") << cube << false << 0u;
    QTest::newRow("1 bit") << mono << false << 0u;
}

void Saving::pngHoldsTheColoursOfTheBmp() {
    QFETCH(PixelFormat, format);
    QFETCH(bool, withAlpha);
    QFETCH(uint, keptBits);
    QImage img = gradient(37, 11); // odd width: padded rows in the BMP
    if (withAlpha) {
        img = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, (img.pixel(x, y) & 0xFFFFFFu) | uint((x * 29 + y) & 0xFF) << 24);
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    const SaveResult png = saveNextPicture(folder, &img, format, Png);
    const SaveResult bmp = saveNextPicture(folder, &img, format, Bmp);
    QCOMPARE(png.status, SaveResult::Saved);
    QCOMPARE(bmp.status, SaveResult::Saved);
    QCOMPARE(png.path, folder + "0001.png");
    QCOMPARE(bmp.path, folder + "0001.bmp");
    QString kind;
    const QStringList pixels = readWithPil(png.path, img.size(), &kind);
    // A PNG without an alpha channel, and without a colour marked transparent.
    QVERIFY2(QStringList({"PNG RGB", "PNG P", "PNG L", "PNG 1"}).contains(kind), qPrintable(kind));
    QCOMPARE(pixels.size(), 37 * 11);
    const QImage fromBmp = readWithQt(bmp.path, "bmp");
    QCOMPARE(fromBmp.size(), img.size());
    qsizetype changed = 0; // pixels whose colour the file does not hold as it is
    for (int i = 0; i < pixels.size(); ++i) {
        const int x = i % 37, y = i / 37;
        const uint got = pixels[i].toUInt(nullptr, 16);
        QCOMPARE(got, fromBmp.pixel(x, y) & 0xFFFFFFu);
        QCOMPARE(got & keptBits, img.pixel(x, y) & keptBits);
        if (got != (img.pixel(x, y) & 0xFFFFFFu)) ++changed;
    }
    // Where the format keeps every colour the PNG is the picture itself; where it does not,
    // the PNG has the BMP's colours, not the picture's.
    QCOMPARE(changed > 0, keptBits != 0xFFFFFFu);
}

void Saving::otherDepthsAreRefused_data() {
    QTest::addColumn<PictureFileFormat>("fileFormat");
    QTest::addColumn<QString>("kind"); // as the message names it
    QTest::newRow("BMP") << Bmp << "BMP";
    QTest::newRow("PNG") << Png << "PNG";
}

void Saving::otherDepthsAreRefused() {
    QFETCH(PictureFileFormat, fileFormat);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    const QImage img = gradient(8, 8);
    for (int bits : {2, 15, 48}) {
        const SaveResult r = saveNextPicture(folder, &img, PixelFormat::withBits(bits), fileFormat);
        QCOMPARE(r.status, SaveResult::Failed);
        QCOMPARE(r.message, QStringLiteral("A picture of %1 bits per pixel cannot be saved as a %2 "
                                           "file (1, 4, 8, 16, 24 and 32 bits can)")
                                .arg(QString::number(bits), kind));
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty()); // nothing written
    }
}

// Where a save goes: beside the program while that can be written, else the user's pictures.
void Saving::pictureFolderChoice_data() {
    QTest::addColumn<QString>("setUp"); // what stands beside the program
    QTest::addColumn<bool>("rootWritesAnyway");
    QTest::addColumn<bool>("hasUserPictures");
    QTest::addColumn<QString>("chosen"); // "beside" or "pictures"
    QTest::newRow("img missing, folder writable") << "" << false << true << "beside";
    QTest::newRow("img present") << "img" << false << true << "beside";
    QTest::newRow("img is a file") << "img-file" << false << true << "pictures";
    QTest::newRow("program folder is a file") << "prog-file" << false << true << "pictures";
    QTest::newRow("img read-only") << "img-readonly" << true << true << "pictures";
    QTest::newRow("program folder read-only") << "prog-readonly" << true << true << "pictures";
    QTest::newRow("no pictures folder named") << "img-file" << false << false << "beside";
}

void Saving::pictureFolderChoice() {
    QFETCH(QString, setUp);
    QFETCH(bool, rootWritesAnyway);
    QFETCH(bool, hasUserPictures);
    QFETCH(QString, chosen);
    if (rootWritesAnyway && geteuid() == 0)
        QSKIP("root writes into read-only folders; ctest runs this test as an unprivileged user");
    QTemporaryDir dir;
    const QString prog = dir.filePath("prog");
    const QString beside = prog + "/img/";
    const QString pictures = hasUserPictures ? dir.filePath("Pictures/Tavrel白板/") : QString();
    if (setUp == "prog-file")
        touch(prog);
    else
        QVERIFY(QDir().mkpath(prog));
    if (setUp == "img" || setUp == "img-readonly") QVERIFY(QDir().mkpath(beside));
    if (setUp == "img-file") touch(prog + "/img");
    const QString locked = setUp == "img-readonly" ? beside : setUp == "prog-readonly" ? prog : "";
    if (!locked.isEmpty()) QFile(locked).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    const QString folder = choosePictureFolder(beside, pictures);

    // The choice holds for the save: the picture lands where it was chosen.
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, trueColour);
    if (!locked.isEmpty())
        QFile(locked).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(folder, chosen == "beside" ? beside : pictures);
    if (setUp == "img-file" && !hasUserPictures) {
        QCOMPARE(r.status, SaveResult::Failed); // the usual error, naming the program's folder
        QVERIFY2(r.message.startsWith(QStringLiteral("Cannot create file \"%1").arg(beside)),
                 qPrintable(r.message));
    } else {
        QCOMPARE(r.status, SaveResult::Saved);
        QCOMPARE(r.path, folder + "0001.bmp");
        QVERIFY(QFile::exists(r.path));
    }
    if (chosen == "pictures") QVERIFY(!QFile::exists(beside + "0001.bmp"));
}

// The user's pictures folder as the desktop names it (XDG user directories), with the
// program's own sub-folder.
void Saving::userPicturesFolder_data() {
    QTest::addColumn<QByteArray>("userDirs"); // contents of user-dirs.dirs, or none
    QTest::addColumn<QString>("expected");    // below HOME
    QTest::newRow("default") << QByteArray() << "Pictures/Tavrel白板/";
    QTest::newRow("named by the desktop")
        << QByteArray("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n") << "Bilder/Tavrel白板/";
}

void Saving::userPicturesFolder() {
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    if (!userDirs.isEmpty()) {
        QVERIFY(QDir().mkpath(home.filePath(".config")));
        QFile f(home.filePath(".config/user-dirs.dirs"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(userDirs);
    }
    const QString folder = saveFolderInUserPictures();
    qputenv("HOME", oldHome);
    if (!oldConfig.isNull()) qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(folder, home.filePath(expected));
}

// A folder the user chose: made with its parents when missing; when it cannot be made or
// written, the save says why as it would anywhere. None chosen leaves the usual choice.
void Saving::chosenFolder_data() {
    QTest::addColumn<QString>("setUp");   // "file", "folder" (with 0001.png in it), "locked"
    QTest::addColumn<QString>("chosen");  // below the temporary folder, which is the current one
    QTest::addColumn<bool>("relative");   // given as it is, not below the temporary folder
    QTest::addColumn<QString>("folder");  // what pictureFolder gives, below the temporary folder
    QTest::addColumn<QString>("outcome"); // the file saved, or the end of the error
    QTest::newRow("missing, with its parents")
        << ""
        << "shots/2024/week 3" << false << "shots/2024/week 3/"
        << "0001.png";
    QTest::newRow("present, with a trailing slash") << "folder"
                                                    << "shots/" << false << "shots/"
                                                    << "0002.png";
    QTest::newRow("relative") << ""
                              << "rel/shots" << true << "rel/shots/"
                              << "0001.png";
    QTest::newRow("with dots") << ""
                               << "a/../shots/./x" << false << "shots/x/"
                               << "0001.png";
    QTest::newRow("under a regular file") << "file"
                                          << "file/shots" << false << "file/shots/"
                                          << "Not a directory";
    QTest::newRow("a regular file") << "file"
                                    << "file" << false << "file/"
                                    << "Not a directory";
    QTest::newRow("read-only") << "locked"
                               << "locked" << false << "locked/"
                               << "Permission denied";
    QTest::newRow("under a read-only folder") << "locked"
                                              << "locked/shots" << false << "locked/shots/"
                                              << "No such file or directory";
    QTest::newRow("none chosen") << ""
                                 << "" << true << ""
                                 << "";
}

void Saving::chosenFolder() {
    QFETCH(QString, setUp);
    QFETCH(QString, chosen);
    QFETCH(bool, relative);
    QFETCH(QString, folder);
    QFETCH(QString, outcome);
    if (setUp == "locked" && geteuid() == 0)
        QSKIP("root writes into read-only folders; ctest runs this test as an unprivileged user");
    QTemporaryDir dir;
    const QString base = dir.path() + '/';
    if (setUp == "file") touch(base + "file");
    if (setUp == "folder") {
        QVERIFY(QDir().mkpath(base + "shots"));
        touch(base + "shots/0001.png");
    }
    if (setUp == "locked") {
        QVERIFY(QDir().mkpath(base + "locked"));
        QFile(base + "locked").setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(base));
    const QString beside = saveFolderBesideProgram();
    const bool besideWasThere = QFileInfo::exists(beside);
    const QString got = pictureFolder(relative ? chosen : base + chosen);
    const bool made = QFileInfo(got).isDir(); // by the choice, before any save
    QVERIFY(QDir::setCurrent(current));
    if (chosen.isEmpty()) {
        const QString usual = choosePictureFolder(beside, saveFolderInUserPictures());
        if (!besideWasThere) QDir().rmdir(beside); // made by the choice, beside the test
        QCOMPARE(got, usual);
        return;
    }
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(got, &img, trueColour, Png);
    if (setUp == "locked")
        QFile(base + "locked")
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(got, base + folder);
    if (outcome.endsWith(".png")) {
        QVERIFY(made);
        QCOMPARE(r.status, SaveResult::Saved);
        QCOMPARE(r.path, base + folder + outcome);
        QCOMPARE(contents(r.path), png::encode(img, trueColour));
    } else {
        QCOMPARE(r.status, SaveResult::Failed);
        QCOMPARE(r.message, QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(base + folder + "0001.png", outcome));
    }
}

QTEST_GUILESS_MAIN(Saving)
#include "tst_saving.moc"
