#include "PictureFolder.h"

#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A folder the program can create files in: write and search permission, as the kernel
// itself decides (read-only mounts included).
bool canCreateFilesIn(const QString& folder) {
    return access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}
} // namespace

QString saveFolderBesideProgram() {
    return withSlash(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("img")));
}

QString saveFolderInUserPictures() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) return {};
    return withSlash(QDir(pictures).filePath(QString::fromUtf16(pictureSubfolder)));
}

QString choosePictureFolder(const QString& besideProgram, const QString& userPictures) {
    // Making the folder is the test that it can be made; the save would make it anyway.
    if (QDir().mkpath(besideProgram) && canCreateFilesIn(besideProgram)) return besideProgram;
    return userPictures.isEmpty() ? besideProgram : userPictures;
}

namespace {
QString chosenFolder(const QString& chosen) {
    return withSlash(QDir::cleanPath(QDir(chosen).absolutePath()));
}
} // namespace

void removeLeftSaves(const QString& chosen) {
    if (!chosen.isEmpty()) {
        safefile::removeLeftTemporaries(chosenFolder(chosen));
        return;
    }
    safefile::removeLeftTemporaries(saveFolderBesideProgram());
    if (const QString pictures = saveFolderInUserPictures(); !pictures.isEmpty())
        safefile::removeLeftTemporaries(pictures);
}

QString pictureFolder(const QString& chosen) {
    if (chosen.isEmpty())
        return choosePictureFolder(saveFolderBesideProgram(), saveFolderInUserPictures());
    QString folder = chosenFolder(chosen);
    QDir().mkpath(folder); // a failure shows when the file cannot be created
    return folder;
}
