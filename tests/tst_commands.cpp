// The commands over a Board with a host of the test's own and no widget at all (a
// QGuiApplication: a widget would abort the test): what "存", Ctrl+Shift+S, the tool keys, the
// zoom keys, Esc, the page keys and "字" do to the board, and what they ask of the window. The
// files written are read back by Qt's own BMP reader and poppler's pdfinfo.

#include "Board.h"
#include "Commands.h"
#include "CommandsHost.h"
#include "FormLayout.h"
#include "KeptOptions.h"
#include "LessonCommands.h"
#include "Overlays.h"
#include "ScreenCapture.h"
#include "ViewPort.h"

#include <QAction>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes down what the commands ask of it.
class TestHost final : public CommandsHost {
public:
    explicit TestHost(const Board& board)
        : viewport_(board),
          overlays_({[] { return QPointF(400, 300); }, [] { return QRect(0, 0, 640, 480); },
                     [](const QRegion&) {}}) {
        viewport_.pointerBy([] { return QPointF(400, 300); });
    }

    struct Note {
        QString text;
        int ms;
        bool operator==(const Note&) const = default;
    };
    QList<Note> notes;
    QStringList errors;
    int textClosed = 0;
    int fontAsked = 0;
    std::optional<TFont> fontToGive; // what the font dialog's user confirms

    void note(const QString& text, int hideAfterMs) override { notes.append({text, hideAfterMs}); }
    void error(const QString& text) override { errors.append(text); }
    std::optional<TFont> chooseFont(const TFont&) override {
        ++fontAsked;
        return fontToGive;
    }
    QString fileToSave(const QString&, const QString&, const QString&, QString*,
                       Replacing) override {
        return {};
    }
    QSize screenToFreezeSize() const override { return screenSize(); }
    QStringList filesToOpen(const QString&, const QString&, const QString&) override { return {}; }
    void showPages() override {}
    ViewPort& viewport() override { return viewport_; }
    Overlays& overlays() override { return overlays_; }
    void closeTextBox() override { ++textClosed; }
    QSize screenSize() const override { return {640, 480}; }

private:
    ViewPort viewport_;
    Overlays overlays_;
};

constexpr QRgb blue = 0xFF0000FF, red = 0xFFFF0000;

// A 64x48 blue picture with one red pixel at (5, 7).
QImage knownPicture() {
    QImage p(64, 48, QImage::Format_RGB32);
    p.fill(blue);
    p.setPixel(5, 7, red);
    return p;
}

// Whiteboard mode over the known picture, as the window starts it for the commands.
struct Session {
    Board board{1, formLayout::restLayers()};
    TestHost host{board};
    KeptOptions options;
    QTemporaryDir dir;
    std::unique_ptr<Commands> commands;

    explicit Session(const QString& format = QStringLiteral("bmp")) {
        options.folder = dir.path();
        options.format = format;
        board.setLayerSize(QSize(64, 48));
        board.start(knownPicture(), PixelFormat::trueColour());
        commands = std::make_unique<Commands>(board, host,
                                              [this]() -> const KeptOptions& { return options; });
        commands->setWhiteboardMode(true);
        commands->setDrawing(true);
        host.viewport().start(true);
        host.overlays().start(true);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        commands->runKey(boardKeyOf(key, modifiers));
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};
} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void saveWritesTheNumberedFileAndSaysSo_data();
    void saveWritesTheNumberedFileAndSaysSo();
    void failedSaveShowsTheErrorAndNoNote();
    void liveScreenThatCannotBeHadIsAnError();
    void toolChosenByKeyShowsChecked_data();
    void toolChosenByKeyShowsChecked();
    void saveAllQueuesThePdf();
    void saveAllAtRestDoesNothing();
    void zoomKeysZoomOrSizeTheSpotlight();
    void escEndsTheSpotlightFirst();
    void pageKeysTurnAndSayWhere();
    void fontOfTheLabel();
    void lessonCommandsAskTheSameHost();
};

// "存" (and Ctrl+S): the next numbered file in the folder, in the format chosen; the note
// names it for 2.5 s; the pages are saved.
void CommandsTest::saveWritesTheNumberedFileAndSaysSo_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("bmp") << QStringLiteral("bmp");
    QTest::newRow("png") << QStringLiteral("png");
}

