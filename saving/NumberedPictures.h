#pragma once
// Saving the annotated picture as the next free numbered file, 0001.bmp to 1000.bmp (or
// 0001.png to 1000.png), in a folder. Each kind of file is numbered on its own: 0001.bmp does
// not keep a PNG save off 0001.png. A save never touches a file that exists, and no name ever
// holds a cut-short file, whenever the program is killed: the file is made whole under a
// temporary name in the folder and reaches the disk first (SafeFile.h), then takes the free name
// without replacing anything (a name taken in the meantime, or a link planted under it, moves
// the save on to the next number). A failed write leaves nothing behind.

#include "PixelFormat.h"
#include "SafeFile.h"

#include <QImage>
#include <QString>
#include <functional>
#include <sys/types.h>
#include <vector>

// The kinds of file "存" writes.
enum class PictureFileFormat { Bmp, Png };

struct SaveResult {
    enum Status { Saved, NoPicture, Failed };
    Status status = NoPicture;
    QString path;    // the file written, or the one that failed
    QString message; // for Failed: the text of the error box
};

struct SaveHooks {
    // Called with the path of the free number found, just before the file written takes that
    // name, so that tests can take it in the meantime as another program might.
    std::function<void(const QString& path)> beforeCreate;
    // Stands in for write(2) on the temporary file, so that tests can make a write fail
    // part-way.
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    // Stand in for the calls that give the file its name (SafeFile.h).
    safefile::NamingCalls naming;
};

// "bmp" or "png": the ending of the numbered names.
QString pictureFileExtension(PictureFileFormat fileFormat);

// "%.4d.bmp" (or "%.4d.png")
QString pictureFileName(int number, PictureFileFormat fileFormat = PictureFileFormat::Bmp);

// Saves picture (which may be null: then nothing is written) in the given pixel format into
// the lowest free number of folder (created when missing), as a file of fileFormat. A PNG
// holds the colours the BMP would (see PngFile.h); either file is made whole in memory first,
// then written out in the same way.
SaveResult saveNextPicture(const QString& folder, const QImage* picture, const PixelFormat& format,
                           PictureFileFormat fileFormat, const SaveHooks& hooks = {});

// Every page as one PDF file (PdfFile.h) under the lowest free number of its own, 0001.pdf to
// 1000.pdf, saved in the same way; nothing without pages. stopped is asked before each page is
// put in: when it says to stop, nothing is written (NoPicture).
SaveResult saveNextPdf(const QString& folder, const std::vector<QImage>& pages,
                       const SaveHooks& hooks = {}, const std::function<bool()>& stopped = {});

// The same, as a BMP file.
SaveResult saveNextPicture(const QString& folder, const QImage* picture, const PixelFormat& format,
                           const SaveHooks& hooks = {});
