#include "ActivationRequest.h"

#include <QGuiApplication>
#include <utility>

namespace {
// The window system maps a window well within this time, and confirms an activation within
// this time; five attempts outlast a window manager that drops the first ones.
constexpr int exposedWithinMs = 1000;
constexpr int activatedWithinMs = 200;
constexpr int activationAttempts = 5;
constexpr int pollMs = 10;
} // namespace

ActivationRequest* ActivationRequest::start(QWindow& window,
                                            std::function<void(QWindow&)> finished) {
    auto* request = new ActivationRequest(window, std::move(finished));
    request->check(); // an exposed window is asked at once
    return request;
}

ActivationRequest::ActivationRequest(QWindow& window, std::function<void(QWindow&)> finished)
    : QObject(&window), window_(window), finished_(std::move(finished)) {
    poll_.setInterval(pollMs);
    connect(&poll_, &QTimer::timeout, this, &ActivationRequest::check);
    waited_.start();
    poll_.start();
}

void ActivationRequest::cancel() {
    poll_.stop();
    deleteLater();
}

// Before the first request: until the window is exposed (or a second has passed). After each:
// until the window system confirms it, or for the time it takes to; then again, five times in
// all. An active window is asked nothing.
void ActivationRequest::check() {
    if (!poll_.isActive()) return; // done already; its deletion is on its way
    const bool active = QGuiApplication::focusWindow() == &window_;
    const bool waiting = attempts_ == 0
                             ? !window_.isExposed() && waited_.elapsed() < exposedWithinMs
                             : waited_.elapsed() < activatedWithinMs;
    if (!active && waiting) return;
    if (active || attempts_ >= activationAttempts) {
        finish();
        return;
    }
    ++attempts_;
    waited_.restart();
    window_.requestActivate();
}

void ActivationRequest::finish() {
    cancel();
    if (finished_) finished_(window_);
}
