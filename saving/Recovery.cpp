#include "Recovery.h"

#include "KeptPages.h"

Recovery recoverKeptPages(const QString& keptFolder, const QString& pictureFolder,
                          PictureFileFormat fileFormat) {
    Recovery recovery;
    const kept::Found found = kept::readPages(keptFolder);
    recovery.problems = found.problems;
    for (const kept::FoundPage& page : found.pages) {
        const SaveResult result =
            saveNextPicture(pictureFolder, &page.picture, page.format, fileFormat);
        if (result.status != SaveResult::Saved) {
            recovery.failure = result.message;
            return recovery; // the rest waits for a start that can save it
        }
        recovery.saved << result.path;
        kept::removePage(keptFolder, page.index); // never saved twice
    }
    kept::removeAll(keptFolder);
    return recovery;
}
