// Every reference case: a script run on the canvas must give the reference picture,
// pixel for pixel.

#include "CanvasScript.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Runs each .txt script of the case directory as its own data row and compares the picture it
// hands over with the .png of the same base name. A row carries only the script's path, from which
// matchesReference derives the picture's path. A script failure is reported through errors before
// any pictures are compared.
class CanvasCases : public QObject {
    Q_OBJECT
private slots:
    void matchesReference_data();
    void matchesReference();
};

void CanvasCases::matchesReference_data() {
    QTest::addColumn<QString>("script");
    const QDir dir(QStringLiteral(TEST_DATA_DIR "/canvas-cases"));
    const QStringList scripts = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    QVERIFY(scripts.size() > 100);
    for (const QString& s : scripts)
        QTest::newRow(qPrintable(s.chopped(4))) << dir.filePath(s);
}

void CanvasCases::matchesReference() {
    QFETCH(QString, script);
    QFile f(script);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QImage got;
    QStringList errors;
    const bool ok = CanvasScript::run(
        script, QString::fromUtf8(f.readAll()),
        [&](const QString&, const QImage& picture, QString&) {
            // The copy outlives the callback's reference. A script that hands over several
            // pictures is judged by its last one.
            got = picture.copy();
            return true;
        },
        errors);
    QVERIFY2(ok, qPrintable(errors.join('\n')));
    const QImage expected =
        QImage(script.chopped(4) + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(got.size(), expected.size());
    const QString differences = testpic::differences(got, expected);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

QTEST_GUILESS_MAIN(CanvasCases)
#include "tst_canvas_cases.moc"
