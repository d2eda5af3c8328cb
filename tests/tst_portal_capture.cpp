// The desktop portal's screenshot as the capture asks for it, against a stand-in portal (with
// its permission store) and a stand-in KWin on a private session bus: every answer they can
// give, slow and late ones among them, and how the picture of the whole desktop becomes the
// primary's part.

#include "PortalBackend.h"
#include "PortalScreenCapture.h"
#include "ScreenGeometry.h"
#include "TestPictures.h"
#include "WaylandScreenCapture.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <thread>
#include <unistd.h>

using testpic::gradient;
using testpic::samePixels;

using Permissions = QMap<QString, QStringList>;

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// What the stand-in answers.
enum class Answer { Picture, Refusal, Error, Nothing, MissingFile, WrongSize, PictureElsewhere };

// A request object of the stand-in portal: the caller may close it.
class StandInRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    explicit StandInRequest(QStringList* closed, QString path, QObject* parent)
        : QObject(parent), closed_(closed), path_(std::move(path)) {}
public slots:
    void Close() { *closed_ << path_; }

private:
    QStringList* closed_;
    QString path_;
};

class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    StandInPortal(QDBusConnection bus, QString folder) : bus_(bus), folder_(std::move(folder)) {}
    Answer answer = Answer::Picture;
    // The first answer comes this late (the user taking time over the desktop's question, or
    // a slow back end); later ones after laterAnswersAfterMs.
    int firstAnswerAfterMs = 20;
    int laterAnswersAfterMs = 20;
    QImage desktop;
    QString lastFile;
    QVariantMap lastOptions;
    int asked = 0;
    int answered = 0;
    QStringList closed; // request objects the caller asked to close

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options,
                               const QDBusMessage& message) {
        lastOptions = options;
        const int after = asked++ == 0 ? firstAnswerAfterMs : laterAnswersAfterMs;
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        if (answer == Answer::PictureElsewhere) {
            // An older portal: the request object is its own, not the one the caller named.
            // The caller learns it from the reply and only then listens there, so the answer
            // is given again until the capture has it (the first one counts).
            const QString request = portalPath + QStringLiteral("/request/older/1");
            desktop.save(folder_ + QStringLiteral("/Screenshot.png"));
            auto* again = new QTimer(this);
            connect(again, &QTimer::timeout, this, [this, request] { respond(request); });
            again->start(20);
            return QDBusObjectPath(request);
        }
        const QString request = portalPath + QStringLiteral("/request/") + sender +
                                QLatin1Char('/') + options.value("handle_token").toString();
        bus_.registerObject(request, new StandInRequest(&closed, request, this),
                            QDBusConnection::ExportAllSlots);
        QTimer::singleShot(after, this, [this, request] { respond(request); });
        return QDBusObjectPath(request);
    }

private:
    void respond(const QString& request) {
        ++answered;
        uint code = 0;
        QVariantMap results;
        lastFile = folder_ + QStringLiteral("/Screenshot.png");
        switch (answer) {
        case Answer::Nothing:
            return;
        case Answer::Refusal:
            code = 1;
            break;
        case Answer::Error:
            code = 2;
            break;
        case Answer::Picture:
            desktop.save(lastFile);
            break;
        case Answer::WrongSize:
            gradient(300, 200).save(lastFile);
            break;
        case Answer::MissingFile:
        case Answer::PictureElsewhere:
            break;
        }
        if (code == 0) results.insert("uri", QUrl::fromLocalFile(lastFile).toString());
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << code << results;
        bus_.send(signal);
    }

    QDBusConnection bus_;
    QString folder_;
};

// The portal's permission store: what it keeps about screenshots without the dialog.
class StandInPermissionStore : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.PermissionStore")
public:
    Permissions screenshots; // app id -> answers

public slots:
    Permissions Lookup(const QString& table, const QString& id, QDBusVariant& data) {
        data = QDBusVariant(QVariant(QByteArray()));
        if (table == QLatin1String("screenshot") && id == QLatin1String("screenshot"))
            return screenshots;
        return {};
    }
};

// A back end of the portal as the capture sees it: only the Screenshot interface's version,
// which tells whether the portal asks the user through it (2) or not (1).
class StandInBackend : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.Screenshot")
    Q_PROPERTY(uint version READ version)
