// A whiteboard session without a window: the fixed-picture capture and a window that only
// notes what it is asked to do. The order of things at the start (out of view, the wait, the
// capture, over the screen), the way back to rest after a failed capture and at the end, the
// desktop's question, and the rule that a toggle never drops an unsaved drawing on one press.

#include "BoardDriver.h"
#include "FixedPictureCapture.h"
#include "FormLayout.h"
#include "LessonKeeper.h"
#include "SessionWindow.h"
#include "TestPictures.h"
#include "WhiteboardSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QRegularExpression>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <optional>
#include <vector>

using testpic::gradient;

namespace {

// A window that notes each request, and when the capture read the screen after it went out of
// view.
class NotingWindow : public SessionWindow {
public:
    QStringList asked;
    QString note, error;
    QMutex lock; // the capture's side notes from its own thread
    QElapsedTimer sinceOutOfView;
    qint64 capturedAfterMs = -1;

    // Called with each request on the session's thread, as it is noted: what comes meanwhile.
    std::function<void(const QString&)> during;

    void add(const QString& what) {
        {
            const QMutexLocker locked(&lock);
            asked << what;
        }
        if (during && QThread::currentThread() == qApp->thread()) during(what);
    }
    void showMode(const ModePolicy& mode) override {
        add(mode.drawing ? "mode whiteboard" : "mode rest");
    }
    void goOutOfView() override {
        add("out of view");
        sinceOutOfView.start();
    }
    void placeOverScreen(QScreen*) override { add("over the screen"); }
    QSize beginPaintMemory() override {
        add("paint memory");
        return {};
    }
    void finishPaintMemory() override {}
    void showOverScreen() override { add("shown"); }
    void showFrozen(QScreen*) override { add("frozen"); }
    void showAtRest(bool waiting) override { add(waiting ? "at rest, waiting" : "at rest"); }
    void rememberKeyboard() override { add("keyboard noted"); }
    void showEnded(bool keyboardBack) override {
        add(keyboardBack ? "ended, keyboard back" : "ended");
    }
    void showNote(const QString& text) override { note = text; }
    void showError(const QString& text) override {
        add("error");
        error = text;
    }
    QString unavailable; // what liveUnavailable() answers
    QString liveUnavailable() override { return unavailable; }
    void showLive(QScreen*) override { add("live"); }
    void passThrough(bool passing) override { add(passing ? "passing" : "drawing"); }
    void hidePanel(bool hidden) override { add(hidden ? "panel hidden" : "panel shown"); }
};

// The session's waits here: the wait before the capture and the second press's a fifth of the
// program's, keeping their order.
const SessionTimes shortTimes{40, 600, 40, 600};

struct Session {
    Board board{1, formLayout::restLayers()};
    NotingWindow window;
    FixedPictureCapture* capture;
    std::unique_ptr<WhiteboardSession> session;
    QImage screen;
    explicit Session(QScreen* frozen = QGuiApplication::primaryScreen()) {
        const QSize size =
            frozen ? frozen->geometry().size() * frozen->devicePixelRatio() : QSize(64, 48);
        screen = gradient(size.width(), size.height());
        auto fixed = std::make_unique<FixedPictureCapture>(screen);
        capture = fixed.get();
        capture->log = [this](const char* what) {
            if (QLatin1String(what) == QLatin1String("grab"))
                window.capturedAfterMs = window.sinceOutOfView.elapsed();
            window.add(QString::fromLatin1(what));
        };
        session = std::make_unique<WhiteboardSession>(
            board, std::move(fixed), window, [frozen] { return frozen; }, shortTimes);
    }
    // The session's own calls, each waited for until the session has settled (a start answers
    // from the event loop).
    void settle() const {
        QVERIFY2(QTest::qWaitFor([this] { return session->settled(); }, 5000),
                 qPrintable(window.asked.join(", ")));
    }
    void startOrEnd() {
        session->startOrEnd();
        settle();
    }
    void toggle() {
        session->toggle();
        settle();
    }
    void live() {
        session->live();
        settle();
    }
    // The live screen, waited for.
    ScreenCapture::Answer liveScreen() {
        std::optional<ScreenCapture::Answer> got;
        session->liveScreen([&got](const ScreenCapture::Answer& a) { got = a; });
        if (!QTest::qWaitFor([&got] { return got.has_value(); }, 5000)) return {{}, "no answer"};
        return *got;
    }
};

} // namespace

