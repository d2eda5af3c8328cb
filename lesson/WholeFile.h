#pragma once
// A lesson's files written whole or not at all, the way pictures are (saving/SafeFile.h): the
// bytes go into a temporary file of the target's folder and reach the disk; then it takes the
// target's name, never replacing a file there, or, for the one file the user asked to save back
// into, replacing it whole in one rename. A failure at any point removes the temporary file.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace lesson {

struct Written {
    bool ok = false;
    QString path;
    QString message;
};

// Writes a file through fill(temporaryPath) (which returns why it failed, or nothing) as the
// lowest free name that nameOf(number) gives for numbers first..last; the folder is made when
// missing.
Written writeNumbered(const QString& folder, int first, int last,
                      const std::function<QString(int)>& nameOf,
                      const std::function<QString(const QString&)>& fill);
// The same under one name: never over a file (replaceExisting false), or replacing it.
Written writeAs(const QString& target, bool replaceExisting,
                const std::function<QString(const QString&)>& fill);
// Bytes as a new file.
Written writeBytes(const QString& target, const QByteArray& bytes);

} // namespace lesson
