#include "ErrorBox.h"
#include "UnitMain.h"

int main(int argc, char** argv) {
    WhiteboardApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel白板"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavrel白板"));
    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
