#include "CommandLine.h"
#include "ErrorBox.h"
#include "ScreenGeometry.h"
#include "UnitMain.h"

#include <QTimer>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// In a Wayland session the program runs on XWayland, where it can place and move its toolbar
// itself, unless the user chose a platform.
void chooseXWayland(int argc, char** argv) {
    if (!isWaylandSession() || qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}
} // namespace

int main(int argc, char** argv) {
    if (const auto status = answerInformationalOptions(argc, argv, stdout)) return *status;
    chooseXWayland(argc, argv);
    WhiteboardApplication app(argc, argv);
    if (const auto status = refuseLeftoverArguments(QCoreApplication::arguments(), stderr))
        return *status;
    // The name the desktop lists the program under. No display name: Qt would append it to
    // every window's title.
    QApplication::setApplicationName(QStringLiteral("Tavrel白板"));
    // Ties the windows to the installed desktop entry (its name and icon in task lists).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tavrel.Whiteboard"));
    TfrmMain frmMain;
    frmMain.show();
    // The toolbar then rests, for hours maybe: the memory that starting up used and freed goes
    // back to the system once the window is up.
    QTimer::singleShot(0, [] { returnFreedMemory(); });
    return QApplication::exec();
}
