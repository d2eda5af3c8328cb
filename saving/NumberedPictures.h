#pragma once
// Saving the annotated picture as the next free numbered BMP file, 0001.bmp to 1000.bmp, in
// a folder. A save never touches a file that exists: the file is created exclusively (a
// name taken in the meantime, or a link planted under it, moves the save on to the next
// number), a failed write leaves no partial file behind, and the data reaches the disk
// before the save counts as done.

#include "PixelFormat.h"

#include <QImage>
#include <QString>
#include <functional>
#include <sys/types.h>

struct SaveResult {
    enum Status { Saved, NoPicture, Failed };
    Status status = NoPicture;
    QString path;    // the file written, or the one that failed
    QString message; // for Failed: the text of the error box
};

struct SaveHooks {
    // Called with the path of the free number found, just before the file is created, so that
    // tests can take that name in the meantime as another program might.
    std::function<void(const QString& path)> beforeCreate;
    // Stands in for write(2), so that tests can make a write fail part-way.
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
};

// "%.4d.bmp"
QString pictureFileName(int number);

// Saves picture (which may be null: then nothing is written) in the given pixel format into
// the lowest free number of folder (created when missing).
SaveResult saveNextPicture(const QString& folder, const QImage* picture, const PixelFormat& format,
                           const SaveHooks& hooks = {});
