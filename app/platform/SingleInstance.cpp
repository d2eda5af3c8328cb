#include "SingleInstance.h"

#include "LocalSocket.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The longest line a client may send (an option with a folder's path), and the most options
// in one hand-over; anything longer is not one of ours.
constexpr qint64 longestLine = 8192;
constexpr int mostOptions = 16;
constexpr QByteArrayView optionWord = "arg ";

// The runtime folder, when it is a folder of this user's that nobody else may enter.
QString privateRuntimeDir() {
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) return {};
    struct stat st {};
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
    for (QChar& c : name)
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter()) || c == u'_' || c == u'.' ||
              c == u'-'))
            c = u'_';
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
    case InstanceCommand::Live:
        return "live";
    }
    return {};
}

std::optional<InstanceCommand> instanceCommandOf(const QByteArray& word) {
    for (InstanceCommand c : {InstanceCommand::Show, InstanceCommand::Toggle, InstanceCommand::Quit,
                              InstanceCommand::Live})
        if (word == instanceCommandWord(c)) return c;
    return std::nullopt;
}

QString SingleInstance::socketPath() {
    const QString dir = privateRuntimeDir();
    if (dir.isEmpty()) return {};
    return QDir(dir).filePath(QStringLiteral("tavrel-whiteboard.%1.socket").arg(displayName()));
}

SingleInstance::~SingleInstance() {
    if (listening_ < 0) return;
    localSocket::closeSocket(listening_);
    QFile::remove(path_); // nobody answers there any more
}

bool SingleInstance::handOver(InstanceCommand command, const QStringList& options, int timeoutMs) {
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    const int fd = localSocket::connectTo(path, timeoutMs);
    if (fd < 0) return false;
    QByteArray lines;
    for (const QString& o : options)
        lines += optionWord.toByteArray() + o.toUtf8().toBase64() + '\n';
    lines += instanceCommandWord(command) + '\n';
    const bool taken = localSocket::writeAll(fd, lines, timeoutMs) &&
                       localSocket::readLine(fd, longestLine, timeoutMs).trimmed() == "ok";
    localSocket::closeSocket(fd);
    return taken;
}

bool SingleInstance::listen() {
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    // Two starts at once: one of them at a time looks and listens.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(2000)) return false;
    if (const int probe = localSocket::connectTo(path, 200); probe >= 0) {
        localSocket::closeSocket(probe);
        return false; // another copy answers there
    }
    QFile::remove(path); // a socket left by a copy that ended without cleaning up
    listening_ = localSocket::listenAt(path);
    if (listening_ < 0) return false;
    path_ = path;
    auto* waiting = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
    connect(waiting, &QSocketNotifier::activated, this, [this] {
        for (int fd; (fd = localSocket::acceptWaiting(listening_)) >= 0;)
            serve(fd);
    });
    return true;
}

// A client's lines are read as they come, without waiting for them: a client that never sends
// one holds up nothing.
void SingleInstance::serve(int fd) {
    auto* readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    auto buffer = std::make_shared<QByteArray>();
    auto options = std::make_shared<QStringList>();
    connect(readable, &QSocketNotifier::activated, this, [this, readable, fd, buffer, options] {
        auto done = [readable, fd] {
            readable->setEnabled(false);
            readable->deleteLater();
            localSocket::closeSocket(fd);
        };
        bool open = true;
        buffer->append(localSocket::readAvailable(fd, longestLine + 1, open));
        for (qsizetype end; (end = buffer->indexOf('\n')) >= 0;) {
            const QByteArray line = buffer->left(end).trimmed();
            buffer->remove(0, end + 1);
            if (line.startsWith(optionWord) && options->size() < mostOptions) {
                *options << QString::fromUtf8(QByteArray::fromBase64(line.mid(optionWord.size())));
                continue;
            }
            const auto command = instanceCommandOf(line);
            if (command) localSocket::writeAll(fd, "ok\n", 200);
            done();
            if (command) emit commandReceived(*command, *options);
            return;
        }
        if (!open || buffer->size() > longestLine) done();
    });
}