class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void startsInOrder();
    void endsBackToRest();
    void failedCaptureGoesBackToRest();
    void noScreenToCapture();
    void desktopAsksFirst();
    void toggleNeverDropsUnsavedDrawingOnOnePress();
    void closeNeedsASecondPressOverUnsavedDrawing();
    void keyboardGoesBackWhereItCameFrom();
    void liveModeSwitchesAndEndsByTheRule();
    void liveModeRefusedWithoutCompositor();
    void liveScreenIsTakenWithoutThePanel();
    void requestsDuringTheStartWaitForIt_data();
    void requestsDuringTheStartWaitForIt();
    void toggleAtEveryStateOfTheStart_data();
    void toggleAtEveryStateOfTheStart();
    void theFrozenScreenIsLetGoWithTheDrawing();
    void theIdlePoolThreadsEndAtRest();
};

// Out of view, the wait (at least 200 ms in the program, its fifth here), the capture, shown
// over the screen, then the picture in the Board.
void SessionTest::startsInOrder() {
    Session s;
    s.startOrEnd();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    QCOMPARE(s.window.asked, (QStringList{"mode whiteboard", "out of view", "over the screen",
                                          "paint memory", "prepare", "grab", "shown", "frozen"}));
    QVERIFY2(s.window.capturedAfterMs >= shortTimes.waitBeforeCaptureMs,
             qPrintable(QString::number(s.window.capturedAfterMs)));
    QVERIFY(s.board.background().HasPicture());
    QCOMPARE(s.board.background().Picture()->Image(), s.screen);
    QCOMPARE(s.board.layerSize(), s.screen.size());
}

void SessionTest::endsBackToRest() {
    Session s;
    s.startOrEnd();
    s.window.asked.clear();
    s.startOrEnd(); // "退出": at once, the drawing dropped
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QCOMPARE(s.window.asked, (QStringList{"mode rest", "ended"}));
    QVERIFY(!s.board.background().HasPicture());
    QCOMPARE(s.capture->releases, 1); // nothing screen-sized is kept at rest
}

// A capture that fails leaves nothing out of view or over the screen: back at rest, then the
// error.
void SessionTest::failedCaptureGoesBackToRest() {
    Session s;
    s.capture->failNext = true;
    s.startOrEnd();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QCOMPARE(s.window.asked.mid(s.window.asked.indexOf("grab")),
             (QStringList{"grab", "mode rest", "at rest", "error"}));
    QCOMPARE(s.window.error, QStringLiteral("Out of system resources"));
    QVERIFY(!s.board.background().HasPicture());
}

void SessionTest::noScreenToCapture() {
    Session s(nullptr);
    s.startOrEnd();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QCOMPARE(s.window.asked, QStringList{"error"});
    QCOMPARE(s.window.error, QStringLiteral("No screen to capture"));
    QCOMPARE(s.capture->grabs, 0);
}

// While the desktop asks the user, the toolbar is back at rest saying that it waits; before the
// picture is taken it is out of view again, over the screen, as before the first try.
void SessionTest::desktopAsksFirst() {
    Session s;
    s.capture->askNext = true;
    s.startOrEnd();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    const QStringList fromWaiting = s.window.asked.mid(s.window.asked.indexOf("waiting"));
    QCOMPARE(fromWaiting,
             (QStringList{"waiting", "mode rest", "at rest, waiting", "mode whiteboard",
                          "out of view", "over the screen", "grab", "shown", "frozen"}));
    QVERIFY(s.board.background().HasPicture());
}

