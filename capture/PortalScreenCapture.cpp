// The desktop portal's Screenshot: on Wayland the program cannot read the screen itself, so it
// asks the desktop (org.freedesktop.portal.Screenshot, without the interactive dialog). The
// portal answers on a request object with a Response signal carrying a picture file of the
// whole desktop; the primary's part is cut out and the file, made for this capture, is deleted.
//
// The first time, the desktop may ask the user whether the program may take screenshots
// (GNOME: "Allow Applications to Take Screenshots?") and keeps the answer in the portal's
// permission store. While that question may be open the capture waits as long as the user
// takes, and the window shows that it waits; the picture taken then shows the window, so it is
// taken once more with the window out of view. A capture that gives up still listens: a picture
// that comes late is deleted unseen.

#include "PortalScreenCapture.h"

#include "CaptureBackends.h"
#include "PortalBackend.h"
#include "ScreenGeometry.h"
#include "X11Connection.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString storeService = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString storePath = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");

// A late answer is listened for this long after the capture gave up.
constexpr int lateAnswerMs = 10 * 60 * 1000;

QString noPortal() {
    return QCoreApplication::translate(
        "PortalScreenCapture",
        "No screenshot portal answers on the session bus, so the screen cannot be read on "
        "this desktop. Install xdg-desktop-portal with the back end for the desktop "
        "(xdg-desktop-portal-gnome, xdg-desktop-portal-kde, or xdg-desktop-portal-wlr with "
        "xdg-desktop-portal-gtk) and log in again");
}

bool onDesktop(const char* name) {
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP");
    for (const QByteArray& d : desktops.split(':'))
        if (d.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The command that forgets the kept answer, so that the desktop asks again.
QString forgetCommand() {
    return QStringLiteral("gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore "
                          "--object-path /org/freedesktop/impl/portal/PermissionStore --method "
                          "org.freedesktop.impl.portal.PermissionStore.DeletePermission "
                          "screenshot screenshot \"\"");
}

// What the portal's permission store holds for programs outside a sandbox (app id "") about
// screenshots without the dialog: "yes", "no", or nothing (never asked, or no store).
enum class Kept { Unknown, Yes, No };

Kept keptAnswer(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Kept::Unknown;
    const auto permissions = qdbus_cast<QMap<QString, QStringList>>(reply.arguments().constFirst());
    const QStringList ours = permissions.value(QString());
    if (ours.contains(QStringLiteral("no"))) return Kept::No;
    if (ours.contains(QStringLiteral("yes"))) return Kept::Yes;
    return Kept::Unknown;
}

// What the portal answered on the request object: 0 for a picture (its file in the results'
// "uri"), 1 when the user cancelled, 2 when the desktop refused or failed.
struct PortalResponse {
    uint code = 0;
    QVariantMap results;
};

// Listens for the portal's Response signal on one request object. Lives on after a capture
// that gave up, to delete a picture that comes late, then goes.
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
    const std::optional<PortalResponse>& answer() const { return answer_; }
    bool stopped() const { return stopped_; }

    // Runs the event loop (without user input) until the portal answers, stop() is called or
    // the deadline passes; true when it ended for an answer or a stop.
    bool waitUntil(const QDeadlineTimer& deadline) {
        if (answer_ || stopped_) return true;
        if (deadline.hasExpired()) return false;
        QEventLoop loop;
        loop_ = &loop;
        QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        loop_ = nullptr;
        return answer_ || stopped_;
    }
    // Ends the wait without an answer.
    void stop() {
        stopped_ = true;
        if (loop_) loop_->quit();
    }
    // The capture gave up: the portal is asked to drop the request, and a picture that still
    // comes is deleted. The waiter deletes itself once answered, or after a while.
    void keepListeningForLateAnswer() {
        late_ = true;
        if (!path_.isEmpty())
            bus_.asyncCall(QDBusMessage::createMethodCall(portalService, path_, requestInterface,
                                                          QStringLiteral("Close")));
        QTimer::singleShot(lateAnswerMs, this, &QObject::deleteLater);
    }

private slots:
    void response(uint code, const QVariantMap& results) {
        if (late_) {
            deletePortalPicture(QUrl(results.value(QStringLiteral("uri")).toString()));
            listenOn({});
            deleteLater();
            return;
        }
        if (answer_ || stopped_) {
            // A second answer is not expected; a picture in it goes all the same.
            deletePortalPicture(QUrl(results.value(QStringLiteral("uri")).toString()));
            return;
        }
        answer_ = PortalResponse{code, results};
        if (loop_) loop_->quit();
    }

private:
    QDBusConnection bus_;
    QString path_;
    QEventLoop* loop_ = nullptr;
    std::optional<PortalResponse> answer_;
    bool stopped_ = false;
    bool late_ = false;
};

// Waits for a call's reply in an event loop without user input (a blocking wait would keep the
// program from everything else, a stand-in on the same thread among it).
QDBusMessage replyWithin(const QDBusPendingCall& call) {
    QDBusPendingCallWatcher watcher(call);
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return watcher.reply();
}

// Asks the permission store what it keeps about screenshots.
QDBusPendingCall askStore(const QDBusConnection& bus) {
    QDBusMessage lookup = QDBusMessage::createMethodCall(storeService, storePath, storeService,
                                                         QStringLiteral("Lookup"));
    lookup << QStringLiteral("screenshot") << QStringLiteral("screenshot");
    return bus.asyncCall(lookup, 3000);
}

// The Screenshot interface's version a back end reports, 0 when it does not answer.
uint screenshotVersion(const QDBusConnection& bus, const QString& backend) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        backend, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.impl.portal.Screenshot") << QStringLiteral("version");
    const QDBusMessage reply = replyWithin(bus.asyncCall(get, 3000));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    return qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toUInt();
}

