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
#include <QDir>
#include <QElapsedTimer>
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
    // Called once, with the portal's first answer.
    void whenAnswered(std::function<void(PortalResponse)> answered) {
        answered_ = std::move(answered);
    }

    // The capture gave up: the portal is asked to drop the request, and a picture that still
    // comes is deleted. The waiter deletes itself once answered, or after a while.
    void keepListeningForLateAnswer() {
        late_ = true;
        answered_ = {};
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
        if (!answered_) {
            // A second answer is not expected; a picture in it goes all the same.
            deletePortalPicture(QUrl(results.value(QStringLiteral("uri")).toString()));
            return;
        }
        const auto answered = std::move(answered_);
        answered_ = {};
        answered(PortalResponse{code, results});
    }

private:
    QDBusConnection bus_;
    QString path_;
    std::function<void(PortalResponse)> answered_;
    bool late_ = false;
};

// Asks the permission store what it keeps about screenshots.
QDBusPendingCall askStore(const QDBusConnection& bus) {
    QDBusMessage lookup = QDBusMessage::createMethodCall(storeService, storePath, storeService,
                                                         QStringLiteral("Lookup"));
    lookup << QStringLiteral("screenshot") << QStringLiteral("screenshot");
    return bus.asyncCall(lookup, 3000);
}

// Asks for the Screenshot interface's version a back end reports.
QDBusPendingCall askVersion(const QDBusConnection& bus, const QString& backend) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        backend, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.impl.portal.Screenshot") << QStringLiteral("version");
    return bus.asyncCall(get, 3000);
}

// The version in the back end's reply, 0 when it did not answer.
uint screenshotVersion(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    return qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toUInt();
}

// Calls then(reply) when the call is answered (or has timed out), from the event loop.
void whenReplied(const QDBusPendingCall& call, QObject* context,
                 std::function<void(const QDBusMessage&)> then) {
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, then = std::move(then)] {
                         watcher->deleteLater();
                         then(watcher->reply());
                     });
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

// One question to the portal, from the call to its answer, a failure or the end of its
// deadline; its end is told once through finished(picture file, whether the window was shown
// meanwhile, error). What the store keeps and whether the desktop asks at all are asked at the
// same time; they settle, once the first answer is slow, whether the wait is shown.
class PortalQuestion : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(const QUrl& picture, bool shown, const QString& error)>;

    PortalQuestion(QDBusConnection bus, PortalWaits waits, std::optional<bool>& desktopAsks,
                   std::function<void()> showWaiting, Finished finished)
        : bus_(std::move(bus)), waits_(waits), desktopAsks_(desktopAsks),
          showWaiting_(std::move(showWaiting)), finished_(std::move(finished)) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, &PortalQuestion::gaveUp);
    }
    // A question still open when the capture goes is given up: a picture that comes late is
    // deleted all the same.
    ~PortalQuestion() override {
        if (!waiter_) return;
        if (done_)
            waiter_->deleteLater();
        else
            waiter_->keepListeningForLateAnswer();
    }
    PortalQuestion(const PortalQuestion&) = delete;
    PortalQuestion& operator=(const PortalQuestion&) = delete;

    void ask(const QString& token, const QString& requestPath) {
        waited_.start();
        // Lives on when the capture gives up (see keepListeningForLateAnswer).
        waiter_ = new PortalResponseWaiter(bus_);
        waiter_->whenAnswered([this](const PortalResponse& answer) { answered(answer); });
        // Listen before asking: the answer may come at once.
        waiter_->listenOn(requestPath);

        // Whether a question can be open, and why a refusal came.
        whenReplied(askStore(bus_), this, [this](const QDBusMessage& reply) {
            keptBefore_ = keptAnswer(reply);
            decideWhetherAsking();
        });
        if (!desktopAsks_) {
            const QStringList desktops = currentDesktops();
            const QString backend = screenshotBackend(desktops, portalSearchPaths());
            if (backend.isEmpty())
                desktopAsks_ = desktopMayAsk(desktops);
            else
                whenReplied(askVersion(bus_, backend), this,
                            [this, backend](const QDBusMessage& reply) {
                                desktopAsks_ = backendMayAsk(backend, screenshotVersion(reply));
                                decideWhetherAsking();
                            });
        }

        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, screenshotInterface, QStringLiteral("Screenshot"));
        const QVariantMap options{{QStringLiteral("handle_token"), token},
                                  {QStringLiteral("interactive"), false},
                                  {QStringLiteral("modal"), false}};
        call << QString() << options;
        whenReplied(bus_.asyncCall(call, waits_.askingWithinMs), this,
                    [this](const QDBusMessage& reply) { called(reply); });
        QTimer::singleShot(waits_.showAfterMs, this, [this] {
            showTimeCame_ = true;
            decideWhetherAsking();
        });
    }

