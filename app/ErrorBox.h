#pragma once
// The one top-level handler for failures: an exception that escapes an event handler is
// shown in a modal error box and the program goes on with the next event.

#include <QApplication>
#include <QString>

// The message as the box shows it: a full stop is added when the last character sorts
// after ".".
QString errorBoxText(const QString& message);

class WhiteboardApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