public:
    uint screenshotVersion = 1;
    uint version() const { return screenshotVersion; }
};

// KWin's screenshot interface: the desktop's pixels into the pipe, or a refusal.
class StandInKWin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.ScreenShot2")
public:
    bool refuse = false;
    QImage desktop;
    QVariantMap lastOptions;
    int asked = 0;

public slots:
    QVariantMap CaptureWorkspace(const QVariantMap& options, const QDBusUnixFileDescriptor& pipe) {
        ++asked;
        lastOptions = options;
        if (refuse) {
            sendErrorReply(QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized"),
                           QStringLiteral("The process is not authorized to take a screenshot"));
            return {};
        }
        // KWin's own format: ARGB32 premultiplied, rows as QImage keeps them.
        const QImage pixels = desktop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int fd = pipe.fileDescriptor();
        const char* data = reinterpret_cast<const char*>(pixels.constBits());
        qsizetype left = pixels.sizeInBytes();
        // Written by a thread, as KWin does: the reader drains the pipe meanwhile.
        std::thread([fd = ::dup(fd), data, left, keep = pixels]() mutable {
            Q_UNUSED(keep);
            while (left > 0) {
                const ssize_t n = ::write(fd, data, size_t(left));
                if (n <= 0) break;
                data += n;
                left -= n;
            }
            ::close(fd);
        }).detach();
        return {{QStringLiteral("type"), QStringLiteral("raw")},
                {QStringLiteral("width"), uint(pixels.width())},
                {QStringLiteral("height"), uint(pixels.height())},
                {QStringLiteral("stride"), uint(pixels.bytesPerLine())},
                {QStringLiteral("format"), uint(pixels.format())}};
    }
};

// Everything on the stand-in side of the bus, registered for one test row.
struct StandIns {
    StandIns(const QString& address, const QString& name, const QString& folder)
        : name_(name), bus(QDBusConnection::connectToBus(address, name)),
          backendBus(QDBusConnection::connectToBus(address, name + "-backend")),
          portal(bus, folder) {}
    ~StandIns() {
        for (const QString& service : services)
            bus.unregisterService(service);
        bus.unregisterObject(portalPath);
        if (!backendName.isEmpty()) backendBus.unregisterService(backendName);
        backendBus.unregisterObject(portalPath);
        QDBusConnection::disconnectFromBus(name_);
        QDBusConnection::disconnectFromBus(name_ + "-backend");
    }
    // The desktop's screenshot back end on the bus (a connection of its own, as the real one
    // is another program), reporting this Screenshot version.
    void offerBackend(const QString& service, uint version) {
        backend.screenshotVersion = version;
        QVERIFY(
            backendBus.registerObject(portalPath, &backend, QDBusConnection::ExportAllProperties));
        QVERIFY(backendBus.registerService(service));
        backendName = service;
    }
    void offer(const QString& service, const QString& path, QObject* object) {
        QVERIFY(bus.registerObject(
            path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllContents));
        QVERIFY(bus.registerService(service));
        services << service;
    }

    QString name_;
    QDBusConnection bus;
    QDBusConnection backendBus;
    QString backendName;
    StandInPortal portal;
    StandInBackend backend;
    StandInPermissionStore store;
    StandInKWin kwin;
    QStringList services;
};

// Waits, running the event loop, until the condition holds or withinMs have passed.
template <typename Condition> bool waitFor(Condition condition, int withinMs) {
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < withinMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The capture's answer, waited for in the event loop; its error thrown as a CaptureError.
QImage grabNow(ScreenCapture& capture, const QRect& wanted) {
    std::optional<ScreenCapture::Answer> got;
    capture.request(
        wanted, [] {}, [&got](const ScreenCapture::Answer& a) { got = a; });
    if (!waitFor([&got] { return got.has_value(); }, 180000))
        throw CaptureError("The capture never answered");
    if (!got->error.isEmpty()) throw CaptureError(got->error.toStdString());
    return got->picture;
}

} // namespace

class PortalCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void answers_data();
    void answers();
    void waitsForTheUser_data();
    void waitsForTheUser();
    void lateAnswerIsDeleted();
    void screenshotBackend_data();
    void screenshotBackend();
    void kwin_data();
    void kwin();
    void noPortalOnTheBus();
    void primaryPart_data();
    void primaryPart();

private:
    void writeFile(const QString& path, const QByteArray& text);

    QTemporaryDir dir_;
    QProcess bus_;
    QString address_;
    int row_ = 0;
};

void PortalCapture::initTestCase() {
    qDBusRegisterMetaType<Permissions>();
    // A bus of the test's own that starts no services (the real portal may be installed).
    QFile config(dir_.filePath("bus.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                                "Configuration 1.0//EN\" "
                                "\"http://www.freedesktop.org/standards/dbus/1.0/"
                                "busconfig.dtd\"><busconfig><type>session</type>"
                                "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                "<policy context=\"default\"><allow send_destination=\"*\" "
                                "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                "<allow own=\"*\"/></policy></busconfig>")
                     .arg(dir_.path())
                     .toUtf8());
    config.close();
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--print-address")});
    if (!bus_.waitForStarted()) QSKIP("no dbus-daemon");
    QVERIFY(bus_.waitForReadyRead(5000));
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
    // The back ends the portal knows here, as their packages install them: GNOME's asks the
    // user through the portal, wlroots' does not.
    QVERIFY(QDir(dir_.path()).mkpath("portals"));
    writeFile("portals/gnome.portal",
              "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gnome\n"
              "Interfaces=org.freedesktop.impl.portal.Access;"
              "org.freedesktop.impl.portal.Screenshot;\nUseIn=gnome\n");
    writeFile("portals/wlr.portal",
              "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.wlr\n"
              "Interfaces=org.freedesktop.impl.portal.Screenshot;"
              "org.freedesktop.impl.portal.ScreenCast;\nUseIn=wlroots;sway;Wayfire;river;\n");
    qputenv("XDG_DESKTOP_PORTAL_DIR", dir_.filePath("portals").toUtf8());
}

void PortalCapture::writeFile(const QString& path, const QByteArray& text) {
    QFile file(dir_.filePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void PortalCapture::cleanupTestCase() {
    bus_.kill();
    bus_.waitForFinished();
}

void PortalCapture::answers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("kept");    // what the permission store holds for app id ""
    QTest::addColumn<QString>("failure"); // a part of the error's text, empty for success
    QTest::newRow("a picture") << int(Answer::Picture) << "yes"
                               << "";
    QTest::newRow("a picture, no permission store") << int(Answer::Picture) << "-"
                                                    << "";
    QTest::newRow("cancelled (response 1)") << int(Answer::Refusal) << "-"
                                            << "was cancelled";
    QTest::newRow("refused, the refusal kept (response 2)")
        << int(Answer::Error) << "no"
        << "DeletePermission screenshot screenshot \"\"";
    QTest::newRow("an error (response 2), nothing kept") << int(Answer::Error) << "-"
                                                         << "took no screenshot";
    QTest::newRow("no answer") << int(Answer::Nothing) << "yes"
                               << "did not answer within 0.5 seconds. Check";
    QTest::newRow("no answer, a question may be open")
        << int(Answer::Nothing) << "-"
        << "did not answer within 0.8 seconds. If the desktop asked";
    QTest::newRow("a file that is not there") << int(Answer::MissingFile) << "yes"
                                              << "could not be read";
    QTest::newRow("a picture of the wrong size") << int(Answer::WrongSize) << "yes"
                                                 << "does not fit";
    QTest::newRow("a picture, on a request object of the portal's choosing")
        << int(Answer::PictureElsewhere) << "yes"
        << "";
}

void PortalCapture::answers() {
    QFETCH(int, answer);
    QFETCH(QString, kept);
    QFETCH(QString, failure);
    const QString name = QStringLiteral("portal-%1").arg(++row_);
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, name + "-program");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME"); // a desktop that may ask
    QString error;
    QImage got;
    QImage desktopPicture;
    const QRect desktop = desktopDeviceGeometry();
    const QRect wanted(desktop.x() + 10, desktop.y() + 20, 100, 50);
    {
        StandIns standIns(address_, name, dir_.path());
        QVERIFY(standIns.bus.isConnected() && programBus.isConnected());
        StandInPortal& portal = standIns.portal;
        portal.answer = static_cast<Answer>(answer);
        portal.desktop = gradient(desktop.width(), desktop.height());
        desktopPicture = portal.desktop;
        standIns.offer(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath, &portal);
        if (kept != QLatin1String("-")) {
            standIns.store.screenshots.insert(QString(), {kept});
            standIns.offer(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                           QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                           &standIns.store);
        }

        PortalScreenCapture capture(programBus, PortalWaits{200, 500, 800});
        QStringList told;
        capture.setWaitNotice([&told](bool waiting, const std::function<void()>& goOn) {
            told << (waiting ? "wait" : "go");
            if (goOn) goOn();
        });
        try {
            got = grabNow(capture, wanted);
        } catch (const CaptureError& e) {
            error = QString::fromUtf8(e.what());
        }
        QCOMPARE(portal.lastOptions.value("interactive").toBool(), false);
        // Quick answers and refusals are not waited for where the user could see it.
        if (answer != int(Answer::Nothing) || kept == QLatin1String("yes"))
            QCOMPARE(told, QStringList());
    }
    QDBusConnection::disconnectFromBus(name + "-program");

    if (failure.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(samePixels(got, desktopPicture.copy(wanted.translated(-desktop.topLeft()))));
        QCOMPARE(got.format(), QImage::Format_RGB32);
    } else {
        QVERIFY2(error.contains(failure), qPrintable(error));
    }
    // The picture was made for this capture: it is gone, whatever came of it.
    QVERIFY(!QFile::exists(dir_.filePath("Screenshot.png")));
}

