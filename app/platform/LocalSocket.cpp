/*
 * Opens, accepts, reads and writes Unix stream sockets through plain descriptors. Those handed out
 * are non-blocking, so the timed reads and writes try first and poll only when the socket is not
 * ready, up to one deadline for the whole call. Interrupted transfers are tried again. The caller
 * owns each returned descriptor and closes it; on failure a function closes what it had opened.
 */
#include "LocalSocket.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace localSocket {
namespace {

// The socket address of path; false when the path does not fit in one.
bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // A name as long as sun_path is refused too, which leaves room for the zero byte at the end;
    // the cleared address already holds it.
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return true;
}

bool setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits until fd is ready for events or the deadline passes; false then.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    pollfd p{fd, events, 0};
    for (;;) {
        // The remaining time is worked out anew each round, so signals that interrupt poll do not
        // lengthen the wait.
        const int r = ::poll(&p, 1, static_cast<int>(deadline.remainingTime()));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

} // namespace

int connectTo(const QString& path, int timeoutMs) {
    sockaddr_un address;
    if (!addressOf(path, address)) return -1;
    // Made blocking, unlike the listening socket, so that the send timeout below bounds connect;
    // it turns non-blocking once connected.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A listener whose queue is full keeps a connect waiting: no longer than the timeout.
    timeval limit{timeoutMs / 1000, suseconds_t{timeoutMs % 1000} * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !setNonBlocking(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int listenAt(const QString& path) {
    sockaddr_un address;
    if (!addressOf(path, address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // Fails when a file already exists at path, and leaves that file alone; the caller must remove
    // a stale one first.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // The mode is narrowed before listen: until then connects are refused, so nobody gets in under
    // the wider mode.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        ::unlink(address.sun_path);
        ::close(fd);
        return -1;
    }
    return fd;
}

int acceptWaiting(int listening) {
    for (;;) {
        const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // With an empty queue this is -1, which ends a caller's loop over the waiting connections.
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

bool writeAll(int fd, const QByteArray& bytes, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        // No SIGPIPE when the other end has gone: an error instead.
        const ssize_t n = ::send(fd, bytes.constData() + done,
                                 static_cast<std::size_t>(bytes.size() - done), MSG_NOSIGNAL);
        // send may take only part of the bytes; done marks where the next round goes on.
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

QByteArray readLine(int fd, int limit, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray line;
    for (;;) {
        char c = 0;
        // One byte at a time, so that nothing after the newline is taken from the socket.
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n == 1) {
            if (c == '\n') return line;
            // With limit 3, "abc" and its newline pass, while the fourth byte of "abcd" ends the
            // read with nothing.
            if (line.size() >= limit) return {};
            line.append(c);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLIN, deadline)) return {};
        } else {
            return {}; // closed before the line's end, or failed
        }
    }
}

QByteArray readAvailable(int fd, int limit, bool& open) {
    // limit must be above 0: with no room recv returns 0, which counts as closed below.
    QByteArray bytes(limit, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::recv(fd, bytes.data(), static_cast<std::size_t>(limit), 0);
        if (n < 0 && errno == EINTR) continue;
        const bool waiting = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // A result of 0 is the other end's close; having nothing to read yet leaves open true with
        // empty bytes.
        open = n > 0 || waiting;
        bytes.truncate(n > 0 ? static_cast<qsizetype>(n) : 0);
        return bytes;
    }
}

void closeSocket(int fd) {
    if (fd >= 0) ::close(fd);
}

} // namespace localSocket
