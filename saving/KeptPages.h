#pragma once
// The drawing kept on disk while whiteboard mode lasts, so that a crash, a kill, a power loss
// or a logout loses none of it: the next start finds the pages and saves them as pictures.
//
// One folder holds, for each page kept (by its place in the page list, 0 for the frozen
// screen):
//   page-NNN-under.png  the picture under the drawing (the frozen screen, or the blank page's
//                       colour), written once;
//   page-NNN.png        the drawing as its difference from that picture: the bounding box of
//                       the pixels that differ, each pixel's RGB XOR the one under it, so that
//                       a few strokes over a 4K screenshot make a file of kilobytes. Text
//                       chunks carry the box's place, the page's size and the screen's pixel
//                       format (which the saved picture keeps).
// Each file is written to a temporary name, synced and renamed over the old one, and then the
// folder is synced: a file is there whole or not at all. A page whose files are damaged,
// missing their partner or of different sizes is skipped and reported, never trusted.

#include "PixelFormat.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace kept {

// $XDG_STATE_HOME/tavrel/pages/ (~/.local/state when it is not set), with a trailing slash.
QString pagesFolder();

// The lock a running copy holds on the folder: another copy of the program, on another
// display say, neither keeps its drawing there nor takes the first one's pages as lost.
QString lockPath(const QString& folder);

struct Written {
    QString problem; // an error's text, empty when the file is there
    qint64 bytes = 0;
};
// Writes the picture under page index's drawing.
Written writeUnder(const QString& folder, int index, const QImage& under);

// Page index's drawing as its file holds it: its difference from under (the same size), with
// its description. A null picture when the sizes differ or the memory could not be had.
QImage difference(const QImage& under, const QImage& drawing, const PixelFormat& format);
// Writes that file.
Written writeDrawing(const QString& folder, int index, const QImage& difference);

// The page's files go (it was saved, or the drawing was dropped).
void removePage(const QString& folder, int index);
// Every file of the folder goes, the folder too.
void removeAll(const QString& folder);

// The pages of a folder whose files are there, in page order, and a line for each stray file
// (half-written, or without its partner).
struct Listing {
    std::vector<int> indices;
    QStringList problems;
};
Listing listPages(const QString& folder);

struct FoundPage {
    int index = 0;
    QImage picture; // the page as it was drawn, 32-bit colours
    PixelFormat format;
};
// One page read back: its picture; or why not (damaged files are skipped; a lack of memory
// leaves them for a later try).
struct PageRead {
    enum Status { Read, Damaged, NoMemory } status = Damaged;
    FoundPage page;
    QString problem;
};
PageRead readPage(const QString& folder, int index);

struct Found {
    std::vector<FoundPage> pages; // in page order
    QStringList problems;         // a line for each file skipped
};
// Every page kept in the folder at once (none when there is no folder).
Found readPages(const QString& folder);

// The pages folder renamed to a folder of its own beside it, waiting-<time>/, so that a new run
// keeps its drawing apart from a crashed run's until that is saved; its path, or empty when
// there was no folder (or it could not be renamed).
QString setAside(const QString& folder);
// The folders set aside beside the pages folder, oldest first.
QStringList waitingFolders(const QString& folder);

// Formats as the text chunk carries them, and back (false when the text is not one).
QString formatText(const PixelFormat& format);
bool parseFormat(const QString& text, PixelFormat& format);

} // namespace kept
