/*
 * Puts bytes on the disk under a temporary name and gives them the wanted one afterwards. A
 * TemporaryFile opens its file when constructed; the caller then runs writeAndSync, checks its
 * result, and calls nameAsNew or nameReplacing, which do not check that anything was written. On
 * success both end in named(), which gives up the descriptor and the temporary path; until then
 * the object owns both, and destroying it discards the file. removeLeftTemporaries clears up after
 * processes whose destructors never ran.
 */
#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdio> // renameat2
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace safefile {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The process number in a temporary file's name, or 0 when the name is not one.
pid_t writerOf(const QString& name) {
    const QLatin1String prefix(temporaryPrefix);
    if (!name.startsWith(prefix)) return 0;
    // The prefix has dashes of its own, so the search starts behind it:
    // .tavrel-saving-1234-0000beef gives 1234.
    const qsizetype dash = name.indexOf(QLatin1Char('-'), prefix.size());
    if (dash < 0) return 0;
    bool ok = false;
    const qint64 pid = QStringView(name).mid(prefix.size(), dash - prefix.size()).toLongLong(&ok);
    return ok && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 sends nothing; kill then only checks whether the process could be signalled.
bool running(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM; // EPERM: another user's, running
}

// How a file got its new name.
enum class Naming { Linked, Renamed, Unsupported, Failed };

// Through a hard link (the old name then goes), or where the file system has none through a
// rename that refuses to replace; error receives errno when it failed.
Naming nameWithoutReplacing(const QByteArray& from, const QByteArray& to, int& error,
                            const NamingCalls& calls) {
    const int linked = calls.link ? calls.link(from.constData(), to.constData())
                                  : ::link(from.constData(), to.constData());
    if (linked == 0) return Naming::Linked;
    error = errno;
    // These four mean that no link can be made here, so the rename gets its turn. Anything else
    // ends the attempt, EEXIST (the name is taken) included.
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK)
        return Naming::Failed;
    const int renamed =
        calls.renameNoReplace
            ? calls.renameNoReplace(from.constData(), to.constData())
            : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (renamed == 0) return Naming::Renamed;
    error = errno;
    // RENAME_NOREPLACE is not supported here. A plain rename is no substitute, since it would
    // replace a file of that name.
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) return Naming::Unsupported;
    return Naming::Failed;
}

// All of the file in into out, from its start; 0 or an errno.
int copyAll(int in, int out) {
    // Writing left the descriptor's offset at the end of the data; reading on from there would
    // copy nothing.
    if (::lseek(in, 0, SEEK_SET) != 0) return errno;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return w < 0 ? errno : ENOSPC;
            done += w;
        }
    }
}

} // namespace

TemporaryFile::TemporaryFile(const QString& folder) : folder_(folder) {
    const QString start =
        QDir(folder).filePath(QLatin1String(temporaryPrefix) + QString::number(::getpid()) + '-');
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = start + QString::number(QRandomGenerator::global()->generate(), 16)
                            .rightJustified(8, QLatin1Char('0'));
        // As a picture's own file would be made: the user's umask applies. Readable too, for
        // a copy where the file system gives no other way to a name of its own.
        fd_ = ::open(native(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0666);
        if (fd_ >= 0) return;
        error_ = errno;
        // Only a name already in use is worth another random number; other errors would most
        // likely just repeat.
        if (error_ != EEXIST) break;
    }
    // The last name tried may be somebody else's file, and the destructor unlinks whatever path_
    // names.
    path_.clear();
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.isEmpty()) ::unlink(native(path_).constData());
}

bool TemporaryFile::writeAndSync(const QByteArray& bytes, const WriteFunction& write) {
    if (fd_ < 0) return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = write ? write(fd_, p, static_cast<size_t>(left))
                                : ::write(fd_, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC; // a write of nothing: no room for more
            return false;
        }
        p += n;
        left -= n;
    }
    // The data must be on the disk before the file is named, or a power loss could leave the final
    // name without its contents.
    if (::fsync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

// Called once the temporary name is no longer needed. It syncs the temporary file's folder, so the
// new name's entry is covered only when it lies in that same folder.
void TemporaryFile::named() {
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    syncFolder(folder_);
}

int TemporaryFile::nameAsNew(const QString& path, const NamingCalls& calls) {
    // Nothing is open: the constructor's errno, or EBADF when an earlier call already named the
    // file.
    if (fd_ < 0) return error_ ? error_ : EBADF;
    int error = 0;
    switch (nameWithoutReplacing(native(path_), native(path), error, calls)) {
    // The file has two names for a moment; dropping the temporary one leaves the contents under
    // the new.
    case Naming::Linked:
        ::unlink(native(path_).constData());
        named();
        return 0;
    case Naming::Renamed:
        named();
        return 0;
    case Naming::Unsupported:
        return copyIntoNew(path);
    case Naming::Failed:
        break;
    }
    return error;
}

int TemporaryFile::copyIntoNew(const QString& path) {
    // O_EXCL keeps the rule of never replacing: a name taken in the meantime gives EEXIST.
    const int out = ::open(native(path).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) return errno;
    int error = copyAll(fd_, out);
    if (error == 0 && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(native(path).constData()); // no cut-short file stays behind
        return error;
    }
    ::unlink(native(path_).constData());
    named();
    return 0;
}

int TemporaryFile::nameReplacing(const QString& path) {
    if (fd_ < 0) return error_ ? error_ : EBADF;
    // rename replaces in one step, so path is never without a file in between. On failure path_
    // stays set and the destructor removes the temporary file.
    if (::rename(native(path_).constData(), native(path).constData()) != 0) return errno;
    named();
    return 0;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QString describe(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return QCoreApplication::translate("SafeFile", "the disk is full");
    QString m = QString::fromLocal8Bit(std::strerror(error));
    while (!m.isEmpty() && (m.back() == QLatin1Char(' ') || m.back() == QLatin1Char('.')))
        m.chop(1);
    return m;
}

void removeLeftTemporaries(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) return;
    bool removed = false;
    // The prefix starts with a dot, so without QDir::Hidden these files would not be listed.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const pid_t writer = writerOf(name);
        // A number since reused by an unrelated process counts as running, so that file stays for
        // a later call.
        if (writer == 0 || (writer != ::getpid() && running(writer))) continue;
        // unlink stands first so that it still runs for later files once removed is true.
        removed = ::unlink(native(dir.filePath(name)).constData()) == 0 || removed;
    }
    if (removed) syncFolder(folder);
}

} // namespace safefile
