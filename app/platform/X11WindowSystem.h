#pragma once
// The window system on X11, through the connection Qt's xcb platform opened: the global
// shortcuts as key grabs on the root window; the keyboard's owner as the window manager's
// active window (else the input focus), given back by asking the window manager as a pager
// does; the blend by a compositing manager, the owner of the _NET_WM_CM_Sn selection; the ink
// window bypassing the window manager (unmanaged, no frame of its own takes the pointer); the
// input region as the window's input shape (the X Shape extension); activation as Qt asks for
// it, again until it is granted. Without an X11 connection (another Qt platform) nothing is
// grabbed, noted or shaped, and windows count as blended.

#include "ActivationRequest.h"
#include "WindowSystem.h"
#include "X11Connection.h"
#include "X11KeyGrab.h"

#include <QPointer>

class X11WindowSystem : public WindowSystem {
    Q_OBJECT
public:
    explicit X11WindowSystem(QObject* parent = nullptr);
    ~X11WindowSystem() override;

    bool offersKeyGrabs() override;
    KeyGrab grabKey(Shortcut which, QKeyCombination key) override;
    void releaseKey(Shortcut which) override;
    KeyboardOwner keyboardOwner(WId ownWindow) override;
    void giveKeyboardTo(KeyboardOwner owner) override;
    bool blendsWindows() override;
    InkWindow inkWindow() override;
    void setInputRegion(QWindow& window, const QRegion& devicePixels) override;
    void activate(QWindow& window) override;

protected:
    // What is done once the window system has granted the activation, or given up on it.
    virtual void activated(QWindow& window);
    static xcb_connection_t* connection() { return x11Connection(); }

private:
    X11KeyGrab& grabOf(Shortcut which) { return which == Shortcut::Live ? live_ : whiteboard_; }

    X11KeyGrab whiteboard_;
    X11KeyGrab live_;
    QPointer<ActivationRequest> activation_; // the request under way
};
