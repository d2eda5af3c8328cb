#include "NumberedPictures.h"

#include "BmpFile.h"
#include "PngFile.h"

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

bool writeAll(int fd, const QByteArray& data, const SaveHooks& hooks) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = hooks.write ? hooks.write(fd, p, static_cast<size_t>(left))
                                      : ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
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

SaveResult saveNextPicture(const QString& folder, const QImage* picture, const PixelFormat& format,
                           PictureFileFormat fileFormat, const SaveHooks& hooks) {
    QDir().mkpath(folder); // a failure shows when the file cannot be created
    QByteArray encoded;
    for (int i = firstNumber; i <= lastNumber; ++i) {
        const QString path = QDir(folder).filePath(pictureFileName(i, fileFormat));
        const QByteArray native = QFile::encodeName(path);
        if (fileExists(native)) continue;
        SaveResult result{SaveResult::NoPicture, path, {}};
        if (!picture || picture->isNull()) return result;
        // A PNG holds the colours of the BMP, so it is made in the same pixel formats.
        if (!bmp::supports(format))
            return {SaveResult::Failed, path,
                    QCoreApplication::translate("NumberedPictures",
                                                "A picture of %1 bits per pixel cannot be saved "
                                                "as a %2 file (1, 4, 8, 16, 24 and 32 bits can)")
                        .arg(QString::number(format.bitsPerPixel), formatName(fileFormat))};
        if (encoded.isEmpty()) {
            encoded = encodeAs(fileFormat, *picture, format);
            if (encoded.isEmpty())
                return {SaveResult::Failed, path,
                        QCoreApplication::translate("NumberedPictures", "Out of system resources")};
        }
        if (hooks.beforeCreate) hooks.beforeCreate(path);
        // Exclusive creation: never an existing file, never through a link.
        const int fd =
            ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int error = errno;
            struct stat st {};
            const bool folderThere = lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
            if (error == EEXIST && !folderThere) continue; // taken since the look-up
            return {SaveResult::Failed, path, cannotCreate(path, folderThere ? EISDIR : error)};
        }
        const bool written = writeAll(fd, encoded, hooks) && ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(native.constData()); // no half-written picture stays behind
            return {SaveResult::Failed, path,
                    QCoreApplication::translate("NumberedPictures", "Stream write error")};
        }
        result.status = SaveResult::Saved;
        return result;
    }
    // Without a picture there is nothing to save, and nothing to report.
    if (!picture || picture->isNull()) return {SaveResult::NoPicture, folder, {}};
    return {SaveResult::Failed, folder,
            QCoreApplication::translate("NumberedPictures",
                                        "All 1000 picture numbers are taken in the folder \"%1\" "
                                        "(%2 to %3); the picture was not saved")
                .arg(QDir::toNativeSeparators(folder), pictureFileName(firstNumber, fileFormat),
                     pictureFileName(lastNumber, fileFormat))};
}
