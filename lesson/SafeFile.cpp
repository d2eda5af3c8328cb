/*
 * Writes a file by filling a temporary one in the target's folder, syncing it and then giving it
 * the target's name. writeNumbered and writeAs share that path: temporaryIn makes the file,
 * fillTemporary runs the caller's fill and syncs, and placeNew or replace does the renaming and
 * syncs the folder. writeBytes is writeAs with a fill that copies a buffer. The sync has to come
 * before the rename, or a power loss could leave the target's name on a file whose data is
 * missing. Nothing is kept between calls.
 */
#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {

namespace {

QString cannotWrite(const QString& path, const QString& why) {
    return QCoreApplication::translate("SafeFile", "Cannot write \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), why);
}

// The mode a new file gets from open(2): 0666 less the process's umask (read without changing
// it, which another thread could see).
mode_t newFileMode() {
    // The mask used when the status file cannot be opened or has no such line. The value there is
    // octal: "0022" read in base 8 gives 022, and 0666 & ~022 is 0644.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                mask = static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
    }
    return 0666 & ~mask;
}

// lstat does not follow a symbolic link, so a link whose target is missing still counts as taken.
// The answer can be out of date at once; placeNew makes the binding check.
bool taken(const QByteArray& path) {
    struct stat st {};
    return lstat(path.constData(), &st) == 0;
}

} // namespace

QString systemMessage(int error) {
    QString m = QString::fromLocal8Bit(std::strerror(error));
    while (!m.isEmpty() && (m.back() == QLatin1Char(' ') || m.back() == QLatin1Char('.')))
        m.chop(1);
    return m;
}

QString temporaryIn(const QString& folder, QString* error) {
    QDir().mkpath(folder); // a failure shows when the file cannot be made
    // mkostemp replaces the six X in this buffer, so pattern holds the real path afterwards. The
    // file sits in the target's folder because a rename cannot cross file systems.
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".tavrel-XXXXXX")));
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = cannotWrite(folder, systemMessage(errno));
        return {};
    }
    // mkostemp makes it private; the file takes the mode any new file of the user's gets.
    ::fchmod(fd, newFileMode());
    ::close(fd);
    return QFile::decodeName(pattern);
}

bool syncFile(const QString& path, QString* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved first, since close may change errno.
        const int e = errno;
        if (fd >= 0) ::close(fd);
        if (error) *error = systemMessage(e);
        return false;
    }
    return ::close(fd) == 0;
}

bool syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

Placed placeNew(const QString& temporary, const QString& target) {
    const QByteArray from = QFile::encodeName(temporary), to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        syncFolder(QFileInfo(target).absolutePath());
        return {Placed::Done, {}};
    }
    int e = errno;
    if (e == EINVAL || e == ENOSYS || e == ENOTSUP) {
        // A file system without the flag: a second name, which fails where any file is, then
        // the temporary one goes.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            syncFolder(QFileInfo(target).absolutePath());
            return {Placed::Done, {}};
        }
        // link's error takes the place of the rename's, so a name found in use by either call ends
        // as Exists below.
        e = errno;
    }
    if (e == EEXIST) return {Placed::Exists, {}};
    return {Placed::Failed, cannotWrite(target, systemMessage(e))};
}

Placed replace(const QString& temporary, const QString& target) {
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) !=
        0)
        return {Placed::Failed, cannotWrite(target, systemMessage(errno))};
    syncFolder(QFileInfo(target).absolutePath());
    return {Placed::Done, {}};
}

namespace {

// The temporary file filled and synced; empty, or the error for target (the file gone).
QString fillTemporary(const QString& temporary, const QString& target,
                      const std::function<QString(const QString&)>& fill) {
    QString problem = fill(temporary);
    if (problem.isEmpty()) syncFile(temporary, &problem);
    if (problem.isEmpty()) return {};
    ::unlink(QFile::encodeName(temporary).constData());
    return cannotWrite(target, problem);
}

} // namespace

Written writeNumbered(const QString& folder, int first, int last,
                      const std::function<QString(int)>& nameOf,
                      const std::function<QString(const QString&)>& fill) {
    // Made at the first number that looks free and kept for the following ones, so fill runs at
    // most once. With 1 taken, the file is filled for 2; if another program takes 2 meanwhile, the
    // same file is offered as 3.
    QString temporary;
    for (int i = first; i <= last; ++i) {
        const QString target = QDir(folder).filePath(nameOf(i));
        if (taken(QFile::encodeName(target))) continue;
        if (temporary.isEmpty()) {
            QString problem;
            temporary = temporaryIn(folder, &problem);
            if (temporary.isEmpty()) return {false, target, problem};
            problem = fillTemporary(temporary, target, fill);
            if (!problem.isEmpty()) return {false, target, problem};
        }
        const Placed placed = placeNew(temporary, target);
        if (placed.status == Placed::Exists) continue; // taken since the look-up
        if (placed.status == Placed::Failed) {
            ::unlink(QFile::encodeName(temporary).constData());
            return {false, target, placed.message};
        }
        return {true, target, {}};
    }
    if (!temporary.isEmpty()) ::unlink(QFile::encodeName(temporary).constData());
    return {false, folder,
            QCoreApplication::translate("SafeFile",
                                        "All numbers from %1 to %2 are taken in the folder \"%3\"")
                .arg(nameOf(first), nameOf(last), QDir::toNativeSeparators(folder))};
}

Written writeAs(const QString& target, bool replaceExisting,
                const std::function<QString(const QString&)>& fill) {
    const QString folder = QFileInfo(target).absolutePath();
    // Spares the work of fill when the name is already in use; placeNew still decides, as a file
    // may appear while fill runs.
    if (!replaceExisting && taken(QFile::encodeName(target)))
        return {false, target, cannotWrite(target, systemMessage(EEXIST))};
    QString problem;
    const QString temporary = temporaryIn(folder, &problem);
    if (temporary.isEmpty()) return {false, target, problem};
    problem = fillTemporary(temporary, target, fill);
    if (!problem.isEmpty()) return {false, target, problem};
    const Placed placed =
        replaceExisting ? replace(temporary, target) : placeNew(temporary, target);
    if (placed.status == Placed::Done) return {true, target, {}};
    ::unlink(QFile::encodeName(temporary).constData());
    return {false, target,
            placed.status == Placed::Exists ? cannotWrite(target, systemMessage(EEXIST))
                                            : placed.message};
}

Written writeBytes(const QString& target, const QByteArray& bytes, bool replaceExisting) {
    return writeAs(target, replaceExisting, [&](const QString& temporary) -> QString {
        // temporaryIn has already made the file, so there is no O_CREAT: if it has gone, the open
        // fails. O_NOFOLLOW makes it fail on a symbolic link too.
        const int fd = ::open(QFile::encodeName(temporary).constData(),
                              O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return systemMessage(errno);
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        // write may take fewer bytes than asked: with 10 left and 4 taken, p moves on by 4 and 6
        // remain. Empty bytes skip the loop and give an empty file.
        while (left > 0) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A return of 0 sets no errno, so it is told as a full disk.
                const int e = n < 0 ? errno : ENOSPC;
                ::close(fd);
                return systemMessage(e);
            }
            p += n;
            left -= n;
        }
        // Some file systems report a failed write only at close.
        if (::close(fd) != 0) return systemMessage(errno);
        return {};
    });
}

} // namespace safefile
