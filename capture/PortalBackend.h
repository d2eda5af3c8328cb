#pragma once
// Which back end of the desktop portal takes the screenshots on this desktop, found the way
// the portal itself finds it: its configuration files (portals.conf and DESKTOP-portals.conf)
// first, then the UseIn lines of the back ends' .portal files. Only GNOME's and KDE's back
// ends may put the question "Allow Applications to Take Screenshots?" (the portal asks only
// for back ends of the Screenshot interface's version 2); wlroots' back end never asks.

#include <QString>
#include <QStringList>

// Where the portal looks for its configuration and its back ends' .portal files.
struct PortalSearchPaths {
    QStringList configDirs; // in order of precedence, each an xdg-desktop-portal folder
    QStringList portalDirs; // folders of .portal files
};

// This session's places, from the environment as the portal reads it (XDG_DESKTOP_PORTAL_DIR
// alone where it is set).
PortalSearchPaths portalSearchPaths();

// The desktops this session names (XDG_CURRENT_DESKTOP, lower case, in order).
QStringList currentDesktops();

// The bus name of the back end that serves org.freedesktop.impl.portal.Screenshot for these
// desktops, or empty when the files choose none.
QString screenshotBackend(const QStringList& desktops, const PortalSearchPaths& where);

// Whether a back end of this name and Screenshot version may ask the user first. A version of
// 0 is unknown: then the back end's name decides (GNOME's and KDE's may ask).
bool backendMayAsk(const QString& busName, uint screenshotVersion);

// Whether the desktop may ask, by its name alone (no back end known): GNOME and KDE may.
bool desktopMayAsk(const QStringList& desktops);