// With nothing unsaved a toggle ends at once; with an unsaved drawing the first one only shows
// the note, a second within the time ends; once the note has gone, the next toggle shows it
// again. While a stroke is drawn a toggle does nothing.
void SessionTest::toggleNeverDropsUnsavedDrawingOnOnePress() {
    Session s;
    s.toggle();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    s.toggle();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest); // nothing drawn: at once

    s.toggle();
    s.board.chooseTool(Tool::Line, 10000);
    s.board.press({5, 5});
    s.board.move({30, 20});
    s.toggle(); // a button held: nothing
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    QVERIFY(s.window.note.isEmpty());
    s.board.release({30, 20});
    QVERIFY(s.board.hasUnsavedDrawing());

    s.toggle();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    QVERIFY(!s.window.note.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(s.window.note.isEmpty(), shortTimes.secondPressMs + 2000);
    s.toggle(); // the note had gone: it shows again
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    QVERIFY(!s.window.note.isEmpty());
    s.toggle(); // the second press within the time
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QVERIFY(!s.board.hasUnsavedDrawing());
}

// "关" keeps the rule of the toggle: at rest and with nothing unsaved it closes at once; over an
// unsaved drawing the first press shows its own note, and only "关" again closes (an Esc in
// between is a first press of its own).
void SessionTest::closeNeedsASecondPressOverUnsavedDrawing() {
    Session s;
    QVERIFY(s.session->mayClose()); // at rest
    s.toggle();
    QVERIFY(s.session->mayClose()); // nothing drawn
    s.board.chooseTool(Tool::Line, 10000);
    s.board.press({5, 5});
    s.board.release({30, 20});
    QVERIFY(!s.session->mayClose());
    QVERIFY(s.window.note.contains("close"));
    s.toggle(); // Esc: the end's note, not the close
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    QVERIFY(s.window.note.contains("end"));
    QVERIFY(!s.session->mayClose());
    QVERIFY(s.session->mayClose());
    QVERIFY(s.board.hasUnsavedDrawing()); // closing is the caller's; the drawing is as it was
    QVERIFY(!s.session->mayClose());      // armed again after going ahead
    QTRY_VERIFY_WITH_TIMEOUT(s.window.note.isEmpty(), shortTimes.secondPressMs + 2000);
    QVERIFY(!s.session->mayClose()); // the note had gone: a first press again
    s.board.markSaved();
    QVERIFY(s.session->mayClose()); // saved meanwhile: at once
}

// Started from elsewhere (a key, --toggle) the window with the keyboard is noted before
// anything moves, and gets it back at the end, however it ends ("退出" too); started by a click
// on "开始", the keyboard stays on the toolbar.
void SessionTest::keyboardGoesBackWhereItCameFrom() {
    Session s;
    s.toggle();
    QCOMPARE(s.window.asked.value(0), QStringLiteral("keyboard noted"));
    s.window.asked.clear();
    s.startOrEnd(); // "退出"
    QCOMPARE(s.window.asked, (QStringList{"mode rest", "ended, keyboard back"}));

    // Started by the key, ended by Esc (or the key, or --toggle: the same call), over a drawing
    // too: the keyboard goes back.
    s.window.asked.clear();
    s.toggle();
    s.window.asked.clear();
    s.toggle(); // Esc
    QCOMPARE(s.window.asked, (QStringList{"mode rest", "ended, keyboard back"}));
    s.toggle();
    s.board.chooseTool(Tool::Line, 10000);
    s.board.press({5, 5});
    s.board.release({30, 20});
    s.toggle(); // Esc: the note
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    s.window.asked.clear();
    s.toggle(); // Esc again
    QCOMPARE(s.window.asked, (QStringList{"mode rest", "ended, keyboard back"}));

    s.window.asked.clear();
    s.startOrEnd(); // "开始"
    QVERIFY(!s.window.asked.contains("keyboard noted"));
    s.window.asked.clear();
    s.toggle(); // Esc
    QCOMPARE(s.window.asked, (QStringList{"mode rest", "ended"}));
}

