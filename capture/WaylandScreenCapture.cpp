/*
 * Asks KWin for the whole workspace first and cuts the wanted part out of its picture. Without a
 * picture from KWin, the same request, callbacks included, moves on to the portal. A lasting
 * refusal clears askKWin_, and later requests go straight to the portal.
 */
#include "WaylandScreenCapture.h"

#include "CaptureBackends.h"
#include "KWinScreenShot.h"
#include "ScreenGeometry.h"
#include "X11Connection.h"

// bus_ is declared before portal_, so it copies the bus before portal_ takes it by move.
WaylandScreenCapture::WaylandScreenCapture(QDBusConnection bus, PortalWaits waits)
    : bus_(bus), portal_(std::move(bus), waits) {}

void WaylandScreenCapture::waitForWindowSystem() {
    x11RoundTrip(); // the program's own windows are on XWayland
}

void WaylandScreenCapture::setWaitNotice(WaitNotice notice) {
    portal_.setWaitNotice(std::move(notice)); // only the portal may keep the user waiting
}

void WaylandScreenCapture::request(const QRect& devicePixels, std::function<void()> sent,
                                   Answered answered) {
    if (!askKWin_ || !bus_.isConnected()) {
        portal_.request(devicePixels, std::move(sent), std::move(answered));
        return;
    }
    askKWinForWorkspace(bus_, [this, alive = std::weak_ptr<bool>(alive_), devicePixels,
                               sent = std::move(sent),
                               answered = std::move(answered)](KWinScreenShot shot) mutable {
        // Checked before any member is touched, since this may dangle once alive_ has gone.
        if (alive.expired()) return;
        if (shot.picture) {
            whyNotKWin_.clear();
            Answer given;
            try {
                given.picture = PortalScreenCapture::primaryPart(
                    std::move(*shot.picture), desktopDeviceGeometry(), devicePixels);
            } catch (const CaptureError& e) {
                // A KWin picture that cannot be cut is answered with the error; the portal is not
                // tried.
                given.error = QString::fromUtf8(e.what());
            }
            if (given.error.isEmpty()) sent();
            answered(std::move(given));
            return;
        }
        whyNotKWin_ = shot.whyNot;
        // Not KWin, or KWin refuses this program (not installed with its desktop entry): the
        // portal from now on.
        if (shot.never) askKWin_ = false;
        // The lambda is mutable so that both callbacks can be moved on here, still uncalled.
        portal_.request(devicePixels, std::move(sent), std::move(answered));
    });
}

std::unique_ptr<ScreenCapture> makePortalScreenCapture() {
    return std::make_unique<WaylandScreenCapture>(QDBusConnection::sessionBus());
}
