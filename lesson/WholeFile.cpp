/*
 * Gives a file its final name only once its content is complete. The three writers share one path:
 * a temporary file made in the target's own folder is filled, synced and then named, and the
 * outcome comes back as a Written whose message is empty on success. Two of them let a callback
 * fill the file through its path, while writeBytes hands its bytes over directly.
 */
#include "WholeFile.h"

#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace lesson {

namespace {

QString cannotWrite(const QString& path, const QString& why) {
    return QCoreApplication::translate("SafeFile", "Cannot write \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), why);
}

// Turns an errno value into the message the user sees; EEXIST serves for a name found taken before
// any system call failed.
Written failed(const QString& target, int error) {
    return {false, target, cannotWrite(target, safefile::describe(error))};
}

// A link is asked for separately because exists() follows it: one that points nowhere does not
// exist by that test, yet its name is in use.
bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The temporary file filled (by another writer, through its path) and on the disk; empty, or
// why not.
QString fillAndSync(safefile::TemporaryFile& file,
                    const std::function<QString(const QString&)>& fill) {
    // The callback returns its own problem text, which is passed on before any sync. The write
    // that follows adds no bytes; it is there to bring the callback's bytes to the disk.
    QString problem = fill(file.path());
    if (!problem.isEmpty()) return problem;
    if (!file.writeAndSync({})) return safefile::describe(file.error());
    return {};
}

} // namespace

Written writeNumbered(const QString& folder, int first, int last,
                      const std::function<QString(int)>& nameOf,
                      const std::function<QString(const QString&)>& fill) {
    QDir().mkpath(folder); // a failure shows when the file cannot be made
    // Made at the first free number and kept for the later ones, so fill runs at most once. With 1
    // and 2 taken, it runs at 3; if 3 is lost to another program meanwhile, the same file is tried
    // as 4.
    std::optional<safefile::TemporaryFile> file;
    for (int i = first; i <= last; ++i) {
        const QString target = QDir(folder).filePath(nameOf(i));
        if (taken(target)) continue;
        if (!file) {
            file.emplace(folder);
            if (!file->isOpen()) return failed(target, file->error());
            const QString problem = fillAndSync(*file, fill);
            if (!problem.isEmpty()) return {false, target, cannotWrite(target, problem)};
        }
        const int error = file->nameAsNew(target);
        if (error == EEXIST) continue; // taken since the look-up
        if (error != 0) return failed(target, error);
        return {true, target, {}};
    }
    // No single target is to blame here, so the path returned is the folder.
    return {false, folder,
            QCoreApplication::translate("SafeFile",
                                        "All numbers from %1 to %2 are taken in the folder \"%3\"")
                .arg(nameOf(first), nameOf(last), QDir::toNativeSeparators(folder))};
}

Written writeAs(const QString& target, bool replaceExisting,
                const std::function<QString(const QString&)>& fill) {
    // Spares the filling when the name is already taken; nameAsNew below still decides, since the
    // name can be taken while fill runs.
    if (!replaceExisting && taken(target)) return failed(target, EEXIST);
    safefile::TemporaryFile file(QFileInfo(target).absolutePath());
    if (!file.isOpen()) return failed(target, file.error());
    const QString problem = fillAndSync(file, fill);
    if (!problem.isEmpty()) return {false, target, cannotWrite(target, problem)};
    const int error = replaceExisting ? file.nameReplacing(target) : file.nameAsNew(target);
    if (error != 0) return failed(target, error);
    return {true, target, {}};
}

Written writeBytes(const QString& target, const QByteArray& bytes) {
    if (taken(target)) return failed(target, EEXIST);
    safefile::TemporaryFile file(QFileInfo(target).absolutePath());
    if (!file.isOpen()) return failed(target, file.error());
    if (!file.writeAndSync(bytes)) return failed(target, file.error());
    const int error = file.nameAsNew(target);
    if (error != 0) return failed(target, error);
    return {true, target, {}};
}

} // namespace lesson
