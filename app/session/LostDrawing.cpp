/*
 * Builds the message in order: a sentence with the folder, one bare file name a line, then a note
 * if files were skipped.
 */
#include "LostDrawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString lostDrawingText(const QStringList& saved, const QString& folder, bool skipped) {
    QStringList names;
    for (const QString& path : saved)
        names << QFileInfo(path).fileName();
    // The folder fills %1 before the names are joined on, so a file name that itself holds %1
    // stays as it is.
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
