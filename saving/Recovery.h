#pragma once
// The start after a crash: the pages the last run kept (KeptPages.h) are saved as the next
// numbered pictures, as "存" would have saved them, and then forgotten.

#include "NumberedPictures.h"

#include <QString>
#include <QStringList>

struct Recovery {
    QStringList saved;    // the pictures written, in page order
    QStringList problems; // files skipped (damaged or half-written), a line each
    QString failure;      // a save that failed: its message; the pages not saved are kept
};

// Saves every page kept in keptFolder into pictureFolder, as files of fileFormat. The kept
// files go once their page is saved, and the folder once every page is (or none could be
// read); after a failed save the pages still unsaved stay for the next start.
Recovery recoverKeptPages(const QString& keptFolder, const QString& pictureFolder,
                          PictureFileFormat fileFormat);
