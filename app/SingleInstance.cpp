/*
 * Lets a second start pass its command to the copy already running on the same display, over a
 * local socket in the user's runtime folder. handOver is the client side: it sends one word and a
 * newline, then waits for "ok". listen is the server side: it claims the socket and turns each
 * accepted word into the commandReceived signal. Both derive the path from the environment, so
 * they meet only when both processes see the same folder and display.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The longest command line a client may send; anything longer is not one of ours.
constexpr qint64 longestLine = 32;

// The runtime folder, when it is a folder of this user's that nobody else may enter.
QString privateRuntimeDir() {
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) return {};
    struct stat st {};
    // No permission bit for group or others may be set: 0700 passes, while 0750 leaves 050 under
    // the mask and is refused. An empty result makes handOver and listen return false.
    if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return QString::fromLocal8Bit(dir);
}

// The display the program shows on: one running copy per display.
QString displayName() {
    QByteArray d = qgetenv("WAYLAND_DISPLAY");
    if (d.isEmpty()) d = qgetenv("DISPLAY");
    QString name = QString::fromLocal8Bit(d);
    // The name becomes part of a file name, so a slash must not survive: ":0" turns into "_0",
    // while "wayland-0" stays as it is.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("none") : name;
}
} // namespace

QByteArray instanceCommandWord(InstanceCommand command) {
    switch (command) {
    case InstanceCommand::Show:
        return "show";
    case InstanceCommand::Toggle:
        return "toggle";
    case InstanceCommand::Quit:
        return "quit";
    }
    return {};
}

std::optional<InstanceCommand> instanceCommandOf(const QByteArray& word) {
    for (InstanceCommand c :
         {InstanceCommand::Show, InstanceCommand::Toggle, InstanceCommand::Quit})
        if (word == instanceCommandWord(c)) return c;
    return std::nullopt;
}

QString SingleInstance::socketPath() {
    const QString dir = privateRuntimeDir();
    if (dir.isEmpty()) return {};
    return QDir(dir).filePath(QStringLiteral("tavrel-whiteboard.%1.socket").arg(displayName()));
}

bool SingleInstance::handOver(InstanceCommand command, int timeoutMs) {
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    // The timeout applies to each wait separately, so the whole call can take longer than
    // timeoutMs.
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(instanceCommandWord(command) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine().trimmed() == "ok";
}

bool SingleInstance::listen() {
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    // Two starts at once: one of them at a time looks and listens.
    QLockFile lock(path + QStringLiteral(".lock"));
    // Waits up to two seconds for the other start. The lock is held until this function returns,
    // which covers the probe, the removal and the listening.
    if (!lock.tryLock(2000)) return false;
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) return false; // another copy answers there
    }
    // Must follow the failed probe, since removing the path earlier would cut a running copy off
    // from its clients.
    QLocalServer::removeServer(path); // a socket left by a copy that ended without cleaning up
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // A command may arrive in pieces, so a partial line waits for the next readyRead,
                // unless it has already outgrown the limit.
                if (!client->canReadLine()) {
                    if (client->bytesAvailable() > longestLine) client->abort();
                    return;
                }
                const auto command = instanceCommandOf(client->readLine(longestLine).trimmed());
                if (!command) {
                    client->abort();
                    return;
                }
                // The answer goes out before the signal, so the client isn't kept waiting by the
                // receiver's work; "ok" means the word was recognised, not that the command was
                // carried out.
                client->write("ok\n");
                client->flush();
                client->disconnectFromServer();
                emit commandReceived(*command);
            });
        }
    });
    return true;
}
