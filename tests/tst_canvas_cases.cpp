// Every reference case: a script run on the canvas must give the reference picture,
// pixel for pixel.

#include "CanvasScript.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
            got = picture.copy();
            return true;
        },
        errors);
    QVERIFY2(ok, qPrintable(errors.join('\n')));
    const QImage expected =
        QImage(script.chopped(4) + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(got.size(), expected.size());
    QStringList diffs;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF) &&
                diffs.size() < 10)
                diffs << QStringLiteral("(%1,%2) got %3 want %4")
                             .arg(x)
                             .arg(y)
                             .arg(got.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                             .arg(expected.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join("; ")));
}

QTEST_GUILESS_MAIN(CanvasCases)
#include "tst_canvas_cases.moc"
