#pragma once
// A lesson file written whole and read back (LessonStore.h has its tables).
//
// Reading never trusts the file: a file that is not SQLite, a SQLite file of another program,
// an empty one, one cut short or damaged, and one of a later schema are refused with a message
// that says which; every record is checked (StrokeCodec.h), every page's size and base, and the
// pictures' sizes before they are decoded. Strokes get new ids (newStrokeId), and what an eraser
// took names them: a lesson opened beside pages already there shares no id with them.

#include "Lesson.h"

#include <QString>
#include <QStringList>

namespace lesson {

class LessonStore;

// Writes every page, base (once each) and stroke into an open store, in one transaction; an
// error's text, or an empty one.
QString writeLesson(LessonStore& store, const Lesson& lesson);

struct LessonRead {
    enum Status { Read, NotALesson, Later, Damaged };
    Status status = NotALesson;
    Lesson lesson;
    QString error;        // for all but Read: the message to show
    QStringList problems; // read, but with parts missing (a picture the journal had not written)
};

// The file at path, opened read-only (never changed). The pictures stay compressed
// (LessonBase::compressed); only their declared sizes are checked here, and a page whose picture
// cannot be decoded later shows that as a null image.
LessonRead readLessonFile(const QString& path);

// The same, from the store of the session's journal (read-write, with its log).
LessonRead readLesson(LessonStore& store, const QString& path);

} // namespace lesson