private:
    void called(const QDBusMessage& reply) {
        if (done_) return;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            const QString callError =
                reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
            if (callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) ||
                callError.startsWith(
                    QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface")) ||
                callError.startsWith(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")))
                finish({}, noPortal());
            else
                finish({}, QCoreApplication::translate(
                               "PortalScreenCapture",
                               "The desktop's screenshot portal could not be asked (%1)")
                               .arg(callError));
            return;
        }
        // An older portal may answer on another object than the one asked for.
        const QString given =
            reply.arguments().isEmpty()
                ? QString()
                : qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
        if (!given.isEmpty() && given != waiter_->path()) waiter_->listenOn(given);
    }

    // A slow answer is a question only where the desktop asks at all, and has not been
    // answered Allow before; elsewhere it is just slow. Settled once the first wait is over and
    // both are known.
    void decideWhetherAsking() {
        if (done_ || decided_ || !showTimeCame_ || !keptBefore_ || !desktopAsks_) return;
        decided_ = true;
        mayBeAsking_ = *keptBefore_ != Kept::Yes && *desktopAsks_;
        if (mayBeAsking_) {
            shown_ = true;
            showWaiting_();
        }
        const int cap = mayBeAsking_ ? waits_.askingWithinMs : waits_.allowedWithinMs;
        deadline_.start(int(std::max<qint64>(0, cap - waited_.elapsed())));
    }

    void answered(const PortalResponse& answer) {
        if (done_) {
            deletePortalPicture(QUrl(answer.results.value(QStringLiteral("uri")).toString()));
            return;
        }
        const QUrl picture(answer.results.value(QStringLiteral("uri")).toString());
        if (answer.code == 0) {
            finish(picture, {});
            return;
        }
        deletePortalPicture(picture); // none is expected, but none may stay
        if (answer.code == 1) {
            finish({}, QCoreApplication::translate("PortalScreenCapture",
                                                   "The screenshot was cancelled: the desktop's "
                                                   "question whether this program may take "
                                                   "screenshots was closed without Allow. "
                                                   "Press \"开始\" again and choose Allow"));
            return;
        }
        // A refusal the desktop kept is in the store now, if it was not before.
        deadline_.stop();
        refused_ = true;
        whenReplied(askStore(bus_), this, [this](const QDBusMessage& reply) {
            finish({}, QString::fromStdString(refusalText(keptAnswer(reply))));
        });
    }

    void gaveUp() {
        if (done_ || refused_) return;
        waiter_->keepListeningForLateAnswer();
        waiter_ = nullptr; // it goes by itself
        const int cap = mayBeAsking_ ? waits_.askingWithinMs : waits_.allowedWithinMs;
        QString text = QCoreApplication::translate(
                           "PortalScreenCapture",
                           "The desktop's screenshot portal did not answer within %1 seconds.")
                           .arg(cap / 1000.0);
        if (!mayBeAsking_)
            text += QCoreApplication::translate(
                "PortalScreenCapture", " Check that its back end for this desktop is running");
        else
            text += QCoreApplication::translate(
                "PortalScreenCapture", " If the desktop asked whether this program may take "
                                       "screenshots, press \"开始\" again and choose Allow");
        finish({}, text);
    }

    void finish(const QUrl& picture, const QString& error) {
        if (done_) return;
        done_ = true;
        deadline_.stop();
        finished_(picture, shown_, error); // may delete this question: nothing after it
    }

    QDBusConnection bus_;
    PortalWaits waits_;
    std::optional<bool>& desktopAsks_;
    std::function<void()> showWaiting_;
    Finished finished_;
    PortalResponseWaiter* waiter_ = nullptr;
    QElapsedTimer waited_;
    QTimer deadline_;
    std::optional<Kept> keptBefore_;
    bool showTimeCame_ = false;
    bool decided_ = false;
    bool mayBeAsking_ = false;
    bool shown_ = false;
    bool refused_ = false;
    bool done_ = false;
};

} // namespace

PortalScreenCapture::PortalScreenCapture(QDBusConnection bus, PortalWaits waits)
    : bus_(std::move(bus)), waits_(waits) {
    qDBusRegisterMetaType<QMap<QString, QStringList>>();
}

PortalScreenCapture::~PortalScreenCapture() = default;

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

void PortalScreenCapture::request(const QRect& devicePixels, std::function<void()> sent,
                                  Answered answered) {
    wanted_ = devicePixels;
    sent_ = std::move(sent);
    answered_ = std::move(answered);
    askPortal(false);
}

void PortalScreenCapture::askPortal(bool again) {
    if (!bus_.isConnected()) {
        answer({}, noPortal());
        return;
    }
    const QString token = QStringLiteral("tavrel%1").arg(++requests_);
    auto question = std::make_unique<PortalQuestion>(
        bus_, waits_, desktopAsks_, [this] { tellWaiting(true); },
        [this, again](const QUrl& picture, bool shown, const QString& error) {
            // The question goes once its slot has returned.
            question_.release()->deleteLater();
            if (!error.isEmpty()) {
                answer({}, error);
            } else if (shown && !again) {
                // The picture may show the window (and the desktop's question fading out): once
                // more, with the window out of view. The desktop allows screenshots now: no
                // waiting is seen.
                deletePortalPicture(picture);
                tellWaiting(false, [this] { askPortal(true); });
            } else if (shown) {
                deletePortalPicture(picture);
                answer({}, QCoreApplication::translate("PortalScreenCapture",
                                                       "The desktop asked again whether this "
                                                       "program may take screenshots. Press "
                                                       "\"开始\" again and choose Allow"));
            } else {
                answer(picture, {});
            }
        });
    PortalQuestion& asking = *question;
    question_ = std::move(question);
    asking.ask(token, requestPath(token));
}

void PortalScreenCapture::answer(const QUrl& picture, const QString& error) {
    Answer given;
    given.error = error;
    if (error.isEmpty()) {
        try {
            given.picture = primaryPart(readPicture(picture), desktopDeviceGeometry(), wanted_);
        } catch (const CaptureError& e) {
            given.error = QString::fromUtf8(e.what());
        }
    }
    const auto sent = std::move(sent_);
    const auto answered = std::move(answered_);
    sent_ = {};
    answered_ = {};
    // Nothing tells earlier: the window comes with the picture (and not at all without one).
    if (sent && given.error.isEmpty()) sent();
    if (answered) answered(std::move(given));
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
