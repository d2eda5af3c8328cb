#pragma once
// At start: the drawing the last run kept on disk and never ended (a crash, a kill, a power
// loss, a logout) is saved as the next numbered pictures, where and as "存" saves, and one box
// names the files. Files that cannot be read are skipped with a line on stderr each; a save
// that fails shows the error box and leaves the rest for the next start.

#include <QString>
#include <QStringList>

struct KeptOptions;

// What the box says, for the files saved into folder; skipped: some kept files could not be
// read.
QString lostDrawingText(const QStringList& saved, const QString& folder, bool skipped);

// Saves and tells; nothing when nothing was kept. The box has no parent: it comes before the
// toolbar.
void saveLostDrawing(const QString& keptFolder, const KeptOptions& options);