void CommandsTest::saveWritesTheNumberedFileAndSaysSo() {
    QFETCH(QString, format);
    Session s(format);
    QSignalSpy saved(s.commands.get(), &Commands::saved);
    s.commands->save()->trigger();
    const QImage first(s.file("0001." + format));
    QCOMPARE(first.size(), QSize(64, 48));
    QCOMPARE(first.pixel(5, 7), red);
    QCOMPARE(first.pixel(0, 0), blue);
    QCOMPARE(first.pixel(63, 47), blue);
    s.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(s.file("0002." + format)));
    QCOMPARE(s.host.notes, QList<TestHost::Note>(
                               {{"Saved 0001." + format, 2500}, {"Saved 0002." + format, 2500}}));
    QVERIFY(s.host.errors.isEmpty());
    QCOMPARE(saved.count(), 2);
    QVERIFY(!s.board.pageUnsaved(0));
}

// A folder that cannot be made (a file is where it would go): the error box says why, no note
// claims a save, and the drawing stays unsaved.
void CommandsTest::failedSaveShowsTheErrorAndNoNote() {
    Session s;
    QFile blocker(s.file("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    s.options.folder = s.file("blocker/img");
    s.board.markSaved();
    s.commands->tool(Tool::Line)->trigger();
    s.board.press(QPoint(2, 2));
    s.board.move(QPoint(40, 30));
    s.board.release(QPoint(40, 30));
    QVERIFY(s.board.pageUnsaved(0));
    QSignalSpy saved(s.commands.get(), &Commands::saved);
    s.commands->save()->trigger();
    QCOMPARE(s.host.errors.size(), 1);
    QVERIFY(!s.host.errors.front().isEmpty());
    QVERIFY(s.host.notes.isEmpty());
    QCOMPARE(saved.count(), 0);
    QVERIFY(s.board.pageUnsaved(0));
}

// In live mode "存" takes the screen as it looks; when it cannot be had, the error box says why
// and nothing is written.
void CommandsTest::liveScreenThatCannotBeHadIsAnError() {
    Session s;
    s.board.startLive(QSize(64, 48));
    s.commands->takeLiveScreenBy([](const Commands::LiveScreenAnswered& answered) {
        answered({}, QStringLiteral("The screen is locked"));
    });
    s.commands->save()->trigger();
    QCOMPARE(s.host.errors, QStringList({"The screen is locked"}));
    QVERIFY(s.host.notes.isEmpty());
    QVERIFY(QDir(s.dir.path()).entryList(QDir::Files).isEmpty());
}

// A tool's key: the board's tool, its action checked (what the button and the menu show) and
// no other; a tool that drops the text being typed closes the text box.
void CommandsTest::toolChosenByKeyShowsChecked_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("textClosed");
    QTest::newRow("R: rectangle") << int(Qt::Key_R) << false << Tool::Rectangle << 1;
    QTest::newRow("Shift+R: filled rectangle")
        << int(Qt::Key_R) << true << Tool::FilledRectangle << 1;
    QTest::newRow("H: highlighter") << int(Qt::Key_H) << false << Tool::Highlighter << 1;
    QTest::newRow("E: eraser") << int(Qt::Key_E) << false << Tool::Eraser << 0;
    QTest::newRow("T: text") << int(Qt::Key_T) << false << Tool::Text << 0;
}

void CommandsTest::toolChosenByKeyShowsChecked() {
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(Tool, tool);
    QFETCH(int, textClosed);
    Session s;
    QCOMPARE(s.board.settings().tool, Tool::Pen);
    s.key(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(s.board.settings().tool, tool);
    for (const ToolRow& row : toolTable)
        QCOMPARE(s.commands->tool(row.tag)->isChecked(), row.tag == tool);
    QCOMPARE(s.host.textClosed, textClosed);
}

// Ctrl+Shift+S: every page, in order, as the next numbered PDF, written on a thread of its own;
// the note says it is being written until it says it was.
void CommandsTest::saveAllQueuesThePdf() {
    Session s;
    s.key(Qt::Key_PageDown); // a second, blank page
    QCOMPARE(s.board.pageCount(), 2);
    s.host.notes.clear();
    QSignalSpy written(s.commands.get(), &Commands::pdfsWritten);
    s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(s.commands->writingPdf());
    QCOMPARE(s.host.notes, QList<TestHost::Note>({{QStringLiteral("Writing the PDF…"), 0}}));
    QVERIFY(written.wait(20000));
    QVERIFY(!s.commands->writingPdf());
    QCOMPARE(s.host.notes.last(), TestHost::Note({QStringLiteral("Saved 0001.pdf"), 2500}));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) QSKIP("pdfinfo (poppler-utils) is not installed");
    QProcess info;
    info.start(pdfinfo, {s.file("0001.pdf")});
    QVERIFY(info.waitForFinished(10000));
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
}

// At rest (and in live mode) there are no pages to write.
void CommandsTest::saveAllAtRestDoesNothing() {
    Session s;
    s.commands->setWhiteboardMode(false);
    s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!s.commands->writingPdf());
    QVERIFY(s.host.notes.isEmpty());
}

