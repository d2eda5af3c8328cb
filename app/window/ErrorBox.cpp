#include "ErrorBox.h"

#include "ScreenCursor.h"

#include <QMessageBox>
#include <cstdio>
#include <exception>

QString errorBoxText(const QString& message) {
    // The full stop of the language the texts are shown in ("。" in Chinese).
    const QString stop =
        QCoreApplication::translate("ErrorBox", ".", "the full stop that ends an error message");
    if (message.isEmpty() || message.endsWith(stop) || message.back() <= QLatin1Char('.'))
        return message;
    return message + stop;
}

void showErrorBox(const QString& message) {
    // Also on stderr: the desktop's log keeps what the box said after it is closed.
    std::fprintf(stderr, "tavrel-whiteboard: %s\n",
                 errorBoxText(message).toLocal8Bit().constData());
    const ScreenCursor::Suspended ownPointers; // the box shows its own
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavrel白板"), errorBoxText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool WhiteboardApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(QCoreApplication::translate("ErrorBox", "Unknown error"));
    }
    return false;
}
