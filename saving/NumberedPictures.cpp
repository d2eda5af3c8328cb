#include "NumberedPictures.h"

#include "BmpFile.h"
#include "PdfFile.h"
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

namespace {
// The next free number's file of the folder, with the given ending, written whole and safely:
// exclusive creation, no partial file left after a failed write, the data on the disk before
// it counts. encode makes the bytes once, when a free number is found (it returns an error's
// text, or an empty one). Without a picture nothing is written and a name is still reported.
SaveResult saveNextNumbered(const QString& folder, const QString& extension, bool hasPicture,
                            const std::function<QString(QByteArray&)>& encode,
                            const SaveHooks& hooks) {
    QDir().mkpath(folder); // a failure shows when the file cannot be created
    QByteArray encoded;
    auto nameOf = [&](int i) { return QString::asprintf("%.4d.", i) + extension; };
    for (int i = firstNumber; i <= lastNumber; ++i) {
        const QString path = QDir(folder).filePath(nameOf(i));
        const QByteArray native = QFile::encodeName(path);
        if (fileExists(native)) continue;
        SaveResult result{SaveResult::NoPicture, path, {}};
        if (!hasPicture) return result;
        if (encoded.isEmpty()) {
            const QString problem = encode(encoded);
            if (!problem.isEmpty()) return {SaveResult::Failed, path, problem};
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
            ::unlink(native.constData()); // no half-written file stays behind
            return {SaveResult::Failed, path,
                    QCoreApplication::translate("NumberedPictures", "Stream write error")};
        }
        result.status = SaveResult::Saved;
        return result;
    }
    // Without a picture there is nothing to save, and nothing to report.
    if (!hasPicture) return {SaveResult::NoPicture, folder, {}};
    return {SaveResult::Failed, folder,
            QCoreApplication::translate("NumberedPictures",
                                        "All 1000 picture numbers are taken in the folder \"%1\" "
                                        "(%2 to %3); the picture was not saved")
                .arg(QDir::toNativeSeparators(folder), nameOf(firstNumber), nameOf(lastNumber))};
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
                       const SaveHooks& hooks) {
    return saveNextNumbered(
        folder, QStringLiteral("pdf"), !pages.empty(),
        [&](QByteArray& encoded) -> QString {
            encoded = pdf::encode(pages);
            if (encoded.isEmpty())
                return QCoreApplication::translate("NumberedPictures", "Out of system resources");
            return {};
        },
        hooks);
}