QTEST_MAIN(SessionTest)
// Rest → drawing → passing → drawing → rest: the window is asked in that order, the board
// holds live ink, whiteboard mode's keys change nothing there, and the ends keep the rule of
// the toggle (Esc, "退出", --toggle) whether drawing or passing through.
void SessionTest::liveModeSwitchesAndEndsByTheRule() {
    Session s;
    s.live();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Live);
    QVERIFY(s.board.isLive());
    QVERIFY(!s.session->passingThrough());
    QCOMPARE(s.window.asked, (QStringList{"keyboard noted", "mode whiteboard", "live"}));
    QVERIFY(!s.window.asked.contains("grab")); // nothing frozen
    s.live();
    QVERIFY(s.session->passingThrough());
    s.live();
    QVERIFY(!s.session->passingThrough());
    QCOMPARE(s.window.asked.mid(3), (QStringList{"passing", "drawing"}));

    s.toggle(); // nothing drawn: ends at once
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QVERIFY(!s.board.isLive());
    QCOMPARE(s.window.asked.last(), QStringLiteral("ended, keyboard back"));

    // Ink, then passing through: "退出" and --toggle need a second press, drawing or not.
    s.live();
    s.board.chooseTool(Tool::Pen, 10000);
    s.board.press({5, 5});
    s.live(); // a button held: no switch
    QVERIFY(!s.session->passingThrough());
    s.board.release({30, 20});
    QVERIFY(s.board.hasUnsavedDrawing());
    s.live();
    QVERIFY(s.session->passingThrough());
    s.startOrEnd();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Live);
    QVERIFY(s.window.note.contains("end"));
    s.toggle(); // the same end again within the time
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QVERIFY(!s.board.hasUnsavedDrawing());

    // Whiteboard mode's own: the live key does nothing there.
    s.startOrEnd();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    s.live();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    QVERIFY(!s.board.isLive());
}

void SessionTest::liveModeRefusedWithoutCompositor() {
    Session s;
    s.window.unavailable = QStringLiteral("no compositing manager");
    s.live();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QCOMPARE(s.window.asked, QStringList{"error"});
    QCOMPARE(s.window.error, s.window.unavailable);
    QVERIFY(!s.board.isLive());
}

// The panel leaves the screen for the wait and the grab of the monitor, and comes back also
// when the grab fails.
void SessionTest::liveScreenIsTakenWithoutThePanel() {
    Session s;
    s.live();
    s.window.asked.clear();
    const ScreenCapture::Answer shot = s.liveScreen();
    QCOMPARE(shot.picture, s.screen);
    QCOMPARE(s.window.asked, (QStringList{"panel hidden", "grab", "panel shown"}));
    s.capture->failNext = true;
    s.window.asked.clear();
    QCOMPARE(s.liveScreen().error, QStringLiteral("Out of system resources"));
    QCOMPARE(s.window.asked.first(), QStringLiteral("panel hidden"));
    QCOMPARE(s.window.asked.last(), QStringLiteral("panel shown"));
}

// What the window shows after the requests it was given: over the screen (the picture in),
// out of view, at rest, or closed.
QString shownBy(const QStringList& asked) {
    QString shown = QStringLiteral("at rest");
    for (const QString& a : asked) {
        if (a == QLatin1String("frozen") || a == QLatin1String("live"))
            shown = QStringLiteral("over the screen");
        else if (a == QLatin1String("out of view"))
            shown = QStringLiteral("out of view");
        else if (a.startsWith(QLatin1String("at rest")) || a.startsWith(QLatin1String("ended")))
            shown = QStringLiteral("at rest");
        else if (a == QLatin1String("closed"))
            shown = QStringLiteral("closed");
    }
    return shown;
}

// What the start button says after them: "退出" or "开始".
QString modeShownBy(const QStringList& asked) {
    QString mode;
    for (const QString& a : asked)
        if (a.startsWith(QLatin1String("mode "))) mode = a;
    return mode;
}

