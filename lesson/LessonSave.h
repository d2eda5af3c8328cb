#pragma once
// Saving a whole lesson (Ctrl+Shift+L): a new session as the next numbered lesson file,
// 0001.tavrel to 1000.tavrel, in the pictures folder, never over a file; a lesson opened from a
// file back into that file, replaced whole at once (the one file the program may replace: the
// user asked for it). Either way nothing half-written stays behind (WholeFile.h).

#include "Lesson.h"

#include <QString>

namespace lesson {

// "0001.tavrel"
QString lessonFileName(int number);

struct LessonSaved {
    bool ok = false;
    QString path;    // the file written (or the one that failed)
    QString message; // for a failure: what to show
};

LessonSaved saveNextLesson(const QString& folder, const Lesson& lesson);
// Into path: a file there is replaced (replaceExisting), or never touched (false: "Save lesson
// as…" onto a name the user gave, after asking).
LessonSaved saveLessonAs(const QString& path, const Lesson& lesson, bool replaceExisting);

// The lesson written into a new file at path (which must be empty or not there), not synced;
// why it failed, or nothing.
QString writeLessonFile(const QString& path, const Lesson& lesson);

} // namespace lesson
