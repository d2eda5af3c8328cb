// The desktop portal's Screenshot: on Wayland the program cannot read the screen itself, so it
// asks the desktop (org.freedesktop.portal.Screenshot, without the interactive dialog). The
// portal answers on a request object with a Response signal carrying a picture file of the
// whole desktop; the primary's part is cut out and the file, made for this capture, is deleted.

#include "PortalScreenCapture.h"

#include "CaptureBackends.h"
#include "ScreenGeometry.h"
#include "X11Connection.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <cmath>
#include <optional>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString noPortal() {
    return QStringLiteral(
        "No screenshot portal answers on the session bus, so the screen cannot be read on "
        "this desktop. Install xdg-desktop-portal with the back end for the desktop "
        "(xdg-desktop-portal-gnome, xdg-desktop-portal-kde, or xdg-desktop-portal-wlr with "
        "xdg-desktop-portal-gtk) and log in again");
}

// What the portal answered on the request object: 0 for a picture (its file in the results'
// "uri"), 1 when the user or the desktop refused, anything else for an error.
struct PortalResponse {
    uint code = 0;
    QVariantMap results;
};

// Listens for the portal's Response signal on one request object and waits for it.
class PortalResponseWaiter : public QObject {
    Q_OBJECT
public:
    explicit PortalResponseWaiter(QDBusConnection bus) : bus_(std::move(bus)) {}
    ~PortalResponseWaiter() override { listenOn({}); }

    // Listens on this request object from now on (and no longer on the one before).
    void listenOn(const QString& path) {
        if (!path_.isEmpty())
            bus_.disconnect(portalService, path_, requestInterface, QStringLiteral("Response"),
                            this, SLOT(response(uint, QVariantMap)));
        path_ = path;
        if (!path_.isEmpty())
            bus_.connect(portalService, path_, requestInterface, QStringLiteral("Response"), this,
                         SLOT(response(uint, QVariantMap)));
    }
    const QString& path() const { return path_; }

    // Runs the event loop (without user input) until the portal answers, stop() is called or
    // withinMs have passed; the first answer, or none.
    std::optional<PortalResponse> wait(int withinMs) {
        if (!answer_ && !stopped_) {
            QTimer::singleShot(withinMs, &loop_, &QEventLoop::quit);
            loop_.exec(QEventLoop::ExcludeUserInputEvents);
        }
        listenOn({});
        return answer_;
    }
    // Ends the wait without an answer.
    void stop() {
        stopped_ = true;
        loop_.quit();
    }

private slots:
    void response(uint code, const QVariantMap& results) {
        if (answer_ || stopped_) return;
        answer_ = PortalResponse{code, results};
        loop_.quit();
    }

private:
    QDBusConnection bus_;
    QString path_;
    QEventLoop loop_;
    std::optional<PortalResponse> answer_;
    bool stopped_ = false;
};

} // namespace

PortalScreenCapture::PortalScreenCapture(QDBusConnection bus, int answerWithinMs)
    : bus_(std::move(bus)), answerWithinMs_(answerWithinMs) {}

void PortalScreenCapture::waitForWindowSystem() {
    x11RoundTrip(); // the program's own windows are on XWayland
}

QString PortalScreenCapture::requestPath(const QString& token) const {
    // The portal names the request after the caller's unique bus name, ':' left out and '.'
    // turned into '_'.
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QImage PortalScreenCapture::grab(const QRect& devicePixels) {
    const QImage desktop = askPortal();
    return primaryPart(desktop, desktopDeviceGeometry(), devicePixels);
}

QImage PortalScreenCapture::askPortal() {
    // The portal may not run yet: the bus starts it on the first call.
    if (!bus_.isConnected()) throw CaptureError(noPortal().toStdString());

    const QString token = QStringLiteral("tavrel%1").arg(++requests_);
    PortalResponseWaiter waiter(bus_);
    // Listen before asking: the answer may come at once.
    waiter.listenOn(requestPath(token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, screenshotInterface, QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("interactive"), false},
                              {QStringLiteral("modal"), false}};
    call << QString() << options;
    QDBusPendingCallWatcher asked(bus_.asyncCall(call, answerWithinMs_));
    QString callError;
    QObject::connect(&asked, &QDBusPendingCallWatcher::finished, &waiter, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = asked;
        if (reply.isError()) {
            callError = reply.error().name() + QStringLiteral(": ") + reply.error().message();
            waiter.stop();
            return;
        }
        // An older portal may answer on another object than the one asked for.
        const QString given = reply.value().path();
        if (given != waiter.path()) waiter.listenOn(given);
    });
    const std::optional<PortalResponse> answer = waiter.wait(answerWithinMs_);

    if (!callError.isEmpty()) {
        if (callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) ||
            callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface")) ||
            callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")))
            throw CaptureError(noPortal().toStdString());
        throw CaptureError(QStringLiteral("The desktop's screenshot portal could not be asked (%1)")
                               .arg(callError)
                               .toStdString());
    }
    if (!answer)
        throw CaptureError(
            QStringLiteral("The desktop's screenshot portal did not answer within %1 seconds. "
                           "Check that its back end for this desktop is running")
                .arg(answerWithinMs_ / 1000.0)
                .toStdString());
    if (answer->code == 1)
        throw CaptureError("The desktop refused the screenshot. Allow screenshots for this "
                           "program in the desktop's privacy settings, then try again");
    if (answer->code != 0)
        throw CaptureError("The desktop's screenshot portal reported an error and took no "
                           "screenshot. Check that its back end for this desktop is installed "
                           "and running");
    return readAndDelete(QUrl(answer->results.value(QStringLiteral("uri")).toString()));
}

QImage PortalScreenCapture::readAndDelete(const QUrl& uri) {
    if (!uri.isLocalFile())
        throw CaptureError(QStringLiteral("The screenshot portal gave no picture file (\"%1\")")
                               .arg(uri.toString())
                               .toStdString());
    const QString file = uri.toLocalFile();
    QImage picture(file);
    QFile::remove(file); // made for this capture: nothing may pile up
    if (picture.isNull())
        throw CaptureError(
            QStringLiteral("The screenshot file \"%1\" could not be read").arg(file).toStdString());
    return picture;
}

QImage PortalScreenCapture::primaryPart(const QImage& picture, const QRect& desktop,
                                        const QRect& wanted) {
    // The picture shows the whole desktop, in the compositor's own pixels: the same as the
    // program's, or a uniform multiple of them on a scaled output.
    const double kx = double(picture.width()) / desktop.width();
    const double ky = double(picture.height()) / desktop.height();
    if (desktop.isEmpty() || picture.isNull() || std::abs(kx - ky) > 0.01 || kx < 0.99)
        throw CaptureError(QStringLiteral("The screenshot is %1 x %2 pixels, which does not "
                                          "fit the desktop of %3 x %4 pixels")
                               .arg(picture.width())
                               .arg(picture.height())
                               .arg(desktop.width())
                               .arg(desktop.height())
                               .toStdString());
    const QRect local = wanted.translated(-desktop.topLeft());
    if (std::abs(kx - 1) < 0.01) return picture.copy(local).convertToFormat(QImage::Format_RGB32);
    const QRect scaled(qRound(local.x() * kx), qRound(local.y() * ky), qRound(local.width() * kx),
                       qRound(local.height() * ky));
    return picture.copy(scaled)
        .scaled(wanted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

std::unique_ptr<ScreenCapture> makePortalScreenCapture() {
    return std::make_unique<PortalScreenCapture>(QDBusConnection::sessionBus());
}

#include "PortalScreenCapture.moc"
