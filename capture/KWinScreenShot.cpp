// KWin's screenshot interface: the call hands KWin the writing end of a pipe; KWin answers with
// the picture's size, stride and QImage format and writes the raw pixels into the pipe, which
// a thread of the request reads meanwhile (a picture is far larger than a pipe holds). Nothing
// waits for either: each tells the request when it is done, on the event loop.

#include "KWinScreenShot.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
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

namespace {

// What KWin answered, with the pixels the pipe brought.
KWinScreenShot shotOf(const QDBusMessage& reply, const QByteArray& pixels) {
    KWinScreenShot shot;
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

// One request: the D-Bus reply and the pipe's end both awaited, in either order, then done.
// It deletes itself once done has been called.
class KWinRequest final : public QObject {
public:
    KWinRequest(std::function<void(KWinScreenShot)> done) : done_(std::move(done)) {}
    ~KWinRequest() override {
        if (reader_.joinable()) reader_.join();
        if (readEnd_ >= 0) ::close(readEnd_);
    }

    void start(const QDBusConnection& bus, int withinMs) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            KWinScreenShot shot;
            shot.whyNot = QStringLiteral("no pipe for KWin's screenshot");
            finish(std::move(shot));
            return;
        }
        readEnd_ = fds[0];
        reader_ = std::thread([this, withinMs] {
            pixels_ = readAll(readEnd_, withinMs);
            // Back on the request's thread: the pixels are all there.
            QMetaObject::invokeMethod(
                this, [this] { readerDone(); }, Qt::QueuedConnection);
        });
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
        const QVariantMap options{{QStringLiteral("include-cursor"), false},
                                  {QStringLiteral("native-resolution"), true}};
        call << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call, withinMs), this);
        ::close(fds[1]);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* answered) {
                    reply_ = answered->reply();
                    replied_ = true;
                    // The pending call kept the message, and with it a copy of the writing
                    // end: with that gone, only KWin's is left, and the pipe ends when KWin
                    // has written.
                    answered->deleteLater();
                    if (readerDone_) finish(shotOf(reply_, pixels_));
                });
    }

private:
    void readerDone() {
        reader_.join();
        readerDone_ = true;
        if (replied_) finish(shotOf(reply_, pixels_));
    }

    void finish(KWinScreenShot shot) {
        if (finished_) return;
        finished_ = true;
        done_(std::move(shot));
        deleteLater();
    }

    std::function<void(KWinScreenShot)> done_;
    std::thread reader_;
    int readEnd_ = -1;
    QByteArray pixels_; // written by the reader until it is done
    QDBusMessage reply_;
    bool replied_ = false;
    bool readerDone_ = false;
    bool finished_ = false;
};

} // namespace

void askKWinForWorkspace(const QDBusConnection& bus, std::function<void(KWinScreenShot)> done,
                         int withinMs) {
    auto* request = new KWinRequest(std::move(done));
    request->start(bus, withinMs);
}