// + and - step the zoom around the pointer, 0 goes back to 1x; while the spotlight is on, + and -
// size it instead (a quarter a step: 160, 200) and the zoom stays.
void CommandsTest::zoomKeysZoomOrSizeTheSpotlight() {
    Session s;
    s.key(Qt::Key_Plus);
    QCOMPARE(s.host.viewport().factor(), 1.5);
    s.key(Qt::Key_Plus);
    QCOMPARE(s.host.viewport().factor(), 2.0);
    s.key(Qt::Key_Minus);
    QCOMPARE(s.host.viewport().factor(), 1.5);
    s.key(Qt::Key_0);
    QCOMPARE(s.host.viewport().factor(), 1.0);
    s.key(Qt::Key_S);
    QVERIFY(s.host.overlays().spotlight().isOn());
    QCOMPARE(s.host.overlays().spotlight().radius(), 160.0);
    s.key(Qt::Key_Plus);
    QCOMPARE(s.host.overlays().spotlight().radius(), 200.0);
    QCOMPARE(s.host.viewport().factor(), 1.0);
}

// Esc turns the spotlight off and does nothing else; only the next Esc ends the mode.
void CommandsTest::escEndsTheSpotlightFirst() {
    Session s;
    QSignalSpy end(s.commands.get(), &Commands::endRequested);
    s.key(Qt::Key_S);
    s.key(Qt::Key_Escape);
    QVERIFY(!s.host.overlays().spotlight().isOn());
    QCOMPARE(end.count(), 0);
    s.key(Qt::Key_Escape);
    QCOMPARE(end.count(), 1);
}

// PageDown past the last page: a new blank one; the text box closes, the note says where for
// 1.5 s. PageUp: the one before.
void CommandsTest::pageKeysTurnAndSayWhere() {
    Session s;
    s.key(Qt::Key_PageDown);
    QCOMPARE(s.board.pageIndex(), 1);
    s.key(Qt::Key_PageUp);
    QCOMPARE(s.board.pageIndex(), 0);
    s.key(Qt::Key_PageUp); // before the first: nothing
    QCOMPARE(s.host.notes, QList<TestHost::Note>({{QStringLiteral("Page 2 of 2"), 1500},
                                                  {QStringLiteral("Page 1 of 2"), 1500}}));
    QCOMPARE(s.host.textClosed, 2);
}

// "字": the font the dialog's user confirms becomes the text tool's, and the label shows it;
// cancelled, nothing changes.
void CommandsTest::fontOfTheLabel() {
    Session s;
    QList<TFont> shown;
    connect(s.commands.get(), &Commands::labelFontChanged, this,
            [&shown](const TFont& font) { shown.append(font); });
    const TFont before = s.board.settings().labelFont;
    s.commands->lbFontClick();
    QCOMPARE(s.host.fontAsked, 1);
    QCOMPARE(shown.count(), 0);
    QVERIFY(s.board.settings().labelFont == before);
    TFont chosen = before;
    chosen.Name = QStringLiteral("DejaVu Serif");
    chosen.Height = -31;
    chosen.Color = clRed;
    s.host.fontToGive = chosen;
    s.commands->lbFontClick();
    QCOMPARE(shown.count(), 1);
    QVERIFY(shown.front() == chosen);
    QVERIFY(s.board.settings().labelFont == chosen);
}

// The lesson's commands say what they did through the same host: Ctrl+Shift+L saves the lesson
// as the next numbered file, and the note names it; a file that is not a lesson is an error.
void CommandsTest::lessonCommandsAskTheSameHost() {
    Session s;
    s.key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QFile::exists(s.file("0001.tavrel")));
    QCOMPARE(s.host.notes, QList<TestHost::Note>({{QStringLiteral("Saved 0001.tavrel"), 2500}}));
    QFile notALesson(s.file("other.tavrel"));
    QVERIFY(notALesson.open(QIODevice::WriteOnly));
    notALesson.write("not a lesson");
    notALesson.close();
    QVERIFY(!s.commands->lesson().openFiles({notALesson.fileName()}));
    QCOMPARE(s.host.errors.size(), 1);
    QCOMPARE(s.host.notes.size(), 1);
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    CommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commands.moc"
