#include "JournalRecovery.h"

#include "LessonFile.h"
#include "LessonSave.h"
#include "LessonStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lesson {

namespace {

// The journal's lock, when its program is gone: a descriptor to close after, or -1.
int takeLock(const QString& journal) {
    const QByteArray lock = QFile::encodeName(journal + QStringLiteral(".lock"));
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void removeJournal(const QString& journal) {
    for (const char* end : {"", "-wal", "-shm", ".lock"})
        ::unlink(QFile::encodeName(journal + QLatin1String(end)).constData());
}

// What the journal says was saved of it already: -1 nothing, 0 the lesson, n > 0 the lesson and
// n pictures.
int recoveredSoFar(LessonStore& store) {
    auto q = store.run(QStringLiteral("SELECT value FROM lesson WHERE key = ?"),
                       {QString::fromLatin1(key::recovered)});
    return q && q->next() ? q->value(0).toInt() : -1;
}

} // namespace

SessionsRecovered recoverSessions(const QString& sessionsFolder, const QString& pictureFolder,
                                  PictureFileFormat fileFormat) {
    SessionsRecovered result;
    const QDir folder(sessionsFolder);
    // Oldest first: the names begin with the time. They are picked by hand: Qt makes a name
    // filter a regular expression, and PCRE2's compiler, once used, stays with the process
    // (0.4 MB, at rest from the start on).
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!name.startsWith(QLatin1String("session-")) || !name.endsWith(QLatin1String(".tavrel")))
            continue;
        const QString journal = folder.filePath(name);
        const int lock = takeLock(journal);
        if (lock < 0) continue; // a running copy's session
        bool done = false;
        {
            LessonStore store(journal, LessonStore::Mode::Session);
            LessonRead read;
            if (store.open()) {
                read = readLesson(store, journal);
            } else {
                read.status = LessonRead::Damaged;
                read.error = QCoreApplication::translate("JournalRecovery",
                                                         "The lesson \"%1\" is damaged: %2")
                                 .arg(QDir::toNativeSeparators(journal), store.error());
            }
            if (read.status != LessonRead::Read) {
                result.problems << read.error;
            } else if (!read.lesson.hasUnsaved()) {
                done = true;
            } else {
                result.problems << read.problems;
                int saved = recoveredSoFar(store);
                if (saved < 0) {
                    const LessonSaved lesson = saveNextLesson(pictureFolder, read.lesson);
                    if (!lesson.ok) {
                        result.failure = lesson.message;
                        ::close(lock);
                        return result;
                    }
                    result.lessons << lesson.path;
                    store.setValue(key::recovered, saved = 0);
                }
                int n = 0;
                for (const LessonPage& page : read.lesson.pages) {
                    if (!page.unsaved) continue;
                    if (++n <= saved) continue;
                    // One page at a time: a lesson of many 4K pages never needs them all in
                    // memory.
                    const QImage picture = pagePicture(page, read.lesson.format);
                    const SaveResult r =
                        saveNextPicture(pictureFolder, &picture, read.lesson.format, fileFormat);
                    if (r.status != SaveResult::Saved) {
                        result.failure = picture.isNull()
                                             ? QCoreApplication::translate(
                                                   "JournalRecovery", "Out of system resources")
                                             : r.message;
                        ::close(lock);
                        return result;
                    }
                    result.pictures << r.path;
                    store.setValue(key::recovered, n);
                }
                done = true;
            }
        }
        if (done) {
            removeJournal(journal);
        } else {
            // Unreadable: set aside, so that it is reported once and never again in the way.
            for (const char* end : {"", "-wal", "-shm"})
                QFile::rename(journal + QLatin1String(end),
                              journal + QLatin1String(end) + QStringLiteral(".damaged"));
            ::unlink(QFile::encodeName(journal + QStringLiteral(".lock")).constData());
        }
        ::close(lock);
    }
    return result;
}

} // namespace lesson
