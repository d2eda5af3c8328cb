// Layers (shared pictures, empty-layer canvas, transparent colour) and the composite.

#include "Composite.h"
#include "Layer.h"
#include "TestPictures.h"

#include <QTest>

using testpic::filled;

class Layers : public QObject {
    Q_OBJECT
private slots:
    void picturesShareUntilChanged();
    void clearReleasesPicture();
    void emptyLayerCanvasIsWhiteOfControlSize();
    void transparentColourIsBottomLeftReadAfterEveryChange();
    void composite_data();
    void composite();
    void compositeOnlyTouchesTheArea();
    void untouchedCaptureIsShownAsItIs();
    void bandsComposeWhatTheWholeComposes();
};

void Layers::picturesShareUntilChanged() {
    const QImage capture = filled(64, 48, 0x336699);
    TImageLayer back(64, 48, false), edit(64, 48, true);
    back.SetPicture(capture);
    edit.SetPicture(capture);
    // One pixel store for both until the edit layer changes.
    QCOMPARE(back.Picture()->Image().constBits(), edit.Picture()->Image().constBits());
    edit.Canvas().Pen.SetColor(clBlack);
    edit.Canvas().MoveTo(0, 0);
    edit.Canvas().LineTo(10, 0);
    QVERIFY(back.Picture()->Image().constBits() != edit.Picture()->Image().constBits());
    QCOMPARE(back.Picture()->Image().pixel(5, 0) & 0xFFFFFF, 0x336699u);
    QCOMPARE(edit.Picture()->Image().pixel(5, 0) & 0xFFFFFF, 0u);
    QCOMPARE(capture.pixel(5, 0) & 0xFFFFFF, 0x336699u);
}

void Layers::clearReleasesPicture() {
    TImageLayer layer(10, 10, true);
    layer.SetPicture(filled(10, 10, 0));
    QVERIFY(layer.HasPicture());
    layer.Clear();
    QVERIFY(!layer.HasPicture());
    QCOMPARE(layer.TransparentColor(), CLR_INVALID);
}

void Layers::emptyLayerCanvasIsWhiteOfControlSize() {
    TImageLayer layer(209, 257, true);
    TCanvas& c = layer.Canvas();
    QVERIFY(layer.HasPicture());
    QCOMPARE(layer.Picture()->Width(), 209);
    QCOMPARE(layer.Picture()->Height(), 257);
    QCOMPARE(c.Pixels(100, 100), clWhite);
    QCOMPARE(c.Pen.Mode(), TPenMode::pmCopy); // a fresh canvas
    // The control grows; the picture it already has keeps its size.
    layer.SetSize(400, 300);
    QCOMPARE(layer.Picture()->Width(), 209);
    layer.Clear();
    QCOMPARE(layer.Canvas().Width(), 400);
}

void Layers::transparentColourIsBottomLeftReadAfterEveryChange() {
    TImageLayer edit(20, 10, true);
    edit.SetPicture(filled(20, 10, 0xFFFFFF));
    std::vector<QRect> changes;
    edit.TakeChanges(changes);
    QCOMPARE(edit.TransparentColor(), clWhite);
    changes.clear();
    // A stroke away from the corner repaints a small area only.
    edit.Canvas().MoveTo(10, 2);
    edit.Canvas().LineTo(15, 2);
    edit.TakeChanges(changes);
    QVERIFY(!changes.empty());
    for (const QRect& r : changes)
        QVERIFY(r.width() < 20);
    changes.clear();
    // A stroke through the bottom-left pixel changes the transparent colour: all of it.
    edit.Canvas().Pen.SetColor(clRed);
    edit.Canvas().MoveTo(0, 9);
    edit.Canvas().LineTo(3, 9);
    QCOMPARE(edit.TransparentColor(), clRed);
    edit.TakeChanges(changes);
    bool whole = false;
    for (const QRect& r : changes)
        whole = whole || r == QRect(0, 0, 20, 10);
    QVERIFY(whole);
    TImageLayer opaque(5, 5, false);
    opaque.SetPicture(filled(5, 5, 0));
    QCOMPARE(opaque.TransparentColor(), CLR_INVALID);
}

void Layers::composite_data() {
    QTest::addColumn<uint>("corner"); // the edit layer's bottom-left pixel: its transparent colour
    QTest::addColumn<bool>("opaque"); // the edit layer shown as it is (whiteboard mode)
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("expected");
    // Scene: form colour F0F0F0; background 30x20 blue; edit 20x20 white with a red stroke
    // on row 2, a white and a red pixel at (5,5) and (6,5), the bottom-left pixel in the
    // corner colour; marker at (12,12) 5x5.
    for (uint corner : {0xFFFFFFu, 0xFF0000u}) {
        const bool whiteKey = corner == 0xFFFFFFu;
        const char* key = whiteKey ? "white key" : "red key";
        QTest::addRow("%s: beyond both layers, form colour", key)
            << corner << false << QPoint(35, 5) << 0xF0F0F0u;
        QTest::addRow("%s: background only", key) << corner << false << QPoint(25, 5) << 0x0000FFu;
        QTest::addRow("%s: red stroke", key)
            << corner << false << QPoint(3, 2) << (whiteKey ? 0xFF0000u : 0x0000FFu);
        QTest::addRow("%s: white pixel", key)
            << corner << false << QPoint(5, 5) << (whiteKey ? 0x0000FFu : 0xFFFFFFu);
        QTest::addRow("%s: red pixel", key)
            << corner << false << QPoint(6, 5) << (whiteKey ? 0xFF0000u : 0x0000FFu);
        QTest::addRow("%s: marker border", key) << corner << false << QPoint(12, 14) << 0x000000u;
        QTest::addRow("%s: marker inside", key) << corner << false << QPoint(14, 14) << 0xFFFFFFu;
    }
    // Opaque, every pixel of the edit layer shows, its corner colour too; beside and below it
    // the background and the form colour.
    const uint white = 0xFFFFFFu;
    QTest::addRow("opaque: white pixel") << white << true << QPoint(5, 5) << 0xFFFFFFu;
    QTest::addRow("opaque: red stroke") << white << true << QPoint(9, 2) << 0xFF0000u;
    QTest::addRow("opaque: corner") << white << true << QPoint(0, 19) << 0xFFFFFFu;
    QTest::addRow("opaque: background beside") << white << true << QPoint(20, 5) << 0x0000FFu;
    QTest::addRow("opaque: form beside") << white << true << QPoint(30, 5) << 0xF0F0F0u;
    QTest::addRow("opaque: form below") << white << true << QPoint(5, 20) << 0xF0F0F0u;
    QTest::addRow("opaque: marker") << white << true << QPoint(12, 14) << 0x000000u;
}

