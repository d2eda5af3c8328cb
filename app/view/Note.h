#pragma once
// The short note in the corner away from the toolbar: over the picture, never in it ("存"
// saved, the page turned to, a problem of the program's). Bottom left, large enough to read
// from across a room.

#include <QObject>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

class Note : public QObject {
    Q_OBJECT
public:
    // The note lies on the view (made at its first text).
    explicit Note(QWidget& view);

    // An empty text takes it away. With hideAfterMs it goes by itself after that time.
    void show(const QString& text, int hideAfterMs = 0);

private:
    void make();

    QWidget& view_;
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr; // takes away a note shown for a moment
};
