#pragma once
// SIGTERM, SIGHUP and SIGINT as a Qt signal on the window's thread: a logout, `kill` or a
// closed terminal ends the program through its own code (which keeps the drawing for the next
// start) instead of at once. The handler only writes a byte to a pipe; a socket notifier reads
// it in the event loop.

#include <QObject>

class QSocketNotifier;

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    // One of the signals came: its number.
    void received(int signalNumber);

private:
    QSocketNotifier* notifier_ = nullptr;
};
