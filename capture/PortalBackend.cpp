#include "PortalBackend.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

const QString screenshotInterface = QStringLiteral("org.freedesktop.impl.portal.Screenshot");

// A desktop-entry style key file: [section] lines, key=value lines, # comments. Lists are
// values separated by ';' (QSettings' INI reading would take ';' for a comment).
using KeyFile = QHash<QString, QHash<QString, QString>>;

std::optional<KeyFile> readKeyFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    KeyFile keys;
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        keys[section].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

QStringList listValue(const QString& value) {
    QStringList items = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

// A back end as its .portal file describes it; source is the file's name without ".portal".
struct Backend {
    QString source;
    QString busName;
    QStringList interfaces;
    QStringList useIn;
};

std::vector<Backend> installedBackends(const QStringList& portalDirs) {
    std::vector<Backend> found;
    for (const QString& dir : portalDirs) {
        const QStringList files =
            QDir(dir).entryList({QStringLiteral("*.portal")}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            const auto keys = readKeyFile(QDir(dir).filePath(name));
            if (!keys) continue;
            const QHash<QString, QString> portal = keys->value(QStringLiteral("portal"));
            Backend b{name.chopped(7), portal.value(QStringLiteral("DBusName")),
                      listValue(portal.value(QStringLiteral("Interfaces"))),
                      listValue(portal.value(QStringLiteral("UseIn")))};
            if (b.busName.isEmpty()) continue;
            // The first folder's file of a name counts, as a later folder cannot override it.
            if (std::none_of(found.begin(), found.end(),
                             [&](const Backend& o) { return o.source == b.source; }))
                found.push_back(std::move(b));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Backend& a, const Backend& b) { return a.source < b.source; });
    return found;
}

const Backend* bySource(const std::vector<Backend>& backends, const QString& source) {
    for (const Backend& b : backends)
        if (b.source == source) return &b;
    return nullptr;
}

// The [preferred] section of the first configuration file found: DESKTOP-portals.conf for each
// desktop in order, then portals.conf, folder by folder.
std::optional<QHash<QString, QString>> portalConfiguration(const QStringList& desktops,
                                                           const QStringList& configDirs) {
    for (const QString& dir : configDirs) {
        QStringList names;
        for (const QString& d : desktops)
            names << d + QStringLiteral("-portals.conf");
        names << QStringLiteral("portals.conf");
        for (const QString& name : names) {
            const auto keys = readKeyFile(QDir(dir).filePath(name));
            if (keys && keys->contains(QStringLiteral("preferred")))
                return keys->value(QStringLiteral("preferred"));
        }
    }
    return std::nullopt;
}

// The first of the listed back ends that serves Screenshot ("*": any that does).
const Backend* firstServing(const std::vector<Backend>& backends, const QStringList& listed) {
    for (const QString& source : listed) {
        if (source == QLatin1String("*")) {
            for (const Backend& b : backends)
                if (b.interfaces.contains(screenshotInterface)) return &b;
            return nullptr;
        }
        const Backend* b = bySource(backends, source);
        if (b && b->interfaces.contains(screenshotInterface)) return b;
    }
    return nullptr;
}

QStringList envDirs(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString envDir(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

PortalSearchPaths portalSearchPaths() {
    const QString sub = QStringLiteral("/xdg-desktop-portal");
    const QString own = qEnvironmentVariable("XDG_DESKTOP_PORTAL_DIR");
    if (!own.isEmpty()) return {{own}, {own}};
    PortalSearchPaths paths;
    const QString home = QDir::homePath();
    paths.configDirs << envDir("XDG_CONFIG_HOME", home + QStringLiteral("/.config")) + sub;
    for (const QString& d : envDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        paths.configDirs << d + sub;
    paths.configDirs << QStringLiteral("/etc") + sub;
    paths.configDirs << envDir("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) + sub;
    const QStringList dataDirs =
        envDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& d : dataDirs) {
        paths.configDirs << d + sub;
        paths.portalDirs << d + sub + QStringLiteral("/portals");
    }
    // Where a distribution's portal keeps its files, whatever XDG_DATA_DIRS says.
    paths.configDirs << QStringLiteral("/usr/share") + sub;
    paths.portalDirs << QStringLiteral("/usr/share") + sub + QStringLiteral("/portals");
    paths.configDirs.removeDuplicates();
    paths.portalDirs.removeDuplicates();
    return paths;
}

QStringList currentDesktops() {
    QStringList desktops;
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]+$"));
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')))
        if (valid.match(d).hasMatch()) desktops << d.toLower();
    return desktops;
}

QString screenshotBackend(const QStringList& desktops, const PortalSearchPaths& where) {
    const std::vector<Backend> backends = installedBackends(where.portalDirs);
    if (const auto preferred = portalConfiguration(desktops, where.configDirs)) {
        const QStringList forScreenshots = listValue(preferred->value(screenshotInterface));
        const QStringList byDefault = listValue(preferred->value(QStringLiteral("default")));
        // "none" for the interface, or for the default with no line of the interface's own:
        // no back end takes screenshots.
        if (forScreenshots.contains(QStringLiteral("none")) ||
            (forScreenshots.isEmpty() && byDefault.contains(QStringLiteral("none"))))
            return {};
        const Backend* chosen = firstServing(backends, forScreenshots);
        if (!chosen) chosen = firstServing(backends, byDefault);
        if (chosen) return chosen->busName;
    }
    // The older way: the first back end (by file name) that names one of the desktops, in the
    // desktops' order, in its UseIn line.
    for (const QString& desktop : desktops)
        for (const Backend& b : backends)
            if (b.interfaces.contains(screenshotInterface) &&
                b.useIn.contains(desktop, Qt::CaseInsensitive))
                return b.busName;
    return {};
}

bool backendMayAsk(const QString& busName, uint screenshotVersion) {
    // The portal asks only through a back end of version 2 or later.
    if (screenshotVersion > 0) return screenshotVersion >= 2;
    const QString last = busName.section(QLatin1Char('.'), -1);
    return last == QLatin1String("gnome") || last == QLatin1String("kde");
}

bool desktopMayAsk(const QStringList& desktops) {
    return desktops.contains(QStringLiteral("gnome")) || desktops.contains(QStringLiteral("kde"));
}
