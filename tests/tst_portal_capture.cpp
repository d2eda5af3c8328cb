// The desktop portal's screenshot as the capture asks for it, against a stand-in portal on a
// private session bus: every answer the portal can give, and how the picture of the whole
// desktop becomes the primary's part.

#include "PortalScreenCapture.h"
#include "ScreenGeometry.h"
#include "TestPictures.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using testpic::gradient;
using testpic::samePixels;

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// What the stand-in answers.
enum class Answer { Picture, Refusal, Error, Nothing, MissingFile, WrongSize, PictureElsewhere };

class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    StandInPortal(QDBusConnection bus, QString folder) : bus_(bus), folder_(std::move(folder)) {}
    Answer answer = Answer::Picture;
    QImage desktop;
    QString lastFile;
    QVariantMap lastOptions;

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options,
                               const QDBusMessage& message) {
        lastOptions = options;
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
        QTimer::singleShot(20, this, [this, request] { respond(request); });
        return QDBusObjectPath(request);
    }

private:
    void respond(const QString& request) {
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

} // namespace

class PortalCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void answers_data();
    void answers();
    void noPortalOnTheBus();
    void primaryPart_data();
    void primaryPart();

private:
    QTemporaryDir dir_;
    QProcess bus_;
    QString address_;
};

void PortalCapture::initTestCase() {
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
    QTest::addColumn<QString>("failure"); // a part of the error's text, empty for success
    QTest::newRow("a picture") << int(Answer::Picture) << "";
    QTest::newRow("refused (response 1)") << int(Answer::Refusal) << "refused the screenshot";
    QTest::newRow("an error (response 2)") << int(Answer::Error) << "reported an error";
    QTest::newRow("no answer") << int(Answer::Nothing) << "did not answer within 0.5 seconds";
    QTest::newRow("a file that is not there") << int(Answer::MissingFile) << "could not be read";
    QTest::newRow("a picture of the wrong size") << int(Answer::WrongSize) << "does not fit";
    QTest::newRow("a picture, on a request object of the portal's choosing")
        << int(Answer::PictureElsewhere) << "";
}

void PortalCapture::answers() {
    QFETCH(int, answer);
    QFETCH(QString, failure);
    const QString name = QStringLiteral("portal-%1").arg(answer);
    QDBusConnection portalBus = QDBusConnection::connectToBus(address_, name);
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, name + "-program");
    QVERIFY(portalBus.isConnected() && programBus.isConnected());
    StandInPortal portal(portalBus, dir_.path());
    portal.answer = static_cast<Answer>(answer);
    const QRect desktop = desktopDeviceGeometry();
    portal.desktop = gradient(desktop.width(), desktop.height());
    QVERIFY(portalBus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));
    QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    PortalScreenCapture capture(programBus, 500);
    const QRect wanted(desktop.x() + 10, desktop.y() + 20, 100, 50);
    QString error;
    QImage got;
    try {
        got = capture.grab(wanted);
    } catch (const CaptureError& e) {
        error = QString::fromUtf8(e.what());
    }
    portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    portalBus.unregisterObject(portalPath);
    QDBusConnection::disconnectFromBus(name);
    QDBusConnection::disconnectFromBus(name + "-program");

    QCOMPARE(portal.lastOptions.value("interactive").toBool(), false);
    if (failure.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(samePixels(got, portal.desktop.copy(wanted.translated(-desktop.topLeft()))));
        QCOMPARE(got.format(), QImage::Format_RGB32);
    } else {
        QVERIFY2(error.contains(failure), qPrintable(error));
    }
    // The picture was made for this capture: it is gone, whatever came of it.
    QVERIFY(!QFile::exists(dir_.filePath("Screenshot.png")));
}

void PortalCapture::noPortalOnTheBus() {
    QDBusConnection programBus = QDBusConnection::connectToBus(address_, "lonely");
    PortalScreenCapture capture(programBus, 500);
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
