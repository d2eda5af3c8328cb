#pragma once
// The few Unix-domain socket calls the one-copy hand-over needs, on the C library alone. Qt's
// QLocalSocket would bring in Qt Network and, through it, Kerberos, libproxy and the resolver:
// about 1.7 MB resident for the whole time the toolbar rests, for one line now and then.
//
// Every descriptor is close-on-exec; a negative one stands for failure.

#include <QByteArray>
#include <QString>

namespace localSocket {

// Connected to the socket at path within timeoutMs, or -1 (nobody listens there, the path is
// too long for a socket's address).
int connectTo(const QString& path, int timeoutMs);
// Listening at path (a socket file made there, readable and writable by this user only), or -1.
int listenAt(const QString& path);
// A connection waiting on a listening socket, non-blocking, or -1 when none waits.
int acceptWaiting(int listening);

// Writes all of bytes within timeoutMs; false when the other end went or the time ran out.
bool writeAll(int fd, const QByteArray& bytes, int timeoutMs);
// Reads up to the first '\n' (not included) within timeoutMs, at most limit bytes; nothing
// when none came, the other end went or the line is longer.
QByteArray readLine(int fd, int limit, int timeoutMs);
// What can be read now without waiting, at most limit bytes; empty with open false when the
// other end has closed or failed.
QByteArray readAvailable(int fd, int limit, bool& open);

void closeSocket(int fd);

} // namespace localSocket
