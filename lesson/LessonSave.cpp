/*
 * Writes a lesson through a LessonStore into the temporary path that writeNumbered or writeAs
 * supplies, closes the store before handing back the error text, and passes on what those two
 * report as a LessonSaved.
 */
#include "LessonSave.h"

#include "LessonFile.h"
#include "LessonStore.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>

namespace lesson {

namespace {

LessonSaved from(const Written& w) {
    return {w.ok, w.path, w.message};
}

} // namespace

QString lessonFileName(int number) {
    // Zeros fill the number to four digits: 7 gives 0007.tavrel, and 1000 needs none.
    return QStringLiteral("%1.tavrel").arg(number, 4, 10, QLatin1Char('0'));
}

QString writeLessonFile(const QString& path, const Lesson& lesson) {
    LessonStore store(path, LessonStore::Mode::Whole);
    if (!store.open()) return store.error();
    return writeLesson(store, lesson);
}

LessonSaved saveNextLesson(const QString& folder, const Lesson& lesson) {
    return from(writeNumbered(folder, 1, 1000, lessonFileName, [&](const QString& temporary) {
        return writeLessonFile(temporary, lesson);
    }));
}

LessonSaved saveLessonAs(const QString& path, const Lesson& lesson, bool replaceExisting) {
    return from(writeAs(path, replaceExisting, [&](const QString& temporary) {
        return writeLessonFile(temporary, lesson);
    }));
}

} // namespace lesson