void SessionTest::requestsDuringTheStartWaitForIt_data() {
    QTest::addColumn<QString>("first"); // what starts: "toggle" (a key, --toggle) or "live"
    QTest::addColumn<bool>("asks");     // the desktop asks the user first
    QTest::addColumn<QString>("step");  // the window's request during which the others come
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QString>("shown"); // what the window shows once all is done
    const QStringList steps = {"mode whiteboard", "out of view", "over the screen",
                               "paint memory",    "grab",        "shown",
                               "frozen"};
    for (const QString& step : steps) {
        const QByteArray at = step.toUtf8();
        // Two quick presses: started, then ended again.
        QTest::addRow("toggle at %s", at.constData())
            << "toggle" << false << step << QStringList{"toggle"} << "at rest";
        // Three: started, ended, started again.
        QTest::addRow("two toggles at %s", at.constData())
            << "toggle" << false << step << QStringList{"toggle", "toggle"} << "over the screen";
        // --live after the key: whiteboard mode's own, nothing; then "退出" ends.
        QTest::addRow("--live and 退出 at %s", at.constData())
            << "toggle" << false << step << QStringList{"live", "startOrEnd"} << "at rest";
        QTest::addRow("--quit at %s", at.constData())
            << "toggle" << false << step << QStringList{"quit"} << "closed";
    }
    // While the desktop asks, the toolbar is at rest saying "等待…": a press then, and "关".
    for (const QString& step : {QStringLiteral("at rest, waiting"), QStringLiteral("grab")}) {
        const QByteArray at = step.toUtf8();
        QTest::addRow("asked, toggle at %s", at.constData())
            << "toggle" << true << step << QStringList{"toggle"} << "at rest";
        QTest::addRow("asked, 关 at %s", at.constData())
            << "toggle" << true << step << QStringList{"close"} << "closed";
    }
    // Live mode's start: the key again ends it; --live again passes through.
    QTest::addRow("live, toggle at live")
        << "live" << false << "live" << QStringList{"toggle"} << "at rest";
    QTest::addRow("live, --live at mode whiteboard")
        << "live" << false << "mode whiteboard" << QStringList{"live"} << "over the screen";
}

// A key, --toggle, --live, "关" or --quit that comes while a start is under way (here: during
// each of the window's requests of the start) waits for the start and is then carried out, in
// order; the window then shows what the mode says.
void SessionTest::requestsDuringTheStartWaitForIt() {
    QFETCH(QString, first);
    QFETCH(bool, asks);
    QFETCH(QString, step);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, shown);
    Session s;
    s.capture->askNext = asks;
    WhiteboardSession& session = *s.session;
    auto request = [&](const QString& what) {
        if (what == QLatin1String("toggle"))
            session.toggle();
        else if (what == QLatin1String("live"))
            session.live();
        else if (what == QLatin1String("startOrEnd"))
            session.startOrEnd();
        else if (what == QLatin1String("quit"))
            session.whenSettled([&] { s.window.add("closed"); });
        else if (what == QLatin1String("close"))
            session.whenSettled([&] {
                if (session.mayClose()) s.window.add("closed");
            });
    };
    bool came = false;
    s.window.during = [&](const QString& what) {
        if (what != step || came) return;
        came = true;
        for (const QString& r : meanwhile)
            request(r);
    };
    request(first);
    QTRY_VERIFY(came); // the start goes on from the event loop
    // The start is done, everything in it asked for; then what came meanwhile.
    QTRY_COMPARE(shownBy(s.window.asked), shown);
    QTest::qWait(50); // nothing more comes
    QCOMPARE(shownBy(s.window.asked), shown);
    const QStringList asked = s.window.asked;
    const qsizetype started = asked.indexOf(first == QLatin1String("live") ? "live" : "frozen");
    QVERIFY2(started >= 0, qPrintable(asked.join(", ")));
    // Nothing of the later requests before the start is done.
    for (qsizetype i = 0; i < started; ++i)
        QVERIFY2(!asked[i].startsWith(QLatin1String("ended")) && asked[i] != "closed",
                 qPrintable(asked.join(", ")));
    if (shown == QLatin1String("closed")) return; // the window's to do
    const bool over = shown == QLatin1String("over the screen");
    QCOMPARE(session.mode() == WhiteboardSession::Mode::Rest, !over);
    QCOMPARE(modeShownBy(asked),
             over ? QStringLiteral("mode whiteboard") : QStringLiteral("mode rest"));
    if (over && first == QLatin1String("toggle")) QVERIFY(s.board.background().HasPicture());
}

