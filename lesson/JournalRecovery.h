#pragma once
// The start after a crash, a kill or a power loss: each session's journal (Journal.h) whose
// program is gone (its lock is free) and that holds drawing not saved is kept as the next
// numbered lesson file, and each of its pages with drawing not saved as the next numbered
// picture, both in the pictures folder, as "存" and Ctrl+Shift+L would have saved them; then the
// journal goes. A journal with nothing unsaved just goes.
//
// How far a journal was saved is written into it as it goes, so that a start that dies in the
// middle is taken up where it stopped and nothing is saved twice. A journal that cannot be read
// is set aside (renamed …​.damaged) with a line in problems, and never keeps the program from
// starting; a save that fails (a full disk) stops there and leaves the rest for the next start.

#include "NumberedPictures.h"

#include <QString>
#include <QStringList>

namespace lesson {

struct SessionsRecovered {
    QStringList lessons;  // the lesson files written
    QStringList pictures; // the pictures written, in page order
    QStringList problems; // journals that could not be read, a line each
    QString failure;      // a save that failed: its message; the rest waits for the next start
    bool any() const { return !lessons.isEmpty() || !pictures.isEmpty(); }
};

// Every journal of sessionsFolder (Journal::sessionsFolder) whose program is gone, oldest first,
// saved into pictureFolder with pictures of fileFormat.
SessionsRecovered recoverSessions(const QString& sessionsFolder, const QString& pictureFolder,
                                  PictureFileFormat fileFormat);

} // namespace lesson
