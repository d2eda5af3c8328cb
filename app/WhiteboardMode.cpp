// Whiteboard mode: the window steps out of view, the screen is captured into both layers,
// and the window covers the screen with the toolbar panel in its top-right corner; the same
// button puts everything back.

#include "ErrorBox.h"
#include "UnitMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

QRect TfrmMain::primaryScreen() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1920, 1080);
}

void TfrmMain::setMode(int tag) {
    btnStartTag = tag;
    btnStart->setText(tag == 0 ? QStringLiteral("开始") : QStringLiteral("退出"));
}

void TfrmMain::btnStartClick() {
    if (btnStartTag == 0)
        startWhiteboardMode();
    else
        endWhiteboardMode();
    repaintChanges();
    update();
}

void TfrmMain::startWhiteboardMode() {
    const QRect screen = primaryScreen();
    setMode(1);
    savedLeft = x();
    savedTop = y();
    move(screen.width(), y());
    resize(screen.size());
    board_.setLayerSize(screen.size());
    QCoreApplication::processEvents();
    // A window manager may pull the window back on screen: take it out of view for sure,
    // and make certain the window system has done so before the screen is read.
    hide();
    QCoreApplication::processEvents();
    capture_->waitForWindowSystem();
    QThread::msleep(200);
    try {
        CaptureScreen();
    } catch (const std::exception& e) {
        // Nothing may stay out of view: back to rest, then report.
        setMode(0);
        resize(toolbarSize());
        move(savedLeft, savedTop);
        show();
        showErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    move(0, 0);
    Panel1->move(screen.width() - Panel1->width(), 0);
    show();
    raise();
    activateWindow();
}

void TfrmMain::endWhiteboardMode() {
    move(savedLeft, savedTop);
    Panel1->move(5, 0);
    board_.end();
    resize(toolbarSize());
    etIn->hide();
    setMode(0);
}

void TfrmMain::CaptureScreen() {
    const QRect screen = primaryScreen();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect devicePixels(QPoint(0, 0), screen.size() * ratio);
    board_.start(capture_->grab(devicePixels), capture_->bitsPerPixel());
}
