#pragma once
// Files written so that a crash, a kill or a power loss never leaves a cut-short file under a
// file's name: the bytes go to a temporary file in the same folder and reach the disk (fsync);
// only then does the file get its name, and the folder's entry reaches the disk too. A picture
// and a PDF get a name that was free, without ever replacing a file (a hard link, or a rename
// that refuses to replace); the kept drawing's files replace their older selves.
//
// A temporary file is named ".tavrel-saving-PID-XXXXXXXX" (PID: the process writing it). One that
// a kill left behind is removed at the next start (removeLeftTemporaries).

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace safefile {

// Stands in for write(2), so that tests can make a write fail part-way.
using WriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;

// Stand in for link(2) and for renameat2(2) with RENAME_NOREPLACE (each: 0, or -1 with errno
// set), so that tests can take the way of a file system without hard links (FAT), or without
// either.
struct NamingCalls {
    std::function<int(const char* from, const char* to)> link;
    std::function<int(const char* from, const char* to)> renameNoReplace;
};

// The start of every temporary file's name.
inline constexpr char temporaryPrefix[] = ".tavrel-saving-";

class TemporaryFile {
public:
    // A new, empty temporary file in folder (which must exist); error() says why not.
    explicit TemporaryFile(const QString& folder);
    // The file goes unless it was given its name.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    // errno of the last step that failed.
    int error() const { return error_; }

    // Writes all of bytes, then waits until they are on the disk; false when that failed.
    bool writeAndSync(const QByteArray& bytes, const WriteFunction& write = {});

    // Gives the file the name path, which must be free: 0 when done, EEXIST when anything
    // stands under the name (a file, a link, a folder), another errno when it cannot be had.
    // Never replaces anything. Where the folder's file system has neither hard links nor a
    // rename that refuses to replace, the file is copied into one made exclusively under the
    // name instead (a kill during that copy can then leave that one cut short).
    int nameAsNew(const QString& path, const NamingCalls& calls = {});
    // Gives the file the name path, replacing the file there: 0, or an errno.
    int nameReplacing(const QString& path);

private:
    int copyIntoNew(const QString& path);
    void named();

    QString folder_;
    QString path_;
    int fd_ = -1;
    int error_ = 0;
};

// The folder's entries (a file named, renamed or removed) on the disk.
void syncFolder(const QString& folder);

// An error's description for messages: "the disk is full" for a full disk (or quota), the
// system's description otherwise.
QString describe(int error);

// Removes the temporary files a kill left in folder: those whose process is gone, and those
// with this process's number (from an earlier run: this one has saved nothing yet). Another
// running copy's file stays. Called at the start, before this run saves anything.
void removeLeftTemporaries(const QString& folder);

} // namespace safefile
