#include "WindowActivation.h"

#include "SwayFocus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {
// The window system maps a window well within this time, and confirms an activation within
// this time; five attempts outlast a window manager that drops the first ones.
constexpr int exposedWithinMs = 1000;
constexpr int activatedWithinMs = 200;
constexpr int activationAttempts = 5;
} // namespace

void showActivated(QWidget& window) {
    window.show();
    window.raise();
    QWindow* w = window.windowHandle();
    if (!w) return;
    QElapsedTimer waited;
    waited.start();
    while (!w->isExposed() && waited.elapsed() < exposedWithinMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    for (int attempt = 0; attempt < activationAttempts && QGuiApplication::focusWindow() != w;
         ++attempt) {
        w->requestActivate();
        QElapsedTimer asked;
        asked.start();
        while (QGuiApplication::focusWindow() != w && asked.elapsed() < activatedWithinMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    // sway takes the request only as a wish (it marks the window urgent), and Qt may believe it
    // granted: sway is asked what it did, and asked to do it.
    const QString sway = swayFocus::socketPath();
    const auto id = static_cast<std::uint32_t>(w->winId());
    if (!sway.isEmpty() && swayFocus::focusedX11Window(sway) != id)
        swayFocus::focusX11Window(sway, id);
}

void whenOnScreen(QWidget& window, std::function<void()> then) {
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, &window,
                     [poll, waited, &window, then = std::move(then)] {
                         const QWindow* w = window.windowHandle();
                         if ((!w || !w->isExposed()) && waited.elapsed() < exposedWithinMs) return;
                         poll->stop();
                         poll->deleteLater();
                         then();
                     });
    poll->start();
}
