#pragma once
// The program's texts in the user's language: its own translation (built into the program)
// and Qt's for the standard dialogs (the folder dialog, the buttons of the boxes), chosen by
// QLocale::system(), which follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG. Where no
// translation fits, the texts stay as written (English, and the toolbar's own Chinese).

#include <QTranslator>

class ProgramTranslations {
public:
    // Installs them in the running QCoreApplication, for as long as this lives.
    ProgramTranslations();

private:
    QTranslator own_;
    QTranslator qt_;
};
