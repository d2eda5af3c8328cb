#pragma once
// KWin's own screenshot interface (org.kde.KWin.ScreenShot2): the pixels of the whole desktop
// through a pipe, without the pointer, and no file anywhere. KWin answers only programs
// installed with a desktop entry that declares
// X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2 and whose Exec is the running
// executable's path.

#include <QDBusConnection>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

struct KWinScreenShot {
    // The picture of the whole desktop in device pixels, Format_RGB32; none when KWin does not
    // give one, with the reason in whyNot.
    std::optional<QImage> picture;
    QString whyNot;
    // KWin is not there, or refuses this program: asking again would only cost time.
    bool never = false;
};

// Asks KWin for a picture of the whole desktop; done is called once, from the event loop of
// the calling thread, with the picture or the reason, within about withinMs. The call returns
// at once: KWin's answer comes as a D-Bus reply, the pixels on a thread of the request's own.
void askKWinForWorkspace(const QDBusConnection& bus, std::function<void(KWinScreenShot)> done,
                         int withinMs = 5000);
