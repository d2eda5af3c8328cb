// canvas-script A.txt B.txt ...: runs each script on the program's canvas, each from a fresh
// canvas state, and writes its dump files. A broken script is reported with its file and
// line; the other scripts still run. Exit status 1 if any script failed.

#include "CanvasScript.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Text output needs fonts, which need a GUI application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: canvas-script SCRIPT.txt [SCRIPT.txt ...]\n");
        return 2;
    }
    bool allOk = true;
    for (const QString& path : args) {
        QFile f(path);
        QStringList errors;
        if (!f.open(QIODevice::ReadOnly)) {
            errors << QStringLiteral("%1: cannot read: %2").arg(path, f.errorString());
        } else {
            CanvasScript::run(path, QString::fromUtf8(f.readAll()), &CanvasScript::writePpm,
                              errors);
        }
        for (const QString& e : errors)
            std::fprintf(stderr, "%s\n", qPrintable(e));
        allOk = allOk && errors.isEmpty();
    }
    return allOk ? 0 : 1;
}
