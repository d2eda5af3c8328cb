// KWin's screenshot interface: the call hands KWin the writing end of a pipe; KWin answers with
// the picture's size, stride and QImage format and writes the raw pixels into the pipe, which
// a thread of the capture reads meanwhile (a picture is far larger than a pipe holds).

#include "KWinScreenShot.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QVariantMap>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads the pipe until KWin closes its end, or until withinMs have passed.
QByteArray readAll(int fd, int withinMs) {
    QByteArray data;
    QElapsedTimer waited;
    waited.start();
    char chunk[1 << 16];
    for (;;) {
        const qint64 left = withinMs - waited.elapsed();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // the end: KWin has written all, or none
        data.append(chunk, qsizetype(n));
    }
    return data;
}

} // namespace

KWinScreenShot askKWinForWorkspace(const QDBusConnection& bus, int withinMs) {
    KWinScreenShot shot;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        shot.whyNot = QStringLiteral("no pipe for KWin's screenshot");
        return shot;
    }
    QByteArray pixels;
    std::thread reader([&pixels, fd = fds[0], withinMs] { pixels = readAll(fd, withinMs); });

    QDBusMessage reply;
    {
        QDBusPendingCall sent = [&bus, writeEnd = fds[1], withinMs] {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
            const QVariantMap options{{QStringLiteral("include-cursor"), false},
                                      {QStringLiteral("native-resolution"), true}};
            call << options << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd));
            return bus.asyncCall(call, withinMs);
        }();
        ::close(fds[1]);
        // Waits in an event loop without user input, as the portal's capture does: a blocking call
        // would stop everything else of the program's meanwhile.
        QDBusPendingCallWatcher pending(sent);
        if (!pending.isFinished()) {
            QEventLoop loop;
            QObject::connect(&pending, &QDBusPendingCallWatcher::finished, &loop,
                             &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        reply = pending.reply();
    }
    // The pending call kept the message, and with it a copy of the writing end: with that gone,
    // only KWin's is left, and the pipe ends when KWin has written.
    reader.join();
    ::close(fds[0]);

    if (reply.type() != QDBusMessage::ReplyMessage) {
        shot.whyNot = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
        shot.never =
            reply.errorName().contains(QStringLiteral("NoAuthorized")) ||
            reply.errorName().contains(QStringLiteral("NotAuthorized")) ||
            reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
            reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownObject") ||
            reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod") ||
            reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
        return shot;
    }
    const QVariantMap results = reply.arguments().isEmpty()
                                    ? QVariantMap()
                                    : qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const qsizetype stride = results.value(QStringLiteral("stride")).toLongLong();
    const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
    if (results.value(QStringLiteral("type")).toString() != QLatin1String("raw") || width <= 0 ||
        height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats ||
        stride < qsizetype(width) || pixels.size() < stride * height) {
        shot.whyNot = QStringLiteral("KWin's screenshot came in an unknown form (%1 bytes)")
                          .arg(pixels.size());
        return shot;
    }
    const QImage raw(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride,
                     format);
    shot.picture = raw.convertToFormat(QImage::Format_RGB32); // a copy: the bytes go
    return shot;
}
