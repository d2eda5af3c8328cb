// Saving: the next free number in a folder, the BMP layout, errors, and the safety rules
// (no existing file touched, no partial file left, links not followed).

#include "BmpFile.h"
#include "NumberedPictures.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using testpic::gradient;

namespace {

void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

std::uint32_t u32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

} // namespace

class Saving : public QObject {
    Q_OBJECT
private slots:
    void nextFreeNumber_data();
    void nextFreeNumber();
    void noPictureWritesNothing();
    void folderNamedLikeThePicture();
    void folderThatCannotBeMade();
    void unwritableFolder();
    void allNumbersTaken();
    void linkAtTheFreeNameIsNotFollowed();
    void failedWriteLeavesNoFile();
    void headersAndSizes();
    void twentyFourBitRows();
    void independentReaderSeesTheSamePixels();
};

void Saving::nextFreeNumber_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("written"); // by consecutive saves
    QTest::newRow("empty folder") << QStringList{} << QStringList{"0001.bmp", "0002.bmp"};
    QTest::newRow("1 to 5 present")
        << QStringList{"0001.bmp", "0002.bmp", "0003.bmp", "0004.bmp", "0005.bmp"}
        << QStringList{"0006.bmp"};
    QTest::newRow("gap filled first")
        << QStringList{"0001.bmp", "0002.bmp", "0004.bmp"} << QStringList{"0003.bmp", "0005.bmp"};
    QTest::newRow("other names ignored")
        << QStringList{"12.bmp", "00001.bmp", "0001.png"} << QStringList{"0001.bmp"};
    QTest::newRow("read-only counts, a dot file is another name")
        << QStringList{"0001.bmp", ".0002.bmp"} << QStringList{"0002.bmp"};
    QStringList upTo999;
    for (int i = 1; i <= 999; ++i)
        upTo999 << pictureFileName(i);
    QTest::newRow("number 1000") << upTo999 << QStringList{"1000.bmp"};
}

void Saving::nextFreeNumber() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    const QString folder = dir.filePath("prog/img/"); // created by the save
    QDir().mkpath(folder);
    for (const QString& name : present)
        touch(folder + name);
    if (present.contains("0001.bmp")) QFile(folder + "0001.bmp").setPermissions(QFile::ReadOwner);
    const QImage img = gradient(8, 4);
    for (const QString& name : written) {
        const SaveResult r = saveNextPicture(folder, &img, 32);
        QCOMPARE(r.status, SaveResult::Saved);
        QCOMPARE(QFileInfo(r.path).fileName(), name);
        QVERIFY(QFile::exists(folder + name));
    }
    QCOMPARE(pictureFileName(7), QStringLiteral("0007.bmp"));
    QCOMPARE(pictureFileName(1000), QStringLiteral("1000.bmp"));
}

void Saving::noPictureWritesNothing() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    const SaveResult r = saveNextPicture(folder, nullptr, 32);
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
        const SaveResult r = saveNextPicture(folder, &img, 32);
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
    const SaveResult r = saveNextPicture(folder, &img, 32);
    QCOMPARE(r.status, SaveResult::Failed);
    QCOMPARE(r.message,
             QStringLiteral("Cannot create file \"%1\". Not a directory").arg(folder + "0001.bmp"));
}

void Saving::unwritableFolder() {
    if (geteuid() == 0) QSKIP("root writes into read-only folders");
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QDir().mkpath(folder);
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, 32);
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.status, SaveResult::Failed);
    QCOMPARE(
        r.message,
        QStringLiteral("Cannot create file \"%1\". Permission denied").arg(folder + "0001.bmp"));
}

void Saving::allNumbersTaken() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QDir().mkpath(folder);
    for (int i = 1; i <= 1000; ++i)
        touch(folder + pictureFileName(i));
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, 32);
    QCOMPARE(r.status, SaveResult::Failed);
    QVERIFY(r.message.contains(QStringLiteral("All 1000")));
    QVERIFY(r.message.contains(folder));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1000);
}

void Saving::linkAtTheFreeNameIsNotFollowed() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    QDir().mkpath(folder);
    const QString target = dir.filePath("precious.txt");
    touch(target);
    // A dangling link and a link to a file, both planted at free names.
    QVERIFY(QFile::link(dir.filePath("nowhere"), folder + "0001.bmp"));
    QVERIFY(QFile::link(target, folder + "0002.bmp"));
    const QImage img = gradient(4, 4);
    const SaveResult r = saveNextPicture(folder, &img, 32);
    QCOMPARE(QFileInfo(r.path).fileName(), QStringLiteral("0003.bmp"));
    QVERIFY(!QFile::exists(dir.filePath("nowhere")));
    QCOMPARE(QFileInfo(target).size(), 1);
}

void Saving::failedWriteLeavesNoFile() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    const QImage img = gradient(64, 64);
    int calls = 0;
    SaveHooks hooks;
    hooks.write = [&](int fd, const void* data, size_t size) -> ssize_t {
        if (++calls == 1) return ::write(fd, data, std::min<size_t>(size, 1000)); // part of it
        errno = ENOSPC;
        return -1; // the medium is full
    };
    const SaveResult r = saveNextPicture(folder, &img, 32, hooks);
    QCOMPARE(r.status, SaveResult::Failed);
    QCOMPARE(r.message, QStringLiteral("Stream write error"));
    QVERIFY(!QFile::exists(folder + "0001.bmp")); // the number stays free
    QCOMPARE(saveNextPicture(folder, &img, 32).path, folder + "0001.bmp");
}

void Saving::headersAndSizes() {
    QCOMPARE(bmp::fileSize(1920, 1080, 32), 8294454);
    const QByteArray f = bmp::encode(gradient(1920, 1080), 32);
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

void Saving::twentyFourBitRows() {
    QCOMPARE(bmp::rowStride(1366, 24), 4100);
    const QByteArray f = bmp::encode(gradient(1366, 3), 24);
    QCOMPARE(f.size(), 54 + 3 * 4100);
    QCOMPARE(u32(f, 34), 3u * 4100u);
    QCOMPARE(static_cast<int>(f[28]), 24);
}

void Saving::independentReaderSeesTheSamePixels() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("img/");
    for (int depth : {32, 24}) {
        const QImage img = gradient(37, 11); // odd width: padded rows at 24 bits
        const SaveResult r = saveNextPicture(folder, &img, depth);
        QCOMPARE(r.status, SaveResult::Saved);
        QProcess py;
        py.start("/usr/bin/python3",
                 {"-c",
                  "import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1]).convert('RGB')\n"
                  "print(im.size[0], im.size[1])\n"
                  "print(' '.join('%02x%02x%02x' % p for p in im.getdata()))",
                  r.path});
        QVERIFY(py.waitForFinished(30000));
        QCOMPARE(py.exitCode(), 0);
        const QStringList lines = QString::fromLatin1(py.readAllStandardOutput()).split('\n');
        QCOMPARE(lines[0], QStringLiteral("37 11"));
        const QStringList pixels = lines[1].split(' ');
        QCOMPARE(pixels.size(), 37 * 11);
        for (int i = 0; i < pixels.size(); ++i)
            QCOMPARE(pixels[i].toUInt(nullptr, 16), img.pixel(i % 37, i / 37) & 0xFFFFFF);
    }
}

QTEST_GUILESS_MAIN(Saving)
#include "tst_saving.moc"
