#pragma once
// A long press on the toolbar: held about 0.6 s without moving more than a few pixels, on the
// panel or any of its controls, it asks for the menu a right click opens (on a touch panel
// there is no right button), and the control under it does not act: a button is let up
// without its click, and the release that follows goes to no one. A shorter press is a
// click as ever.

#include <QObject>
#include <QPoint>
#include <QPointer>

class QTimer;
class QWidget;

class LongPress : public QObject {
    Q_OBJECT
public:
    static constexpr int holdMs = 600; // as long as touch screens hold for a menu
    static constexpr int slack = 8;    // logical pixels the finger may wander meanwhile

    explicit LongPress(QObject* parent);
    // Watches the widget's presses (installed after the widget's other filters, so that it
    // sees each event first).
    void watch(QWidget* widget);
    // Whether the press under way was held long enough (its release is not a click).
    bool fired() const { return fired_; }

signals:
    void held(QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();
    QTimer* timer_;
    QPointer<QWidget> pressed_;
    QPoint from_;
    bool fired_ = false;
};