using State = WhiteboardSession::State;

// What the window must show in each state of the session.
QString shownIn(State state) {
    switch (state) {
    case State::Rest:
    case State::WaitingForDesktop: // back at rest, "开始" saying that it waits
        return QStringLiteral("at rest");
    case State::Hiding:
    case State::Capturing:
        return QStringLiteral("out of view");
    case State::Frozen:
    case State::LiveDrawing:
    case State::LivePassing:
        break;
    }
    return QStringLiteral("over the screen");
}

void SessionTest::toggleAtEveryStateOfTheStart_data() {
    QTest::addColumn<bool>("asks");   // the desktop asks the user first
    QTest::addColumn<int>("answers"); // the capture's steps carried out before the toggle
    QTest::addColumn<State>("at");    // the state the toggle comes in
    QTest::addColumn<int>("toggles");
    QTest::addColumn<State>("after");
    // The start: hiding (the wait), capturing (the request held), [the desktop asks (waiting),
    // answered (hiding again), capturing again], then frozen.
    const struct {
        const char* name;
        bool asks;
        int answers;
        State at;
    } steps[] = {
        {"hiding", false, 0, State::Hiding},
        {"capturing", false, 0, State::Capturing},
        {"asked: hiding", true, 0, State::Hiding},
        {"asked: capturing", true, 0, State::Capturing},
        {"asked: waiting for the desktop", true, 1, State::WaitingForDesktop},
        {"asked: hiding again", true, 2, State::Hiding},
        {"asked: capturing again", true, 2, State::Capturing},
    };
    for (const auto& step : steps) {
        // One toggle more: started, then ended; two: ended and started again.
        QTest::addRow("toggle while %s", step.name)
            << step.asks << step.answers << step.at << 1 << State::Rest;
        QTest::addRow("two toggles while %s", step.name)
            << step.asks << step.answers << step.at << 2 << State::Frozen;
    }
}

// The capture answers only when the test says, so that the start stops in each of its states.
// A toggle there changes neither the state nor what the window shows; once the capture has
// answered, the start is done and the toggles are carried out: the state, the mode on the
// start button and the window agree at every step.
void SessionTest::toggleAtEveryStateOfTheStart() {
    QFETCH(bool, asks);
    QFETCH(int, answers);
    QFETCH(State, at);
    QFETCH(int, toggles);
    QFETCH(State, after);
    Session s;
    s.capture->hold = true;
    s.capture->askNext = asks;
    WhiteboardSession& session = *s.session;
    session.toggle();
    QCOMPARE(session.state(), State::Hiding);
    for (int i = 0; i < answers; ++i) {
        QTRY_VERIFY(s.capture->holding());
        QVERIFY(s.capture->goOn());
    }
    if (at == State::Capturing) QTRY_VERIFY(s.capture->holding());
    QCOMPARE(session.state(), at);
    QCOMPARE(shownBy(s.window.asked), shownIn(at));
    QCOMPARE(modeShownBy(s.window.asked), at == State::WaitingForDesktop
                                              ? QStringLiteral("mode rest")
                                              : QStringLiteral("mode whiteboard"));

    const qsizetype before = s.window.asked.size();
    for (int i = 0; i < toggles; ++i)
        session.toggle();
    QCOMPARE(session.state(), at); // remembered, not carried out
    QCOMPARE(s.window.asked.size(), before);
    QVERIFY(!session.settled());

    // Step by step to the end of the start, the state and the window agreeing on the way.
    while (!session.settled()) {
        if (s.capture->holding()) {
            QVERIFY(s.capture->goOn());
            if (!session.settled()) QCOMPARE(shownBy(s.window.asked), shownIn(session.state()));
        }
        QTest::qWait(5);
    }
    QCOMPARE(session.state(), after);
    QCOMPARE(shownBy(s.window.asked), shownIn(after));
    QCOMPARE(session.mode() == WhiteboardSession::Mode::Rest, after == State::Rest);
    QCOMPARE(modeShownBy(s.window.asked), after == State::Rest ? QStringLiteral("mode rest")
                                                               : QStringLiteral("mode whiteboard"));
    QCOMPARE(s.board.background().HasPicture(), after == State::Frozen);
    // The first start was done, its picture shown, before the toggles ended it.
    const qsizetype frozen = s.window.asked.indexOf("frozen");
    QVERIFY2(frozen >= 0, qPrintable(s.window.asked.join(", ")));
    QCOMPARE(s.window.asked.indexOf(QRegularExpression("ended.*")) > frozen, true);
}

