#pragma once
// The capture through the desktop portal's Screenshot interface, for Wayland desktops.

#include "ScreenCapture.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>
#include <optional>

class QUrl;

// How long the capture waits for the portal.
struct PortalWaits {
    // A wait this long is shown (the window comes back at rest and says that it waits), when
    // the desktop may be asking the user: its back end asks (GNOME's, KDE's) and no Allow is
    // kept. Elsewhere a slow answer is only slow, and is waited for out of view.
    int showAfterMs = 400;
    // The most the portal may take when no question can be open: the desktop allows this
    // program screenshots already, or never asks.
    int allowedWithinMs = 15000;
    // The most the portal may take while the desktop may be asking the user. GNOME's portal
    // gives up on its question after about 25 s; a longer wait lets the portal tell.
    int askingWithinMs = 120000;
};

class PortalScreenCapture : public ScreenCapture {
public:
    explicit PortalScreenCapture(QDBusConnection bus, PortalWaits waits = {});
    ~PortalScreenCapture() override;
    PortalScreenCapture(const PortalScreenCapture&) = delete;
    PortalScreenCapture& operator=(const PortalScreenCapture&) = delete;

    void waitForWindowSystem() override;
    // Answered from the event loop, once the portal's Response signal has come (or the deadline
    // has passed: then with the error, the question still listened to for a late picture).
    void request(const QRect& devicePixels, std::function<void()> sent, Answered answered) override;

    // The part wanted of a picture of the whole desktop (both in desktop device pixels; the
    // picture may be a uniform multiple of the desktop's size on a scaled output).
    static QImage primaryPart(QImage picture, const QRect& desktop, const QRect& wanted);

private:
    // Asks the portal; again: the second try after the desktop's question.
    void askPortal(bool again);
    // The request answered: the primary's part of the picture file, or the error.
    void answer(const QUrl& picture, const QString& error);
    QString requestPath(const QString& token) const;

    QDBusConnection bus_;
    PortalWaits waits_;
    int requests_ = 0;
    // Whether this desktop's screenshot back end may ask the user first (found once).
    std::optional<bool> desktopAsks_;
    QRect wanted_;
    std::function<void()> sent_;
    Answered answered_;
    std::unique_ptr<QObject> question_; // the question under way
};

// Deletes a picture file the portal made, when it is one (a local file). Whatever the
// capture got from the portal goes: it was made for the capture alone.
void deletePortalPicture(const QUrl& uri);
