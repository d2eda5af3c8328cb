#include "SwayFocus.h"

#include "LocalSocket.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace swayFocus {
namespace {

constexpr char magic[] = "i3-ipc";
constexpr std::size_t magicSize = sizeof magic - 1;
constexpr std::size_t headerSize = magicSize + 8;
constexpr std::uint32_t runCommand = 0;
constexpr std::uint32_t getTree = 4;
constexpr int answerMs = 1000;               // sway answers at once; a hung one costs no more
constexpr std::uint32_t maxReply = 16 << 20; // a tree of many windows is a few hundred KB

QByteArray message(std::uint32_t type, const QByteArray& payload) {
    QByteArray m(magic, static_cast<qsizetype>(magicSize));
    const auto length = static_cast<std::uint32_t>(payload.size());
    m.append(reinterpret_cast<const char*>(&length), sizeof length);
    m.append(reinterpret_cast<const char*>(&type), sizeof type);
    return m + payload;
}

// Reads exactly n bytes before the deadline; empty when they do not come.
QByteArray readExactly(int fd, std::size_t n, const QDeadlineTimer& deadline) {
    QByteArray bytes;
    while (static_cast<std::size_t>(bytes.size()) < n) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {};
        char buffer[4096];
        const std::size_t want =
            std::min(sizeof buffer, n - static_cast<std::size_t>(bytes.size()));
        const ssize_t got = ::recv(fd, buffer, want, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) return {};
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    return bytes;
}

// One request and its reply's payload; empty when sway did not answer.
QByteArray ask(const QString& socket, std::uint32_t type, const QByteArray& payload) {
    const int fd = localSocket::connectTo(socket, answerMs);
    if (fd < 0) return {};
    const QDeadlineTimer deadline(answerMs);
    QByteArray reply;
    if (localSocket::writeAll(fd, message(type, payload), answerMs)) {
        const QByteArray header = readExactly(fd, headerSize, deadline);
        if (header.size() == static_cast<qsizetype>(headerSize) && header.startsWith(magic)) {
            std::uint32_t length = 0;
            std::memcpy(&length, header.constData() + magicSize, sizeof length);
            reply = readExactly(fd, std::min(length, maxReply), deadline);
        }
    }
    localSocket::closeSocket(fd);
    return reply;
}

// The X11 window of the focused node under node, 0 when none is.
std::uint32_t focusedUnder(const QJsonObject& node) {
    if (node.value(QLatin1String("focused")).toBool())
        return static_cast<std::uint32_t>(node.value(QLatin1String("window")).toInteger(0));
    for (const char* children : {"nodes", "floating_nodes"}) {
        const QJsonArray nodes = node.value(QLatin1String(children)).toArray();
        for (qsizetype i = 0; i < nodes.size(); ++i)
            if (const std::uint32_t w = focusedUnder(nodes.at(i).toObject())) return w;
    }
    return 0;
}

} // namespace

QString socketPath() {
    const QByteArray given = qgetenv("SWAYSOCK");
    if (!given.isEmpty()) return QString::fromLocal8Bit(given);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return {};
    const QDir folder(QString::fromLocal8Bit(runtime));
    const QString prefix = QStringLiteral("sway-ipc.%1.").arg(::getuid());
    // The names are picked by hand: Qt makes a name filter a regular expression, and PCRE2's
    // compiler, once used, stays with the process (0.4 MB).
    for (const QFileInfo& f : folder.entryInfoList(QDir::System)) {
        const QString name = f.fileName();
        if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".sock"))) continue;
        // sway-ipc.UID.PID.sock: the one whose sway still runs.
        const QStringList parts = name.split(QLatin1Char('.'));
        bool number = false;
        const int pid = parts.size() == 4 ? parts[2].toInt(&number) : 0;
        if (number && pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)) return f.filePath();
    }
    return {};
}

std::uint32_t focusedX11Window(const QString& socket) {
    return focusedUnder(QJsonDocument::fromJson(ask(socket, getTree, {})).object());
}

bool focusX11Window(const QString& socket, std::uint32_t window) {
    // [{"success": true}]; a window sway does not know fails.
    const QJsonArray results =
        QJsonDocument::fromJson(
            ask(socket, runCommand, "[id=" + QByteArray::number(window) + "] focus"))
            .array();
    return !results.isEmpty() && results.last().toObject().value(QLatin1String("success")).toBool();
}

} // namespace swayFocus