// While the desktop may be asking the user, the capture waits far longer than a portal
// normally takes, and says so; the picture then taken may show the window, so it is taken once
// more after the window has gone again. Only a back end that asks (GNOME's: its Screenshot
// version 2) makes a slow answer a question; a slow wlroots portal is only slow, however long
// it takes, the first time and every time. Each row grabs twice with the same capture.
void PortalCapture::waitsForTheUser_data() {
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<int>("backendVersion"); // 0: the back end is not on the bus
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("firstAfterMs");
    QTest::addColumn<int>("laterAfterMs");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("asked");
    QTest::newRow("GNOME, never asked before: a question, answered after a long while")
        << "GNOME" << 2 << "-" << 2500 << 20 << QStringList{"wait", "go"} << 3;
    QTest::newRow("GNOME, never asked before: answered at once")
        << "GNOME" << 2 << "-" << 20 << 20 << QStringList{} << 2;
    QTest::newRow("GNOME, allowed before: a slow portal is not a question")
        << "GNOME" << 2 << "yes" << 1200 << 1200 << QStringList{} << 2;
    QTest::newRow("GNOME, its back end not on the bus: its name says it asks")
        << "GNOME" << 0 << "-" << 2500 << 20 << QStringList{"wait", "go"} << 3;
    QTest::newRow("sway: answers after 1.5 s are slow, not a question")
        << "sway" << 1 << "-" << 1500 << 1500 << QStringList{} << 2;
    QTest::newRow("sway: answers after 3 s are slow, not a question")
        << "sway" << 1 << "-" << 3000 << 3000 << QStringList{} << 2;
    QTest::newRow("sway, its back end not on the bus: its name says it does not ask")
        << "sway" << 0 << "-" << 1500 << 20 << QStringList{} << 2;
}

