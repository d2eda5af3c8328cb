/*
 * Polls the widget's native window every 10 ms with a timer the widget owns, so destroying the
 * widget ends the wait and drops the callback.
 */
#include "WindowActivation.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {
// The window system maps a window well within this time.
constexpr int exposedWithinMs = 1000;
} // namespace

void whenOnScreen(QWidget& window, std::function<void()> then) {
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, &window,
                     [poll, waited, &window, then = std::move(then)] {
                         const QWindow* w = window.windowHandle();
                         // A missing native window counts as not exposed: at 990 ms it waits on,
                         // at 1000 ms it goes ahead.
                         if ((!w || !w->isExposed()) && waited.elapsed() < exposedWithinMs) return;
                         poll->stop();
                         poll->deleteLater();
                         then();
                     });
    poll->start();
}
