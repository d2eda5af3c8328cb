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

// The pages folder is set aside (KeptPages.h), then every folder set aside, oldest first, is
// saved page by page into pictureFolder as files of fileFormat: a page's files go once it is
// saved (or found damaged), a folder once every page of it is. A failed save, or too little
// memory to read a page, stops there: the rest waits for the next start, apart from the files
// this run keeps.
Recovery recoverKeptPages(const QString& keptFolder, const QString& pictureFolder,
                          PictureFileFormat fileFormat);