QImage readPicture(const QUrl& uri) {
    if (!uri.isLocalFile())
        throw CaptureError(
            QCoreApplication::translate("PortalScreenCapture",
                                        "The screenshot portal gave no picture file (\"%1\")")
                .arg(uri.toString())
                .toStdString());
    const QString file = uri.toLocalFile();
    QImage picture(file);
    QFile::remove(file); // made for this capture: nothing may pile up
    if (picture.isNull())
        throw CaptureError(
            QCoreApplication::translate("PortalScreenCapture",
                                        "The screenshot file \"%1\" could not be read")
                .arg(file)
                .toStdString());
    return picture;
}

// Why the desktop took no screenshot (response 2), as far as the program can tell, and what
// helps.
std::string refusalText(Kept kept) {
    if (kept == Kept::No)
        return QCoreApplication::translate(
                   "PortalScreenCapture",
                   "The desktop does not let this program take screenshots: the question "
                   "\"Allow Applications to Take Screenshots?\" was answered with Deny, and the "
                   "desktop keeps that answer. To be asked again, run this command in a "
                   "terminal, then press \"开始\" and choose Allow:\n%1")
            .arg(forgetCommand())
            .toStdString();
    if (onDesktop("KDE")) {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return QCoreApplication::translate(
                   "PortalScreenCapture",
                   "KDE's screenshot portal took no screenshot. It writes each screenshot into "
                   "the Pictures folder first (%1): check that this folder exists and can be "
                   "written, then try again")
            .arg(QDir::toNativeSeparators(pictures))
            .toStdString();
    }
    if (onDesktop("GNOME"))
        return QCoreApplication::translate(
                   "PortalScreenCapture",
                   "GNOME took no screenshot. If it asked \"Allow Applications to Take "
                   "Screenshots?\" and no one answered, press \"开始\" again and choose Allow. If "
                   "the answer was Deny, run this command in a terminal to be asked again:\n%1")
            .arg(forgetCommand())
            .toStdString();
    return QCoreApplication::translate(
               "PortalScreenCapture",
               "The desktop's screenshot portal took no screenshot (it refused, or its "
               "back end failed). Check that the portal's back end for this desktop is "
               "installed and running, and that screenshots are allowed for this program")
        .toStdString();
}

} // namespace

PortalScreenCapture::PortalScreenCapture(QDBusConnection bus, PortalWaits waits)
    : bus_(std::move(bus)), waits_(waits) {
    qDBusRegisterMetaType<QMap<QString, QStringList>>();
}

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

// One question to the portal: its answer's picture file, and whether the window was shown
// while the answer was awaited.
struct PortalScreenCapture::Asked {
    QUrl picture;
    bool shown = false;
};

QImage PortalScreenCapture::grab(const QRect& devicePixels) {
    Asked asked = askPortal();
    if (asked.shown) {
        // The picture may show the window (and the desktop's question fading out): once more,
        // with the window out of view. The desktop allows screenshots now: no waiting is seen.
        deletePortalPicture(asked.picture);
        tellWaiting(false);
        asked = askPortal();
        if (asked.shown) {
            deletePortalPicture(asked.picture);
            throw CaptureError(QCoreApplication::translate("PortalScreenCapture",
                                                           "The desktop asked again whether this "
                                                           "program may take screenshots. Press "
                                                           "\"开始\" again and choose Allow")
                                   .toStdString());
        }
    }
    return primaryPart(readPicture(asked.picture), desktopDeviceGeometry(), devicePixels);
}