void PortalCapture::waitsForTheUser() {
    QFETCH(QString, desktop);
    QFETCH(int, backendVersion);
    QFETCH(QString, kept);
    QFETCH(int, firstAfterMs);
    QFETCH(int, laterAfterMs);
    QFETCH(QStringList, told);
    QFETCH(int, asked);
    qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    const QString name = QStringLiteral("portal-%1").arg(++row_);
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, name + "-program");
    const QRect desktopArea = desktopDeviceGeometry();
    const QRect wanted(desktopArea.x(), desktopArea.y(), 64, 32);
    StandIns standIns(address_, name, dir_.path());
    standIns.portal.firstAnswerAfterMs = firstAfterMs;
    standIns.portal.laterAnswersAfterMs = laterAfterMs;
    standIns.portal.desktop = gradient(desktopArea.width(), desktopArea.height());
    standIns.offer(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath, &standIns.portal);
    if (backendVersion > 0)
        standIns.offerBackend(desktop == QLatin1String("sway")
                                  ? QStringLiteral("org.freedesktop.impl.portal.desktop.wlr")
                                  : QStringLiteral("org.freedesktop.impl.portal.desktop.gnome"),
                              uint(backendVersion));
    if (kept != QLatin1String("-")) {
        standIns.store.screenshots.insert(QString(), {kept});
        standIns.offer(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                       QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                       &standIns.store);
    }
    // The caps lie above every slow answer here but for the question's own (10 s); the old
    // capture gave up after 5 s in every case.
    PortalScreenCapture capture(programBus, PortalWaits{300, 5000, 10000});
    QStringList got;
    bool fileWhenTold = false;
    capture.setWaitNotice([&](bool waiting, const std::function<void()>& goOn) {
        got << (waiting ? "wait" : "go");
        // Before the second try, the first picture is gone already.
        if (!waiting) fileWhenTold = QFile::exists(dir_.filePath("Screenshot.png"));
        if (goOn) goOn();
    });
    for (int grab = 1; grab <= 2; ++grab) {
        QString error;
        QImage picture;
        try {
            picture = grabNow(capture, wanted);
        } catch (const CaptureError& e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("grab %1: ").arg(grab) + error));
        QVERIFY(samePixels(
            picture, standIns.portal.desktop.copy(wanted.translated(-desktopArea.topLeft()))));
    }
    QCOMPARE(got, told);
    QCOMPARE(standIns.portal.asked, asked);
    QVERIFY(!fileWhenTold);
    QVERIFY(!QFile::exists(dir_.filePath("Screenshot.png")));
    QDBusConnection::disconnectFromBus(name + "-program");
}

// A capture that gave up asks the portal to drop the request and still listens: a picture that
// comes after all is deleted.
void PortalCapture::lateAnswerIsDeleted() {
    const QString name = QStringLiteral("portal-%1").arg(++row_);
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, name + "-program");
    const QRect desktop = desktopDeviceGeometry();
    StandIns standIns(address_, name, dir_.path());
    standIns.portal.firstAnswerAfterMs = 1500;
    standIns.portal.desktop = gradient(desktop.width(), desktop.height());
    standIns.offer(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath, &standIns.portal);
    QString error;
    {
        PortalScreenCapture capture(programBus, PortalWaits{100, 400, 400});
        try {
            grabNow(capture, QRect(desktop.topLeft(), QSize(10, 10)));
        } catch (const CaptureError& e) {
            error = QString::fromUtf8(e.what());
        }
    } // the capture itself is gone too: what listens lives on without it
    QVERIFY2(error.contains("did not answer within 0.4 seconds"), qPrintable(error));
    QVERIFY(waitFor([&] { return standIns.portal.closed.size() == 1; }, 2000));
    QVERIFY(standIns.portal.closed.constFirst().endsWith("/tavrel1"));
    QVERIFY(waitFor([&] { return standIns.portal.answered == 1; }, 5000));
    // The answer came with a picture file; the program deletes it when the signal reaches it.
    QVERIFY(waitFor([&] { return !QFile::exists(dir_.filePath("Screenshot.png")); }, 2000));
    QCOMPARE(standIns.portal.lastFile, dir_.filePath("Screenshot.png"));
    QDBusConnection::disconnectFromBus(name + "-program");
}

