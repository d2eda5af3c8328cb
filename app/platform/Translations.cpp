#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

ProgramTranslations::ProgramTranslations() {
    const QLocale locale = QLocale::system();
    if (own_.load(locale, QStringLiteral("tavrel-whiteboard"), QStringLiteral("_"),
                  QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&own_);
    // Qt's in the same language, and only where the program speaks one: a German Qt dialog
    // beside English texts would be two languages at once.
    if (!own_.isEmpty() &&
        qt_.load(QLocale(own_.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
}
