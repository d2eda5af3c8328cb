#pragma once
// The error box: a modal message box with the caption "Tavrel白板", an error icon and an OK
// button; the message also goes to stderr. Handlers that meet a failure show it themselves;
// the application's top-level handler shows it for an exception that nothing else caught, and
// the program goes on with the next event.

#include <QApplication>
#include <QString>

// The message as the box shows it: a full stop (the translation's, "." in English) is added
// when the last character sorts after "." and the message does not end with that stop.
QString errorBoxText(const QString& message);

void showErrorBox(const QString& message);

class WhiteboardApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
