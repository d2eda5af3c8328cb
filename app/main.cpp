#include "UnitMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel白板"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavrel白板"));
    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
