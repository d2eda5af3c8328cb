// What the whiteboard session asks of the window (SessionWindow.h): its modes shown, out of
// view and over the screen, live mode's ink window, passing through, the keyboard given back.

#include "UnitMain.h"

#include "BoardView.h"
#include "Commands.h"
#include "DevicePixels.h"
#include "ErrorBox.h"
#include "ToolbarPanel.h"
#include "WindowActivation.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

void TfrmMain::showMode(const ModePolicy& mode) {
    startButton()->setText(mode.drawing ? QStringLiteral("退出") : QStringLiteral("开始"));
    view_->showMode(mode);
    Panel1->setWhiteboardMode(mode.drawing);
    view_->showNote({});
    commands_->setWhiteboardMode(mode.pages);
    commands_->setDrawing(mode.drawing);
}

void TfrmMain::goOutOfView() {
    view_->hideTextBox(); // a box opened at rest goes, its text unpainted
    savedLeft = x();
    savedTop = y();
    hide();
}

// Full screen on the frozen's output: window managers and compositors put it above panels and
// docks, without decorations.
void TfrmMain::placeOverScreen(QScreen* frozen) {
    const QRect screen = frozen->geometry(); // logical size, device top-left
    if (QWindow* w = windowHandle()) w->setScreen(frozen);
    setWindowSize(screen.size());
    move(screen.topLeft());
    Panel1->move(screen.width() - Panel1->width(), 0);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

// In the wait the backing store is had at the full size; the panel as whiteboard mode shows it
// ("退出") is painted once into a throwaway picture, so that what its first paint would meet
// first (the captions' glyphs, the style's pictures) is had then.
QSize TfrmMain::beginPaintMemory() {
    return paintMemory_.begin(*this);
}

void TfrmMain::finishPaintMemory() {
    paintMemory_.finish();
    QImage panel(Panel1->size() * devicePixelRatio(), QImage::Format_RGB32);
    panel.setDevicePixelRatio(devicePixelRatio());
    Panel1->render(&panel);
}

void TfrmMain::showOverScreen() {
    show();
}

void TfrmMain::showFrozen(QScreen* frozen) {
    showActivated();
    view_->setFocus(Qt::OtherFocusReason); // keys reach no button in whiteboard mode
    // On screens of fewer than 24 bits Qt's first flush of the grown window leaves stray copies
    // of the toolbar's captions on it: the window is painted once more after that flush.
    if (frozen->depth() < 24) view_->repaintAfterNextPaint();
    repaintView();
    emit whiteboardStarted();
}

void TfrmMain::showAtRest(bool waiting) {
    placeAtRest();
    if (waiting) startButton()->setText(QStringLiteral("等待…"));
    show();
    repaintView();
}

void TfrmMain::rememberKeyboard() {
    previousKeyboard_ = windowSystem_->keyboardOwner(winId());
}

// The keyboard goes back before the window changes size (on sway the hand-over undoes a change
// of size just before it, WaylandWindowSystem.h); from live mode, whose ink window makes way for a
// new toolbar window, once that is on the screen (a desktop gives a new window the keyboard).
void TfrmMain::showEnded(bool keyboardBack) {
    const bool wasInk = testAttribute(Qt::WA_TranslucentBackground);
    const KeyboardOwner noted = std::exchange(previousKeyboard_, {});
    const bool giveBack = keyboardBack && noted.known();
    if (giveBack && !wasInk) windowSystem_->giveKeyboardTo(noted);
    if (wasInk) becomeInkWindow(false);
    Panel1->show();
    placeAtRest();
    if (wasInk) show();
    view_->hideTextBox();
    startButton()->setFocus(Qt::OtherFocusReason); // Space or Enter starts again
    emit drawingDropped();
    repaintView();
    if (giveBack && wasInk)
        whenOnScreen(*this, [this, noted] { windowSystem_->giveKeyboardTo(noted); });
    // Ended before the window system had the full-screen window on the screen (a request that
    // came during the start): the window manager that maps it full screen only now would leave
    // it where full screen put it. The place at rest is given again once it is on the screen.
    const QWindow* w = windowHandle();
    if (!wasInk && w && !w->isExposed())
        whenOnScreen(*this, [this] {
            if (mode() == Mode::Rest && isVisible()) placeAtRest();
        });
}

void TfrmMain::showNote(const QString& text) {
    view_->showNote(text);
}

void TfrmMain::showError(const QString& text) {
    showErrorBox(text);
}

QString TfrmMain::liveUnavailable() {
    if (windowSystem_->blendsWindows()) return {};
    return QCoreApplication::translate(
        "WhiteboardMode", "Live mode needs a compositing manager to show the ink over the running "
                          "screen, and none runs on this desktop. Start one (for example picom) or "
                          "use whiteboard mode (\"开始\").");
}

void TfrmMain::becomeInkWindow(bool ink) {
    hide();
    setWindowFlag(Qt::X11BypassWindowManagerHint,
                  ink && windowSystem_->inkWindow().bypassWindowManager);
    setAttribute(Qt::WA_TranslucentBackground, ink);
    destroy(); // the next show makes the native window with (or without) its alpha channel
}

void TfrmMain::showLive(QScreen* screen) {
    view_->hideTextBox(); // a box opened at rest goes, its text unpainted
    savedLeft = x();
    savedTop = y();
    becomeInkWindow(true);
    const QRect g = screen->geometry(); // logical size, device top-left
    setWindowSize(g.size());
    move(g.topLeft());
    if (windowSystem_->inkWindow().fullScreen) setWindowState(windowState() | Qt::WindowFullScreen);
    Panel1->move(g.width() - Panel1->width(), 0);
    create();
    if (QWindow* w = windowHandle()) w->setScreen(screen);
    show();
    raise();
    passThrough(false);
    repaintView();
}

void TfrmMain::takeInputOn(bool panelOnly) {
    QWindow* w = windowHandle();
    if (!w) return;
    const qreal s = devicePixelRatioF();
    windowSystem_->setInputRegion(*w, panelOnly ? QRegion(deviceCover(Panel1->geometry(), s))
                                                : QRegion(deviceCover(rect(), s)));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The view hears of no leave when the pointer goes onto the panel, its child.
    if (watched == Panel1 && event->type() == QEvent::Enter) view_->pointerLeft();
    // The panel dragged while passing through: the pointer still reaches it where it is now.
    if (watched == Panel1 && event->type() == QEvent::Move && mode() == Mode::Live &&
        passingThrough())
        takeInputOn(true);
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::passThrough(bool passing) {
    takeInputOn(passing);
    if (passing) {
        view_->hideTextBox();
        if (previousKeyboard_.known()) // noted still, for the next time
            windowSystem_->giveKeyboardTo(previousKeyboard_);
    } else {
        showActivated();
        view_->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmMain::hidePanel(bool hidden) {
    Panel1->setVisible(!hidden);
    view_->setOverlaysHidden(hidden); // the laser and the spotlight are not saved either
    if (hidden) {
        view_->showNote({});
        repaint(); // on the screen before the capture's wait begins
    }
}

void TfrmMain::showActivated() {
    show();
    raise();
    if (QWindow* w = windowHandle()) windowSystem_->activate(*w);
}