PortalScreenCapture::Asked PortalScreenCapture::askPortal() {
    if (!bus_.isConnected()) throw CaptureError(noPortal().toStdString());

    const QString token = QStringLiteral("tavrel%1").arg(++requests_);
    // Lives on when the capture gives up (see keepListeningForLateAnswer).
    auto* waiter = new PortalResponseWaiter(bus_);
    // Listen before asking: the answer may come at once.
    waiter->listenOn(requestPath(token));

    // What the desktop keeps about screenshots, asked at the same time: whether a question
    // can be open, and why a refusal came.
    const QDBusPendingCall kept = askStore(bus_);

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, screenshotInterface, QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("interactive"), false},
                              {QStringLiteral("modal"), false}};
    call << QString() << options;
    QDBusPendingCallWatcher asked(bus_.asyncCall(call, waits_.askingWithinMs));
    QString callError;
    QObject::connect(&asked, &QDBusPendingCallWatcher::finished, waiter, [&, waiter] {
        const QDBusPendingReply<QDBusObjectPath> reply = asked;
        if (reply.isError()) {
            callError = reply.error().name() + QStringLiteral(": ") + reply.error().message();
            waiter->stop();
            return;
        }
        // An older portal may answer on another object than the one asked for.
        const QString given = reply.value().path();
        if (given != waiter->path()) waiter->listenOn(given);
    });

    QElapsedTimer waited;
    waited.start();
    Asked result;
    bool answered = waiter->waitUntil(QDeadlineTimer(qint64(waits_.showAfterMs)));
    // A slow answer is a question only where the desktop asks at all, and has not been
    // answered Allow before; elsewhere it is just slow.
    const Kept keptBefore = keptAnswer(replyWithin(kept));
    const bool mayBeAsking = !answered && keptBefore != Kept::Yes && desktopAsks();
    const int cap = mayBeAsking ? waits_.askingWithinMs : waits_.allowedWithinMs;
    if (mayBeAsking) {
        result.shown = true;
        tellWaiting(true);
    }
    if (!answered)
        answered = waiter->waitUntil(QDeadlineTimer(std::max<qint64>(0, cap - waited.elapsed())));

    if (!callError.isEmpty()) {
        waiter->deleteLater();
        if (callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) ||
            callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface")) ||
            callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")))
            throw CaptureError(noPortal().toStdString());
        throw CaptureError(
            QCoreApplication::translate("PortalScreenCapture",
                                        "The desktop's screenshot portal could not be asked (%1)")
                .arg(callError)
                .toStdString());
    }
    if (!answered) {
        waiter->keepListeningForLateAnswer();
        QString text = QCoreApplication::translate(
                           "PortalScreenCapture",
                           "The desktop's screenshot portal did not answer within %1 seconds.")
                           .arg(cap / 1000.0);
        if (!mayBeAsking)
            text += QCoreApplication::translate(
                "PortalScreenCapture", " Check that its back end for this desktop is running");
        else
            text += QCoreApplication::translate(
                "PortalScreenCapture", " If the desktop asked whether this program may take "
                                       "screenshots, press \"开始\" again and choose Allow");
        throw CaptureError(text.toStdString());
    }
    const PortalResponse answer = *waiter->answer();
    waiter->deleteLater();
    result.picture = QUrl(answer.results.value(QStringLiteral("uri")).toString());
    if (answer.code == 0) return result;
    deletePortalPicture(result.picture); // none is expected, but none may stay
    if (answer.code == 1)
        throw CaptureError(QCoreApplication::translate(
                               "PortalScreenCapture", "The screenshot was cancelled: the desktop's "
                                                      "question whether this program may take "
                                                      "screenshots was closed without Allow. "
                                                      "Press \"开始\" again and choose Allow")
                               .toStdString());
    // A refusal the desktop kept is in the store now, if it was not before.
    throw CaptureError(refusalText(keptAnswer(replyWithin(askStore(bus_)))));
}

bool PortalScreenCapture::desktopAsks() {
    if (!desktopAsks_) {
        const QStringList desktops = currentDesktops();
        const QString backend = screenshotBackend(desktops, portalSearchPaths());
        desktopAsks_ = backend.isEmpty() ? desktopMayAsk(desktops)
                                         : backendMayAsk(backend, screenshotVersion(bus_, backend));
    }
    return *desktopAsks_;
}

void deletePortalPicture(const QUrl& uri) {
    if (uri.isLocalFile()) QFile::remove(uri.toLocalFile());
}

QImage PortalScreenCapture::primaryPart(QImage picture, const QRect& desktop, const QRect& wanted) {
    // The picture shows the whole desktop, in the compositor's own pixels: the same as the
    // program's, or a uniform multiple of them on a scaled output.
    const double kx = double(picture.width()) / desktop.width();
    const double ky = double(picture.height()) / desktop.height();
    if (desktop.isEmpty() || picture.isNull() || std::abs(kx - ky) > 0.01 || kx < 0.99)
        throw CaptureError(
            QCoreApplication::translate("PortalScreenCapture",
                                        "The screenshot is %1 x %2 pixels, which does not "
                                        "fit the desktop of %3 x %4 pixels")
                .arg(picture.width())
                .arg(picture.height())
                .arg(desktop.width())
                .arg(desktop.height())
                .toStdString());
    const QRect local = wanted.translated(-desktop.topLeft());
    if (std::abs(kx - 1) < 0.01) {
        // The whole picture, as it mostly is, is taken as it is: no copy, and the format
        // changed in place where it can be (RGBA to RGB32).
        QImage part = local == picture.rect() ? std::move(picture) : picture.copy(local);
        return std::move(part).convertToFormat(QImage::Format_RGB32);
    }
    const QRect scaled(qRound(local.x() * kx), qRound(local.y() * ky), qRound(local.width() * kx),
                       qRound(local.height() * ky));
    return picture.copy(scaled)
        .scaled(wanted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

#include "PortalScreenCapture.moc"
