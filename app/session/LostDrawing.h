#pragma once
// The box at start that names what the last run kept and never ended (a crash, a kill, a power
// loss, a logout), saved now as the next numbered pictures and lessons (LessonKeeper.h).

#include <QString>
#include <QStringList>

// What the box says, for the files saved into folder (pictures and lessons); skipped: some
// kept files could not be read.
QString lostDrawingText(const QStringList& saved, const QString& folder, bool skipped);