// Which back end takes the screenshots, as the portal chooses it: a configuration file of the
// user's or the system's (for the desktop, then for any), else the back ends' UseIn lines.
// Installed here: GNOME's, KDE's and wlroots' back ends (each serving Screenshot) and GTK's
// (not serving it).
void PortalCapture::screenshotBackend_data() {
    QTest::addColumn<QString>("desktops");  // XDG_CURRENT_DESKTOP
    QTest::addColumn<QStringList>("files"); // path, text, path, text ...
    QTest::addColumn<QString>("chosen");    // the back end's file name, or empty for none
    const QString shot = QStringLiteral("org.freedesktop.impl.portal.Screenshot");
    QTest::newRow("sway, no configuration: wlr by UseIn") << "sway" << QStringList{} << "wlr";
    QTest::newRow("GNOME, no configuration: gnome by UseIn") << "GNOME" << QStringList{} << "gnome";
    QTest::newRow("a list of desktops, the first named wins")
        << "ubuntu:GNOME" << QStringList{} << "gnome";
    QTest::newRow("KDE") << "KDE" << QStringList{} << "kde";
    QTest::newRow("a desktop no back end names") << "XFCE" << QStringList{} << "";
    QTest::newRow("sway's own file: default gtk, Screenshot wlr")
        << "sway"
        << QStringList{"system/sway-portals.conf", "[preferred]\ndefault=gtk\n" + shot + "=wlr\n"}
        << "wlr";
    QTest::newRow("a compositor that uses GNOME's back ends (niri)")
        << "niri" << QStringList{"system/niri-portals.conf", "[preferred]\ndefault=gnome;gtk;\n"}
        << "gnome";
    QTest::newRow("the default list skips a back end without Screenshot")
        << "river" << QStringList{"system/portals.conf", "[preferred]\ndefault=gtk;wlr;\n"}
        << "wlr";
    QTest::newRow("the user's file before the system's")
        << "sway"
        << QStringList{"user/sway-portals.conf", "[preferred]\n" + shot + "=gnome\n",
                       "system/sway-portals.conf", "[preferred]\n" + shot + "=wlr\n"}
        << "gnome";
    QTest::newRow("the desktop's file before the general one")
        << "sway"
        << QStringList{"system/portals.conf", "[preferred]\ndefault=gnome\n",
                       "system/sway-portals.conf", "[preferred]\ndefault=wlr\n"}
        << "wlr";
    QTest::newRow("\"*\": the first serving back end by name")
        << "sway" << QStringList{"system/portals.conf", "[preferred]\ndefault=*\n"} << "gnome";
    QTest::newRow("\"none\" for Screenshot")
        << "GNOME"
        << QStringList{"system/gnome-portals.conf",
                       "[preferred]\ndefault=gnome\n" + shot + "=none\n"}
        << "";
    QTest::newRow("a configuration naming nothing installed: UseIn")
        << "sway" << QStringList{"system/portals.conf", "# a comment\n[preferred]\ndefault=lxqt\n"}
        << "wlr";
}

void PortalCapture::screenshotBackend() {
    QFETCH(QString, desktops);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const auto write = [&](const QString& path, const QString& text) {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(path)).path()));
        QFile file(dir.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    const QString iface = QStringLiteral("Interfaces=org.freedesktop.impl.portal.");
    write("portals/gnome.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gnome\n" +
                                      iface +
                                      "Access;org.freedesktop.impl.portal.Screenshot;\n"
                                      "UseIn=gnome\n");
    write("portals/gtk.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n" +
                                    iface +
                                    "FileChooser;org.freedesktop.impl.portal.Access;\n"
                                    "UseIn=gnome\n");
    write("portals/kde.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.kde\n" +
                                    iface + "Screenshot;\nUseIn=KDE\n");
    write("portals/wlr.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.wlr\n" +
                                    iface +
                                    "Screenshot;org.freedesktop.impl.portal.ScreenCast;\n"
                                    "UseIn=wlroots;sway;Wayfire;river;\n");
    for (qsizetype i = 0; i + 1 < files.size(); i += 2)
        write(files.at(i), files.at(i + 1));
    qputenv("XDG_CURRENT_DESKTOP", desktops.toUtf8());
    const PortalSearchPaths where{{dir.filePath("user"), dir.filePath("system")},
                                  {dir.filePath("portals")}};
    const QString got = ::screenshotBackend(currentDesktops(), where);
    QCOMPARE(got, chosen.isEmpty()
                      ? QString()
                      : QStringLiteral("org.freedesktop.impl.portal.desktop.") + chosen);
}

// KWin's own screenshot first: its picture has no pointer and passes no file. Where KWin
// refuses the program, the portal's, and KWin is not asked again.
void PortalCapture::kwin_data() {
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("kwinAsked");
    QTest::addColumn<int>("portalAsked");
    QTest::newRow("KWin gives the picture") << false << 2 << 0;
    QTest::newRow("KWin refuses: the portal") << true << 1 << 2;
}

