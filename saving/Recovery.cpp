#include "Recovery.h"

#include "KeptPages.h"

Recovery recoverKeptPages(const QString& keptFolder, const QString& pictureFolder,
                          PictureFileFormat fileFormat) {
    Recovery recovery;
    kept::setAside(keptFolder);
    for (const QString& folder : kept::waitingFolders(keptFolder)) {
        const kept::Listing listing = kept::listPages(folder);
        recovery.problems << listing.problems;
        for (int index : listing.indices) {
            // One page at a time: a lesson of many 4K pages never needs them all in memory.
            const kept::PageRead read = kept::readPage(folder, index);
            if (read.status == kept::PageRead::NoMemory) {
                recovery.failure = read.problem;
                return recovery;
            }
            if (read.status == kept::PageRead::Damaged) {
                recovery.problems << read.problem;
            } else {
                const SaveResult result = saveNextPicture(pictureFolder, &read.page.picture,
                                                          read.page.format, fileFormat);
                if (result.status != SaveResult::Saved) {
                    recovery.failure = result.message;
                    return recovery; // the rest waits for a start that can save it
                }
                recovery.saved << result.path;
            }
            kept::removePage(folder, index); // never saved twice
        }
        kept::removeAll(folder);
    }
    return recovery;
}