// The frozen screen's pixels (on X11 the capture's shared memory, one screen's worth) belong to
// the session: once "退出" has dropped the drawing, nothing holds them, not the journal that kept
// them on the disk nor what it knew of them.
void SessionTest::theFrozenScreenIsLetGoWithTheDrawing() {
    QTemporaryDir state;
    QVERIFY(state.isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const QImage shown = gradient(160, 100);
    // Pixels of their own, as the capture's are, that say when their last user let go of them.
    std::vector<uchar> pixels(shown.constBits(), shown.constBits() + shown.sizeInBytes());
    bool freed = false;
    {
        Board board{1, formLayout::restLayers()};
        const std::unique_ptr<LessonKeeper> keeper = LessonKeeper::create(board, {});
        board.setLayerSize(shown.size());
        board.start(QImage(
                        pixels.data(), shown.width(), shown.height(), shown.bytesPerLine(),
                        QImage::Format_RGB32, [](void* flag) { *static_cast<bool*>(flag) = true; },
                        &freed),
                    PixelFormat::trueColour());
        keeper->started();
        board.chooseTool(Tool::Pen, 10000);
        board.press({10, 10});
        board.move({120, 80});
        board.release({120, 80});
        keeper->keepNow(); // the journal has the picture, compressed, and the stroke
        QVERIFY(!freed);
        board.end(); // "退出", as WhiteboardSession::end and the window's end make it
        keeper->dropped();
        QVERIFY2(freed, "the frozen screen is still held after the drawing was dropped");
    }
    qunsetenv("XDG_STATE_HOME");
}

// Qt's pool of threads (large pictures converted and scaled, one thread a processor) keeps its
// threads half a minute after their last job; at rest after a session none is left idle.
void SessionTest::theIdlePoolThreadsEndAtRest() {
    auto threadsNow = [] {
        return QDir(QStringLiteral("/proc/self/task"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            .size();
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    Session s;
    s.session->startOrEnd();
    s.settle();
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Whiteboard);
    pool->waitForDone(); // none from before
    const qsizetype before = threadsNow();
    // Jobs as a large picture's conversion makes them, each on a thread of its own; then idle.
    const int jobs = std::min(3, pool->maxThreadCount());
    QSemaphore running, release;
    for (int i = 0; i < jobs; ++i)
        pool->start([&] {
            running.release();
            release.acquire();
        });
    QVERIFY(running.tryAcquire(jobs, 5000)); // every job on a thread at once
    release.release(jobs);
    QTRY_COMPARE(pool->activeThreadCount(), 0);
    QCOMPARE(threadsNow(), before + jobs);
    s.session->startOrEnd(); // "退出"
    QCOMPARE(s.session->mode(), WhiteboardSession::Mode::Rest);
    QTRY_COMPARE_WITH_TIMEOUT(threadsNow(), before, 5000);
}

#include "tst_session.moc"
