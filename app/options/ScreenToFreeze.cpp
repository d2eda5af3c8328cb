/*
 * Turns the screen option into a QScreen, falling back to the primary one.
 */
#include "ScreenToFreeze.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

QScreen* screenToFreeze(const QString& option) {
    QScreen* chosen = nullptr;
    if (option == QLatin1String("pointer")) {
        chosen = QGuiApplication::screenAt(QCursor::pos());
    } else if (option != QLatin1String("primary")) {
        const QList<QScreen*> all = QGuiApplication::screens();
        // toInt() gives 0 for text that is no number, which the range check rejects; "2" picks
        // all.at(1).
        const int n = option.toInt();
        if (n >= 1 && n <= all.size()) chosen = all.at(n - 1);
    }
    return chosen ? chosen : QGuiApplication::primaryScreen();
}
