#pragma once
// Where "存" saves. A program unpacked into a folder of the user's keeps its pictures beside
// itself, in `img` (the portable layout). An installed program (in /usr/bin, say) cannot write
// there, and saves into the user's pictures folder instead, in a sub-folder of its own. The
// choice is made at each save, so a folder that becomes writable (or stops being so) is
// followed. A folder the user chose replaces the choice: the pictures go there or nowhere,
// and a save that cannot write there says why, as it would beside the program.

#include <QString>

// The sub-folder of the user's pictures folder.
inline constexpr char16_t pictureSubfolder[] = u"Tavrel白板";

// The folder `img` beside the running program's own file, with a trailing slash.
QString saveFolderBesideProgram();

// The user's pictures folder with the program's sub-folder, with a trailing slash; empty when
// the system names no pictures folder.
QString saveFolderInUserPictures();

// besideProgram when it exists as a folder (or can be made) and the program may create files
// in it; otherwise userPictures; besideProgram again when there is no userPictures, so that
// the save reports why it cannot write there.
QString choosePictureFolder(const QString& besideProgram, const QString& userPictures);

// The folder the user chose, when chosen is not empty: made (with its parents) when missing,
// absolute (a relative one is taken from the current folder), with a trailing slash; it is
// returned even when it cannot be made, and the save then reports why. Otherwise the choice
// above for the running program.
QString pictureFolder(const QString& chosen = {});

// The temporary files a kill left half-written (SafeFile.h) go from every folder a save could
// choose now: the one chosen, or else img beside the program and the user's pictures folder. No
// folder is made.
void removeLeftSaves(const QString& chosen = {});
