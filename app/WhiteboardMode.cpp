// Whiteboard mode: the window steps out of view, the screen is captured into both layers,
// and the window covers the screen with the toolbar panel in its top-right corner; the same
// button puts everything back.

#include "UnitMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

void TfrmMain::btnStartClick() {
    const QRect screen = primaryScreen();
    if (btnStartTag == 0) {
        btnStartTag = 1;
        btnStart->setText(QStringLiteral("退出"));
        savedLeft = x();
        savedTop = y();
        move(screen.width(), y());
        resize(screen.width(), screen.height());
        imgBack.SetSize(screen.width(), screen.height());
        imgEdit.SetSize(screen.width(), screen.height());
        QCoreApplication::processEvents();
        // A window manager may pull the window back on screen: take it out of view for
        // sure, and make certain the server has done so before the screen is read.
        hide();
        QCoreApplication::processEvents();
        waitForWindowSystem();
        QThread::msleep(200);
        try {
            CaptureScreen();
        } catch (...) {
            // Nothing may stay out of view: back to rest, then report.
            btnStartTag = 0;
            btnStart->setText(QStringLiteral("开始"));
            resize(Panel1->width() + 10, Panel1->height() + 5);
            move(savedLeft, savedTop);
            show();
            throw;
        }
        move(0, 0);
        Panel1->move(screen.width() - Panel1->width(), 0);
        show();
        raise();
        activateWindow();
        TCanvas& c = imgEdit.Canvas();
        c.Pen.SetWidth(PenWidths[static_cast<std::size_t>(settings.thickness)]);
        c.Pen.SetMode(TPenMode::pmCopy);
        c.Pen.SetStyle(TPenStyle::psSolid);
    } else {
        move(savedLeft, savedTop);
        Panel1->move(5, 0);
        imgBack.Clear();
        imgEdit.Clear();
        resize(Panel1->width() + 10, Panel1->height() + 5);
        etIn->hide();
        btnStartTag = 0;
        btnStart->setText(QStringLiteral("开始"));
    }
    repaintLayerChanges();
    update();
}

void TfrmMain::CaptureScreen() {
    const QRect screen = primaryScreen();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect devicePixels(QPoint(0, 0), screen.size() * ratio);
    const QImage picture = capture_->grab(devicePixels);
    imgBack.SetPicture(picture, capture_->bitsPerPixel());
    imgEdit.SetPicture(picture, capture_->bitsPerPixel());
}
