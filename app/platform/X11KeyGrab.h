#pragma once
// One global shortcut on X11: a key grab on the root window, which takes the key from every
// window (the program's own too) while it is held.

#include "X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QString>
#include <functional>

class X11KeyGrab : public QAbstractNativeEventFilter {
public:
    // pressed runs at each press of the grabbed key.
    explicit X11KeyGrab(std::function<void()> pressed);
    ~X11KeyGrab() override;
    X11KeyGrab(const X11KeyGrab&) = delete;
    X11KeyGrab& operator=(const X11KeyGrab&) = delete;

    // Grabs key (letting go of the one held); false, with the reason in why, where that cannot
    // be done (no X11 display, no such key, another program holds it).
    bool grab(xcb_connection_t* connection, QKeyCombination key, QString* why);
    // Lets go of the key.
    void release();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> pressed_;
    quint8 keycode_ = 0;
    quint16 modifiers_ = 0;
    quint32 root_ = 0;
};
