// The desktop portal's screenshot as the capture asks for it, against a stand-in portal (with
// its permission store) and a stand-in KWin on a private session bus: every answer they can
// give, slow and late ones among them, and how the picture of the whole desktop becomes the
// primary's part.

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
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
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
    // The first answer comes this late (the user taking time over the desktop's question);
    // later ones soon.
    int firstAnswerAfterMs = 20;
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
        const int after = asked++ == 0 ? firstAnswerAfterMs : 20;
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
        : name_(name), bus(QDBusConnection::connectToBus(address, name)), portal(bus, folder) {}
    ~StandIns() {
        for (const QString& service : services)
            bus.unregisterService(service);
        bus.unregisterObject(portalPath);
        QDBusConnection::disconnectFromBus(name_);
    }
    void offer(const QString& service, const QString& path, QObject* object) {
        QVERIFY(bus.registerObject(
            path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllContents));
        QVERIFY(bus.registerService(service));
        services << service;
    }

    QString name_;
    QDBusConnection bus;
    StandInPortal portal;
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
    void kwin_data();
    void kwin();
    void noPortalOnTheBus();
    void primaryPart_data();
    void primaryPart();

private:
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
        capture.setWaitNotice([&told](bool waiting) { told << (waiting ? "wait" : "go"); });
        try {
            got = capture.grab(wanted);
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
// more after the window has gone again.
void PortalCapture::waitsForTheUser_data() {
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("answerAfterMs");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("asked");
    QTest::newRow("never asked before: a question, answered after a long while")
        << "-" << 2500 << QStringList{"wait", "go"} << 2;
    QTest::newRow("never asked before: answered at once") << "-" << 20 << QStringList{} << 1;
    QTest::newRow("allowed before: a slow portal is not a question")
        << "yes" << 1200 << QStringList{} << 1;
}

void PortalCapture::waitsForTheUser() {
    QFETCH(QString, kept);
    QFETCH(int, answerAfterMs);
    QFETCH(QStringList, told);
    QFETCH(int, asked);
    const QString name = QStringLiteral("portal-%1").arg(++row_);
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, name + "-program");
    const QRect desktop = desktopDeviceGeometry();
    const QRect wanted(desktop.x(), desktop.y(), 64, 32);
    StandIns standIns(address_, name, dir_.path());
    standIns.portal.firstAnswerAfterMs = answerAfterMs;
    standIns.portal.desktop = gradient(desktop.width(), desktop.height());
    standIns.offer(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath, &standIns.portal);
    if (kept != QLatin1String("-")) {
        standIns.store.screenshots.insert(QString(), {kept});
        standIns.offer(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                       QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                       &standIns.store);
    }
    // The old capture gave up after 5 s in every case; here the caps are well below the
    // answer's delay but for the case a question may be open.
    PortalScreenCapture capture(programBus, PortalWaits{300, 2000, 10000});
    QStringList got;
    bool fileWhenTold = false;
    capture.setWaitNotice([&](bool waiting) {
        got << (waiting ? "wait" : "go");
        // Before the second try, the first picture is gone already.
        if (!waiting) fileWhenTold = QFile::exists(dir_.filePath("Screenshot.png"));
    });
    QString error;
    QImage picture;
    try {
        picture = capture.grab(wanted);
    } catch (const CaptureError& e) {
        error = QString::fromUtf8(e.what());
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(
        samePixels(picture, standIns.portal.desktop.copy(wanted.translated(-desktop.topLeft()))));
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
            capture.grab(QRect(desktop.topLeft(), QSize(10, 10)));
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
            got = capture.grab(wanted);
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
        capture.grab(QRect(0, 0, 10, 10));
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
