/*
 * Recovers a drawing left by an earlier run into the picture folder, then reports in turn the
 * problems, the saved files and the failure, each only if there is one.
 */
#include "LostDrawing.h"

#include "ErrorBox.h"
#include "KeptOptions.h"
#include "KeptPages.h"
#include "PictureFolder.h"
#include "Recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

// The folder is filled in before the names are joined on, so a "%1" inside a file name stays as it
// is.
QString lostDrawingText(const QStringList& saved, const QString& folder, bool skipped) {
    QStringList names;
    for (const QString& path : saved)
        names << QFileInfo(path).fileName();
    QString text =
        QCoreApplication::translate("LostDrawing", "The program ended last time without saving its "
                                                   "drawing. It is saved now in the folder \"%1\":")
            .arg(QDir::toNativeSeparators(folder)) +
        QStringLiteral("\n\n") + names.join(QLatin1Char('\n'));
    if (skipped)
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate("LostDrawing",
                                            "Some kept files could not be read and were skipped; "
                                            "the program's standard error names them.");
    return text;
}

void saveLostDrawing(const QString& keptFolder, const KeptOptions& options) {
    // Either sign is enough to go on: the kept folder itself, or a folder waiting beside it in the
    // list.
    if (!QDir(keptFolder).exists() && kept::waitingFolders(keptFolder).isEmpty()) return;
    const QString folder = pictureFolder(options.folder);
    // Any format other than exactly "png", an empty one included, saves as BMP.
    const Recovery recovery = recoverKeptPages(
        keptFolder, folder,
        options.format == QLatin1String("png") ? PictureFileFormat::Png : PictureFileFormat::Bmp);
    for (const QString& problem : recovery.problems)
        std::fprintf(stderr, "tavrel-whiteboard: %s\n", qPrintable(problem));
    // With problems but nothing saved, no box opens and standard error alone tells of them.
    if (!recovery.saved.isEmpty()) {
        const QString text = lostDrawingText(recovery.saved, folder, !recovery.problems.isEmpty());
        std::fprintf(stderr, "tavrel-whiteboard: %s\n", qPrintable(text));
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tavrel白板"), text,
                        QMessageBox::Ok);
        box.exec();
    }
    // Not an else: a recovery that saved some pictures and then failed shows both boxes, this one
    // after the first is closed.
    if (!recovery.failure.isEmpty()) showErrorBox(recovery.failure);
}
