#pragma once
// Files that appear whole or not at all. The bytes go into a temporary file of the target's own
// folder, which is synced to the disk; then it takes the target's name: without ever replacing a
// file there (renameat2 with RENAME_NOREPLACE, or link(2) where the file system lacks it), or,
// for the one file the user asked to save back into, replacing it whole in one rename. Then the
// folder is synced, so that the name survives a power loss too. A failure at any point removes
// the temporary file: nothing half-written is left.

#include <QByteArray>
#include <QString>
#include <functional>

namespace safefile {

struct Placed {
    enum Status { Done, Exists, Failed };
    Status status = Failed;
    QString message; // for Failed
};

// A new, empty temporary file in folder (made when missing); its path, or empty with error set.
QString temporaryIn(const QString& folder, QString* error);
// The file's data on the disk.
bool syncFile(const QString& path, QString* error);
bool syncFolder(const QString& folder);
// The synced temporary file under target's name, which must be free (Exists when it is not:
// the temporary file stays for another name).
Placed placeNew(const QString& temporary, const QString& target);
// The synced temporary file over target.
Placed replace(const QString& temporary, const QString& target);

// Writes a file through fill(temporaryPath) (which returns why it failed, or nothing),
// synced, as the lowest free name that nameOf(number) gives for numbers first..last, never over
// a file; the path written, or the error.
struct Written {
    bool ok = false;
    QString path;
    QString message;
};
Written writeNumbered(const QString& folder, int first, int last,
                      const std::function<QString(int)>& nameOf,
                      const std::function<QString(const QString&)>& fill);
// The same under one name: never over a file (replace false), or replacing it (true).
Written writeAs(const QString& target, bool replaceExisting,
                const std::function<QString(const QString&)>& fill);
// Bytes as a file, the same way.
Written writeBytes(const QString& target, const QByteArray& bytes, bool replaceExisting = false);

// The system's description of an error, without a trailing full stop.
QString systemMessage(int error);

} // namespace safefile
