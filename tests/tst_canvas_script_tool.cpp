// The canvas-script tool as a user runs it: dumps written relative to the current folder, a
// malformed line reported with file and line, the other scripts still run.

#include "CanvasScript.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built canvas-script program as a child process in a temporary folder, on three scripts
// written there, then judges it by its exit code, its error output and the pictures it leaves.
class CanvasScriptTool : public QObject {
    Q_OBJECT
private slots:
    void runsScriptsAndReportsBrokenLines();
};

void CanvasScriptTool::runsScriptsAndReportsBrokenLines() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file closes as the lambda returns, so its text is on disk before the program starts.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("good.txt", "# a line\nsize 8 6\npen FF0000 1\nmoveto 0 1\nlineto 8 1\ndump good.ppm\n");
    write("bad.txt", "size 8 6\npen red 1\nlineto 4\ndump bad.ppm\n");
    // The fill colour comes before any canvas exists, yet must cover the 2 x 2 one.
    write("late.txt", "fill 00FF00\nsize 2 2\ndump late.ppm\n");
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(BUILD_DIR "/canvas-script"), {"good.txt", "bad.txt", "late.txt"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains("bad.txt:2:"), qPrintable(err));
    QVERIFY2(err.contains("bad.txt:3:"), qPrintable(err));
    QVERIFY(!QFile::exists(dir.filePath("bad.ppm")));
    const QImage good = CanvasScript::readPpm(dir.filePath("good.ppm"));
    QCOMPARE(good.size(), QSize(8, 6));
    // The mask drops the alpha byte.
    QCOMPARE(good.pixel(0, 1) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(good.pixel(7, 1) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(good.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    const QImage late = CanvasScript::readPpm(dir.filePath("late.ppm"));
    QCOMPARE(late.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
}

QTEST_GUILESS_MAIN(CanvasScriptTool)
#include "tst_canvas_script_tool.moc"
