#pragma once
// The capture on Wayland desktops: KWin's own screenshot where KWin gives it (no pointer in it,
// no file), otherwise the desktop portal's.

#include "PortalScreenCapture.h"

#include <memory>

class WaylandScreenCapture : public ScreenCapture {
public:
    explicit WaylandScreenCapture(QDBusConnection bus, PortalWaits waits = {});

    void waitForWindowSystem() override;
    void request(const QRect& devicePixels, std::function<void()> sent, Answered answered) override;
    void setWaitNotice(WaitNotice notice) override;

    // Why the last capture did not come from KWin (empty when it did).
    const QString& whyNotKWin() const { return whyNotKWin_; }

private:
    QDBusConnection bus_;
    PortalScreenCapture portal_;
    bool askKWin_ = true;
    QString whyNotKWin_;
    // KWin's answer may come after the capture is gone (the program ending meanwhile): it is
    // then dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