void PortalCapture::kwin() {
    QFETCH(bool, refuse);
    QFETCH(int, kwinAsked);
    QFETCH(int, portalAsked);
    const QString name = QStringLiteral("portal-%1").arg(++row_);
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, name + "-program");
    const QRect desktop = desktopDeviceGeometry();
    StandIns standIns(address_, name, dir_.path());
    standIns.portal.desktop = gradient(desktop.width(), desktop.height());
    standIns.kwin.desktop = standIns.portal.desktop;
    standIns.kwin.refuse = refuse;
    standIns.offer(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath, &standIns.portal);
    standIns.offer(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                   &standIns.kwin);
    WaylandScreenCapture capture(programBus, PortalWaits{200, 2000, 2000});
    for (const QRect wanted : {QRect(desktop.x() + 30, desktop.y() + 7, 200, 100),
                               QRect(desktop.topLeft(), desktop.size())}) {
        QString error;
        QImage got;
        try {
            got = grabNow(capture, wanted);
        } catch (const CaptureError& e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(
            samePixels(got, standIns.portal.desktop.copy(wanted.translated(-desktop.topLeft()))));
        QCOMPARE(got.format(), QImage::Format_RGB32);
    }
    QVERIFY2(refuse || capture.whyNotKWin().isEmpty(), qPrintable(capture.whyNotKWin()));
    QCOMPARE(standIns.kwin.asked, kwinAsked);
    QCOMPARE(standIns.portal.asked, portalAsked);
    QCOMPARE(standIns.kwin.lastOptions.value("include-cursor"), QVariant(false));
    QCOMPARE(capture.whyNotKWin().contains("NoAuthorized"), refuse);
    QVERIFY(!QFile::exists(dir_.filePath("Screenshot.png")));
    QDBusConnection::disconnectFromBus(name + "-program");
}

void PortalCapture::noPortalOnTheBus() {
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, "lonely");
    WaylandScreenCapture capture(programBus, PortalWaits{100, 500, 500});
    QString error;
    try {
        grabNow(capture, QRect(0, 0, 10, 10));
    } catch (const CaptureError& e) {
        error = QString::fromUtf8(e.what());
    }
    QDBusConnection::disconnectFromBus("lonely");
    QVERIFY2(error.contains("No screenshot portal") && error.contains("xdg-desktop-portal"),
             qPrintable(error));
}

void PortalCapture::primaryPart_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<bool>("fits");
    QTest::newRow("primary on the right")
        << QSize(400, 100) << QRect(0, 0, 400, 100) << QRect(200, 0, 200, 100) << true;
    QTest::newRow("desktop not at the origin")
        << QSize(300, 200) << QRect(-100, 0, 300, 200) << QRect(0, 100, 200, 100) << true;
    QTest::newRow("a scaled output: twice the pixels")
        << QSize(800, 200) << QRect(0, 0, 400, 100) << QRect(200, 0, 200, 100) << true;
    QTest::newRow("smaller than the desktop")
        << QSize(200, 100) << QRect(0, 0, 400, 100) << QRect(0, 0, 200, 100) << false;
    QTest::newRow("another shape")
        << QSize(400, 300) << QRect(0, 0, 400, 100) << QRect(0, 0, 200, 100) << false;
}

void PortalCapture::primaryPart() {
    QFETCH(QSize, picture);
    QFETCH(QRect, desktop);
    QFETCH(QRect, wanted);
    QFETCH(bool, fits);
    // The desktop as the program sees it; the portal's picture shows it in its own pixels (a
    // scaled output shows each pixel as a block).
    const QImage seen = gradient(desktop.width(), desktop.height());
    const QImage whole = seen.scaled(picture, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage part;
    bool threw = false;
    try {
        part = PortalScreenCapture::primaryPart(whole, desktop, wanted);
    } catch (const CaptureError&) {
        threw = true;
    }
    QCOMPARE(threw, !fits);
    if (!fits) return;
    QCOMPARE(part.size(), wanted.size());
    QVERIFY(samePixels(part, seen.copy(wanted.translated(-desktop.topLeft()))));
}

QTEST_MAIN(PortalCapture)
#include "tst_portal_capture.moc"
