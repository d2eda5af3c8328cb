#pragma once
// KWin's own screenshot interface (org.kde.KWin.ScreenShot2): the pixels of the whole desktop
// through a pipe, without the pointer, and no file anywhere. KWin answers only programs
// installed with a desktop entry that declares
// X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2 and whose Exec is the running
// executable's path.

#include <QDBusConnection>
#include <QImage>
#include <QString>
#include <optional>

struct KWinScreenShot {
    // The picture of the whole desktop in device pixels, Format_RGB32; none when KWin does not
    // give one, with the reason in whyNot.
    std::optional<QImage> picture;
    QString whyNot;
    // KWin is not there, or refuses this program: asking again would only cost time.
    bool never = false;
};

// Asks KWin for a picture of the whole desktop; waits at most withinMs for it.
KWinScreenShot askKWinForWorkspace(const QDBusConnection& bus, int withinMs = 5000);
