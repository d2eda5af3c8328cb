#pragma once
// Asking the window system to make a shown window the active one, without waiting for it in a
// loop of its own: hiding a window (for the capture) took away its activation, and showing it
// again does not always bring it back (without a window manager, never by itself). Asked for
// once the window is on the screen (mapped and exposed), and asked again until the window
// system confirms it, by a timer; then finished runs (X11WindowSystem: nothing more; on sway,
// its own socket asked too).

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <functional>

class ActivationRequest : public QObject {
    Q_OBJECT
public:
    // Starts asking for window; the request belongs to the window (its native window destroyed,
    // it ends with it) and deletes itself once it is done.
    static ActivationRequest* start(QWindow& window, std::function<void(QWindow&)> finished);
    // Stops asking: a later request for the same window takes over.
    void cancel();

private:
    ActivationRequest(QWindow& window, std::function<void(QWindow&)> finished);
    void check();
    void finish();

    QWindow& window_;
    std::function<void(QWindow&)> finished_;
    QTimer poll_;
    QElapsedTimer waited_; // since the start, then since the last request
    int attempts_ = 0;     // requests made; none before the window is exposed
};
