#include "NumberedPictures.h"

#include "BmpFile.h"
#include "PdfFile.h"
#include "PngFile.h"
#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int firstNumber = 1;
constexpr int lastNumber = 1000;

// The system's description of an error, without trailing blanks and full stops.
QString systemMessage(int error) {
    QString m = QString::fromLocal8Bit(std::strerror(error));
    while (!m.isEmpty() && (m.back() == QLatin1Char(' ') || m.back() == QLatin1Char('.')))
        m.chop(1);
    return m;
}

QString cannotCreate(const QString& path, int error) {
    return QCoreApplication::translate("NumberedPictures", "Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), systemMessage(error));
}

// A name counts as taken when anything but a folder stands under it (a link included).
bool fileExists(const QByteArray& path) {
    struct stat st {};
    if (lstat(path.constData(), &st) != 0) return false;
    return !S_ISDIR(st.st_mode);
}

// The name of the kind of file in messages: "BMP" or "PNG".
QString formatName(PictureFileFormat fileFormat) {
    return pictureFileExtension(fileFormat).toUpper();
}

QByteArray encodeAs(PictureFileFormat fileFormat, const QImage& picture,
                    const PixelFormat& format) {
    return fileFormat == PictureFileFormat::Png ? png::encode(picture, format)
                                                : bmp::encode(picture, format);
}

} // namespace

QString pictureFileExtension(PictureFileFormat fileFormat) {
    return fileFormat == PictureFileFormat::Png ? QStringLiteral("png") : QStringLiteral("bmp");
}

QString pictureFileName(int number, PictureFileFormat fileFormat) {
    return QStringLiteral("%1.%2")
        .arg(number, 4, 10, QLatin1Char('0'))
        .arg(pictureFileExtension(fileFormat));
}

SaveResult saveNextPicture(const QString& folder, const QImage* picture, const PixelFormat& format,
                           const SaveHooks& hooks) {
    return saveNextPicture(folder, picture, format, PictureFileFormat::Bmp, hooks);
}

namespace {
// The next free number's file of the folder, with the given ending, written safely: made whole
// under a temporary name and on the disk before it gets the free name, which it takes without
// ever replacing a file (a name taken in the meantime moves it on to the next number). encode
// makes the bytes once, when a free number is found (it returns an error's text, or an empty
// one). Without a picture nothing is written and a name is still reported.
SaveResult saveNextNumbered(const QString& folder, const QString& extension, bool hasPicture,
                            const std::function<QString(QByteArray&)>& encode,
                            const SaveHooks& hooks) {
    QDir().mkpath(folder); // a failure shows when the file cannot be made
    auto nameOf = [&](int i) { return QString::asprintf("%.4d.", i) + extension; };
    auto pathOf = [&](int i) { return QDir(folder).filePath(nameOf(i)); };
    auto allTaken = [&] {
        return SaveResult{
            SaveResult::Failed, folder,
            QCoreApplication::translate("NumberedPictures",
                                        "All 1000 picture numbers are taken in the folder \"%1\" "
                                        "(%2 to %3); the picture was not saved")
                .arg(QDir::toNativeSeparators(folder), nameOf(firstNumber), nameOf(lastNumber))};
    };
    int free = firstNumber;
    while (free <= lastNumber && fileExists(QFile::encodeName(pathOf(free))))
        ++free;
    if (free > lastNumber) {
        // Without a picture there is nothing to save, and nothing to report.
        if (!hasPicture) return {SaveResult::NoPicture, folder, {}};
        return allTaken();
    }
    if (!hasPicture) return {SaveResult::NoPicture, pathOf(free), {}};
    QByteArray encoded;
    if (const QString problem = encode(encoded); !problem.isEmpty())
        return {SaveResult::Failed, pathOf(free), problem};
    safefile::TemporaryFile file(folder);
    if (!file.isOpen())
        return {SaveResult::Failed, pathOf(free), cannotCreate(pathOf(free), file.error())};
    if (!file.writeAndSync(encoded, hooks.write))
        return {SaveResult::Failed, pathOf(free),
                QCoreApplication::translate("NumberedPictures", "Stream write error")};
    for (int i = free; i <= lastNumber; ++i) {
        const QString path = pathOf(i);
        const QByteArray native = QFile::encodeName(path);
        if (fileExists(native)) continue;
        if (hooks.beforeCreate) hooks.beforeCreate(path);
        const int error = file.nameAsNew(path, hooks.naming);
        if (error == 0) return {SaveResult::Saved, path, {}};
        struct stat st {};
        const bool folderThere = lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        if (error == EEXIST && !folderThere) continue; // taken since the look-up
        return {SaveResult::Failed, path, cannotCreate(path, folderThere ? EISDIR : error)};
    }
    return allTaken();
}
} // namespace

SaveResult saveNextPicture(const QString& folder, const QImage* picture, const PixelFormat& format,
                           PictureFileFormat fileFormat, const SaveHooks& hooks) {
    const bool hasPicture = picture && !picture->isNull();
    return saveNextNumbered(
        folder, pictureFileExtension(fileFormat), hasPicture,
        [&](QByteArray& encoded) -> QString {
            // A PNG holds the colours of the BMP, so it is made in the same pixel formats.
            if (!bmp::supports(format))
                return QCoreApplication::translate("NumberedPictures",
                                                   "A picture of %1 bits per pixel cannot be "
                                                   "saved as a %2 file (1, 4, 8, 16, 24 and 32 "
                                                   "bits can)")
                    .arg(QString::number(format.bitsPerPixel), formatName(fileFormat));
            encoded = encodeAs(fileFormat, *picture, format);
            if (encoded.isEmpty())
                return QCoreApplication::translate("NumberedPictures", "Out of system resources");
            return {};
        },
        hooks);
}

SaveResult saveNextPdf(const QString& folder, const std::vector<QImage>& pages,
                       const SaveHooks& hooks, const std::function<bool()>& stopped) {
    bool stoppedThere = false;
    SaveResult result = saveNextNumbered(
        folder, QStringLiteral("pdf"), !pages.empty(),
        [&](QByteArray& encoded) -> QString {
            encoded = pdf::encode(pages, stopped);
            stoppedThere = encoded.isEmpty() && stopped && stopped();
            if (stoppedThere) return QStringLiteral("stopped");
            if (encoded.isEmpty())
                return QCoreApplication::translate("NumberedPictures", "Out of system resources");
            return {};
        },
        hooks);
    if (stoppedThere) result = {SaveResult::NoPicture, folder, {}};
    return result;
}