void Layers::composite() {
    QFETCH(uint, corner);
    QFETCH(bool, opaque);
    QFETCH(QPoint, at);
    QFETCH(uint, expected);
    TImageLayer back(30, 20, false), edit(20, 20, true);
    back.SetPicture(filled(30, 20, 0x0000FF));
    QImage picture = filled(20, 20, 0xFFFFFF);
    for (int x = 0; x < 10; ++x)
        picture.setPixel(x, 2, 0xFFFF0000u);
    picture.setPixel(6, 5, 0xFFFF0000u);
    picture.setPixel(0, 19, 0xFF000000u | corner);
    edit.SetPicture(picture);
    edit.SetTransparent(!opaque);
    QImage buffer(40, 25, QImage::Format_RGB32);
    buffer.fill(0xFF123456u);
    CompositeScene scene{&back, &edit, true, QRect(12, 12, 5, 5), 0xF0F0F0};
    composeScene(buffer, buffer.rect(), scene);
    QCOMPARE(buffer.pixel(at) & 0xFFFFFF, expected);
}

void Layers::compositeOnlyTouchesTheArea() {
    TImageLayer back(30, 20, false), edit(30, 20, true);
    QImage buffer(30, 20, QImage::Format_RGB32);
    buffer.fill(0xFF123456u);
    CompositeScene scene{&back, &edit, false, {}, 0xF0F0F0};
    composeScene(buffer, QRect(5, 5, 4, 3), scene);
    QCOMPARE(buffer.pixel(5, 5) & 0xFFFFFF, 0xF0F0F0u);
    QCOMPARE(buffer.pixel(8, 7) & 0xFFFFFF, 0xF0F0F0u);
    QCOMPARE(buffer.pixel(9, 7) & 0xFFFFFF, 0x123456u);
    QCOMPARE(buffer.pixel(4, 5) & 0xFFFFFF, 0x123456u);
}

void Layers::untouchedCaptureIsShownAsItIs() {
    const QImage capture = filled(30, 20, 0x336699);
    TImageLayer back(30, 20, false), edit(30, 20, true);
    back.SetPicture(capture);
    edit.SetPicture(capture);
    CompositeScene scene{&back, &edit, false, {}, 0xF0F0F0};
    QCOMPARE(pictureShownAsIs(scene, QSize(30, 20)), &edit.Picture()->Image());
    QCOMPARE(pictureShownAsIs(scene, QSize(31, 20)), nullptr); // a margin shows the form colour
    scene.markerVisible = true;
    QCOMPARE(pictureShownAsIs(scene, QSize(30, 20)), nullptr);
    scene.markerVisible = false;
    edit.Canvas().MoveTo(0, 0);
    edit.Canvas().LineTo(3, 0); // the edit layer has its own pixels now
    QCOMPARE(pictureShownAsIs(scene, QSize(30, 20)), nullptr);
    // Opaque (whiteboard mode), it hides the background: its own pixels are shown as they are.
    edit.SetTransparent(false);
    QCOMPARE(pictureShownAsIs(scene, QSize(30, 20)), &edit.Picture()->Image());
    QCOMPARE(pictureShownAsIs(scene, QSize(31, 20)), nullptr);
    scene.markerVisible = true;
    QCOMPARE(pictureShownAsIs(scene, QSize(30, 20)), nullptr);
}

void Layers::bandsComposeWhatTheWholeComposes() {
    TImageLayer back(60, 90, false), edit(60, 90, true);
    back.SetPicture(testpic::gradient(60, 90));
    edit.SetPicture(testpic::filled(60, 90, 0xFFFFFF));
    edit.Canvas().Pen.SetColor(rgbColor(255, 0, 0));
    edit.Canvas().Pen.SetWidth(3);
    edit.Canvas().MoveTo(0, 0);
    edit.Canvas().LineTo(59, 89);
    const CompositeScene scene{&back, &edit, true, QRect(20, 40, 9, 9), 0xF0F0F0};
    QImage whole(60, 90, QImage::Format_RGB32), banded(60, 90, QImage::Format_RGB32);
    whole.fill(0u);
    banded.fill(0u);
    const QRect area(3, 5, 50, 80); // more rows than a band holds, not at the origin
    composeScene(whole, area, scene);
    BandComposer bands;
    int parts = 0;
    bands.compose(area, scene, [&](const QRect& part, const QImage& band) {
        QVERIFY(part.height() <= BandComposer::rows);
        ++parts;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                banded.setPixel(part.x() + x, part.y() + y, band.pixel(x, y));
    });
    QCOMPARE(parts, 3);
    QVERIFY(testpic::samePixels(whole, banded));
}

QTEST_GUILESS_MAIN(Layers)
#include "tst_layers.moc"
