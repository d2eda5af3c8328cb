// The options kept between runs and those of the command line: reading, writing, damaged and
// wrong files, and which options a command line gives or refuses.

#include "CommandLine.h"
#include "GlobalShortcut.h"
#include "KeptOptions.h"
#include "ShortcutDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <unistd.h>

// Checks three things: the settings file is saved and loaded through temporary folders, command
// lines go through readProgramOptions with its messages caught in a temporary stream, and
// shortcuts go both through GlobalShortcut::parse and through the real dialog. Most tests are a
// table of rows and one body that runs for each row. Each run builds its own folder, stream or
// dialog, so the rows share no state and their order does not matter. The dialog tests queue their
// key presses before the blocking call that opens the dialog.
class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: it fills the table
    // first, then calls the other once for each row. The pairing is by name alone, so the two must
    // be renamed together.
    void keptOptions_data();
    void keptOptions();
    void onlyChoicesAreWrittenAndComeBack();
    void unreadableFileGivesDefaults();
    void commandLine_data();
    void commandLine();
    void shortcutKeys_data();
    void shortcutKeys();
    void shortcutDialogTakesOneKey_data();
    void shortcutDialogTakesOneKey();
    void aKeyIsOneShortcutOnly_data();
    void aKeyIsOneShortcutOnly();
};

void OptionsTest::keptOptions_data() {
    QTest::addColumn<QByteArray>("file"); // the file's bytes; "-" for no file
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("stayOnTop");
    // Two degrees of trouble: a value that is not accepted is a problem but the file stays where
    // it is, while a file that does not read as settings is a problem and is moved aside as well.
    QTest::addColumn<bool>("problem");
    QTest::addColumn<bool>("movedAside");
    QTest::newRow("no file") << QByteArray("-") << "primary"
                             << "bmp" << false << false << false;
    QTest::newRow("chosen values")
        << QByteArray("[General]\nscreen=pointer\nformat=png\nstayOnTop=true\n") << "pointer"
        << "png" << true << false << false;
    // There is no column for bigButtons, so what this row shows is that the key is known and true
    // is a value it takes: no problem reported, nothing moved.
    QTest::newRow("big buttons") << QByteArray("[General]\nbigButtons=true\n") << "primary"
                                 << "bmp" << false << false << false;
    // A number is not taken for a yes: 2 is reported as a wrong value, but the file is still
    // settings and stays in place.
    QTest::newRow("big buttons maybe: a problem")
        << QByteArray("[General]\nbigButtons=2\n") << "primary"
        << "bmp" << false << true << false;
    QTest::newRow("a monitor's number") << QByteArray("[General]\nscreen=2\n") << "2"
                                        << "bmp" << false << false << false;
    // Each wrong value falls back by itself: left gives primary, gif gives bmp, maybe gives false.
    // The file is still well formed, so it is not moved aside.
    QTest::newRow("wrong values: defaults for them, the rest kept")
        << QByteArray("[General]\nscreen=left\nformat=gif\nstayOnTop=maybe\nfolder=/tmp/x\n")
        << "primary"
        << "bmp" << false << true << false;
    QByteArray noise(512, '\0');
    quint32 state = 12345; // the same bytes on every run
    for (char& c : noise) {
        // Unsigned arithmetic wraps at 32 bits by the language's rules, so the sequence is the
        // same on every machine. The top byte is used because the low bits of such a generator
        // repeat after a few steps. The first step gives 3554416254, whose top byte is 0xD3.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    QTest::newRow("random bytes") << noise << "primary"
                                  << "bmp" << false << true << true;
    // One line without an equals sign condemns the whole file: the good screen=2 before it is not
    // used either, and the screen expected is primary.
    QTest::newRow("text without a key")
        << QByteArray("[General]\nscreen=2\njust some words\n") << "primary"
        << "bmp" << false << true << true;
    QTest::newRow("comments and blank lines")
        << QByteArray("; kept by hand\n\n[General]\nscreen=2\n") << "2"
        << "bmp" << false << false << false;
    QTest::newRow("damaged (not settings at all)")
        << QByteArray("[General\n\x01\x02\xff\xfe=\n[[[\n\"unterminated", 30) << "primary"
        << "bmp" << false << true << true;
}

void OptionsTest::keptOptions() {
    QFETCH(QByteArray, file);
    QFETCH(QString, screen);
    QFETCH(QString, format);
    QFETCH(bool, stayOnTop);
    QFETCH(bool, problem);
    QFETCH(bool, movedAside);
    QTemporaryDir dir;
    const QString path = dir.filePath("tavrel-whiteboard.conf");
    if (file != "-") {
        // The file object lives only in this block. Its destructor flushes and closes it, so the
        // bytes are on disk before loadKeptOptions opens the same path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const LoadedOptions loaded = loadKeptOptions(path);
    QCOMPARE(loaded.options.screen, screen);
    QCOMPARE(loaded.options.format, format);
    QCOMPARE(loaded.options.stayOnTop, stayOnTop);
    QCOMPARE(!loaded.problem.isEmpty(), problem);
    // Compared both ways: a damaged file must be moved, and a file with just a wrong value, or
    // none at all, must leave no .damaged file.
    QCOMPARE(QFile::exists(path + ".damaged"), movedAside);
    if (movedAside) {
        // The damaged file is kept aside as it was, and a sound one can be written.
        QFile aside(path + ".damaged");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), file);
        QVERIFY(saveKeptOptions(path, loaded.options));
        QVERIFY(loadKeptOptions(path).problem.isEmpty());
    }
}

void OptionsTest::onlyChoicesAreWrittenAndComeBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/tavrel-whiteboard.conf"); // the folder is made
    QVERIFY(saveKeptOptions(path, KeptOptions()));
    // A setting left at its default is not written, so the file holds no keys after saving
    // untouched options.
    QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys(), QStringList()); // nothing chosen
    KeptOptions chosen;
    chosen.screen = "pointer";
    chosen.format = "png";
    // A space and characters outside ASCII, to show that the folder's name survives the file's
    // encoding.
    chosen.folder = dir.filePath("白板 pictures");
    chosen.stayOnTop = true;
    chosen.bigButtons = true;
    chosen.shortcut = "F9";
    chosen.liveShortcut = "Ctrl+Alt+F9";
    // A negative coordinate has to come back with its sign.
    chosen.toolbarPlace = QPoint(-120, 455);
    chosen.penInk = {false, true}; // each of the four ink choices away from its default
    chosen.mouseInk = {true, false};
    QVERIFY(saveKeptOptions(path, chosen));
    const LoadedOptions back = loadKeptOptions(path);
    QVERIFY2(back.problem.isEmpty(), qPrintable(back.problem));
    // Compares the options as a whole. A field added to KeptOptions needs a value other than its
    // default above, or its loss on the way through the file would not show here.
    QCOMPARE(back.options, chosen);
    // Every ink flag is now the opposite of what the file holds, which puts all four back at their
    // defaults. The second save must therefore undo the earlier choices and not merely add to
    // them.
    chosen.penInk = {true, false};
    chosen.mouseInk = {false, true};
    QVERIFY(saveKeptOptions(path, chosen));
    QCOMPARE(loadKeptOptions(path).options, chosen);
}

void OptionsTest::unreadableFileGivesDefaults() {
    if (::geteuid() == 0)
        QSKIP("root reads any file; ctest runs this test as an unprivileged user");
    QTemporaryDir dir;
    const QString path = dir.filePath("tavrel-whiteboard.conf");
    KeptOptions chosen;
    chosen.format = "png";
    QVERIFY(saveKeptOptions(path, chosen));
    // No permission bits at all, so even the owner cannot open the file. The temporary folder can
    // still be removed, since deleting a file needs rights on its folder, not on the file.
    QFile::setPermissions(path, QFileDevice::Permissions());
    const LoadedOptions loaded = loadKeptOptions(path);
    // The file says png, so bmp can only come from the defaults.
    QCOMPARE(loaded.options.format, QStringLiteral("bmp"));
    QVERIFY(loaded.problem.contains("cannot read"));
}

void OptionsTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    // For a refused line this is the exit status, and the three columns after it are not compared,
    // which is why they are empty in those rows.
    QTest::addColumn<int>("status"); // -1: accepted
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("folder");
    QTest::newRow("nothing") << QStringList{} << -1 << ""
                             << ""
                             << "";
    // Mixes both spellings, the value as the next argument and the value after an equals sign.
    QTest::newRow("all three") << QStringList{"--screen", "pointer", "--format=png", "--folder",
                                              "/tmp/p"}
                               << -1 << "pointer"
                               << "png"
                               << "/tmp/p";
    QTest::newRow("a monitor's number") << QStringList{"--screen=2"} << -1 << "2"
                                        << ""
                                        << "";
    // Refused although it is a number: 2 is accepted in the row above, 0 is not a monitor.
    QTest::newRow("monitor 0") << QStringList{"--screen", "0"} << 2 << ""
                               << ""
                               << "";
    QTest::newRow("gif") << QStringList{"--format", "gif"} << 2 << ""
                         << ""
                         << "";
    // A value is given here but it is empty; in the next row there is no value at all. Both are
    // refused.
    QTest::newRow("an empty folder") << QStringList{"--folder="} << 2 << ""
                                     << ""
                                     << "";
    QTest::newRow("no value") << QStringList{"--format"} << 2 << ""
                              << ""
                              << "";
    QTest::newRow("unknown") << QStringList{"--colour", "red"} << 2 << ""
                             << ""
                             << "";
    // Two commands on one line contradict each other and are refused, as in the next row. A
    // command together with an option, as in the row after that, is accepted.
    QTest::newRow("toggle and quit") << QStringList{"--toggle", "--quit"} << 2 << ""
                                     << ""
                                     << "";
    QTest::newRow("live and toggle") << QStringList{"--live", "--toggle"} << 2 << ""
                                     << ""
                                     << "";
    QTest::newRow("live with an option")
        << QStringList{"--live", "--screen=pointer"} << -1 << "pointer"
        << ""
        << "";
    QTest::newRow("a letter alone as the shortcut") << QStringList{"--shortcut", "b"} << 2 << ""
                                                    << ""
                                                    << "";
}

void OptionsTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, screen);
    QFETCH(QString, format);
    QFETCH(QString, folder);
    std::FILE* err = std::tmpfile();
    const auto read = readProgramOptions(QStringList{"tavrel-whiteboard"} + arguments, err);
    // The stream was just written to, and C requires a repositioning before it is read; this also
    // goes back to the first message.
    std::rewind(err);
    char message[512] = {};
    // Reads at most 511 bytes into the zeroed array, so the last byte stays zero and the text is
    // always terminated.
    const std::size_t n = std::fread(message, 1, sizeof message - 1, err);
    std::fclose(err);
    if (status >= 0) {
        QVERIFY(std::holds_alternative<int>(read));
        QCOMPARE(std::get<int>(read), status);
        QVERIFY(n > 0 && QByteArray(message).contains("--help")); // says what is wrong
        return;
    }
    QVERIFY(std::holds_alternative<ProgramOptions>(read));
    const ProgramOptions& o = std::get<ProgramOptions>(read);
    // An option that was not given becomes an empty string, which matches the "" of the rows.
    QCOMPARE(o.screen.value_or(QString()), screen);
    QCOMPARE(o.format.value_or(QString()), format);
    QCOMPARE(o.folder.value_or(QString()), folder);
}

// What the global shortcut may be: a letter or digit with Ctrl, Alt or Meta, or F1-F24; never
// a key that every program uses for its own commands, nor one of whiteboard mode's own (the
// grab would take it from the whiteboard too).
void OptionsTest::shortcutKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    // The whole combination decides, not the key alone: Ctrl+D is refused but Ctrl+Alt+D is taken,
    // Ctrl+Shift+L is refused but Ctrl+L is taken. Shift by itself does not make a letter
    // acceptable, and "Ctrl+A, B" is refused as two combinations in a row.
    const std::pair<const char*, bool> rows[] = {
        {"Ctrl+Alt+B", true},
        {"F9", true},
        {"Shift+F9", true},
        {"Meta+X", true},
        {"Ctrl+Shift+B", true},
        {"Alt+F5", true},
        {"Ctrl+A", false},
        {"Ctrl+C", false},
        {"Ctrl+V", false},
        {"Ctrl+Z", false},
        {"Ctrl+Shift+Z", false},
        {"Ctrl+S", false},
        {"Ctrl+P", false},
        {"Ctrl+F", false},
        {"Alt+F4", false},
        {"Ctrl+F4", false},
        {"B", false},
        {"Shift+B", false},
        {"Return", false},
        {"Alt+Tab", false},
        {"Ctrl+A, B", false},
        {"Ctrl+D", false},
        {"Ctrl+Shift+L", false},
        {"Ctrl+Shift+S", false},
        {"Ctrl+Alt+D", true},
        {"Ctrl+L", true},
    };
    for (const auto& [name, taken] : rows)
        QTest::newRow(name) << QString(name) << taken;
}

void OptionsTest::shortcutKeys() {
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QString why;
    QCOMPARE(GlobalShortcut::parse(name, &why).has_value(), taken);
    // A reason is given exactly when the key is refused; a key that is taken must leave the string
    // empty.
    QCOMPARE(why.isEmpty(), taken);
    if (name == QLatin1String("Ctrl+D"))
        QCOMPARE(why, "whiteboard mode uses it to duplicate the strokes selected");
}

// The dialog takes one combination, the last pressed; Enter keeps it, Esc cancels; a key that
// cannot be the shortcut is refused in the dialog with a sentence, and the dialog stays.
void OptionsTest::shortcutDialogTakesOneKey_data() {
    QTest::addColumn<QStringList>("keys"); // pressed in the field, in order
    QTest::addColumn<QString>("chosen");   // what the dialog gives ("" cancelled)
    QTest::addColumn<QString>("refusal");  // the sentence shown on the way, if any
    QTest::newRow("two combinations: the last, by Enter")
        << QStringList{"Ctrl+Alt+X", "Ctrl+Alt+B", "Return"} << "Ctrl+Alt+B"
        << "";
    QTest::newRow("F9 by Enter") << QStringList{"F9", "Return"} << "F9"
                                 << "";
    QTest::newRow("Esc cancels") << QStringList{"Ctrl+Alt+B", "Esc"} << ""
                                 << "";
    // The Esc is needed because the refusal leaves the dialog open; it then ends as cancelled,
    // with nothing chosen.
    QTest::newRow("Ctrl+A refused, then Esc")
        << QStringList{"Ctrl+A", "Return", "Esc"} << ""
        << "Ctrl+A cannot be the shortcut: every program uses it";
    QTest::newRow("Ctrl+A refused, then a good key")
        << QStringList{"Ctrl+A", "Return", "Ctrl+Alt+K", "Return"} << "Ctrl+Alt+K"
        << "Ctrl+A cannot be the shortcut: every program uses it";
}

void OptionsTest::shortcutDialogTakesOneKey() {
    QFETCH(QStringList, keys);
    QFETCH(QString, chosen);
    QFETCH(QString, refusal);
    QString shown;
    // askForShortcut blocks until its dialog closes, so the key presses are queued first and run
    // inside the dialog's own event loop. Queued after the call they would never be sent. A
    // failing QVERIFY in here leaves only the lambda, not the test function.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* edit = dialog->findChild<QKeySequenceEdit*>();
        // Found by object name, so the label in the dialog has to keep the name "why".
        auto* why = dialog->findChild<QLabel*>("why");
        for (const QString& k : keys) {
            const QKeyCombination key = QKeySequence::fromString(k)[0];
            QTest::keyClick(edit, key.key(), key.keyboardModifiers());
            // Looked at after every key and kept, because a later key may clear the label or close
            // the dialog.
            if (dialog->isVisible() && !why->text().isEmpty()) shown = why->text();
        }
        // Without this a dialog that wrongly stayed open would hang the test instead of failing
        // it.
        if (dialog->isVisible()) dialog->reject(); // the test's own way out
    });
    QCOMPARE(askForShortcut(nullptr, "Ctrl+Alt+B"), chosen);
    if (refusal.isEmpty())
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    else
        QVERIFY2(shown.startsWith(refusal), qPrintable(shown));
}

// A key does one thing: --shortcut refuses live mode's key, and each shortcut's dialog refuses
// the other's, with a sentence; any other key, and none, is taken.
void OptionsTest::aKeyIsOneShortcutOnly_data() {
    QTest::addColumn<QString>("key");      // given, or pressed in the dialog
    QTest::addColumn<QString>("otherKey"); // what the other shortcut has
    QTest::addColumn<bool>("otherIsLive"); // the other is live mode's (the key: the toggle's)
    QTest::addColumn<QString>("refusal");  // "" taken
    // The same sentence is expected from the command line and from the dialog, each putting its
    // own words around it.
    const QString live = "live mode's shortcut is Ctrl+Alt+H already";
    const QString toggle =
        "the shortcut that starts and ends whiteboard mode is Ctrl+Alt+B already";
    QTest::newRow("live mode's key as the toggle") << "Ctrl+Alt+H"
                                                   << "Ctrl+Alt+H" << true << live;
    // The modifiers in another order are the same key, so the comparison must be of combinations
    // and not of text.
    QTest::newRow("spelled otherwise") << "Alt+Ctrl+H"
                                       << "Ctrl+Alt+H" << true << live;
    QTest::newRow("the toggle's key as live mode's") << "Ctrl+Alt+B"
                                                     << "Ctrl+Alt+B" << false << toggle;
    QTest::newRow("another key") << "Ctrl+Alt+J"
                                 << "Ctrl+Alt+H" << true << "";
    QTest::newRow("Shift makes it another key") << "Ctrl+Alt+Shift+H"
                                                << "Ctrl+Alt+H" << true << "";
    // "none" is the word for a shortcut that is switched off; it reserves no key.
    QTest::newRow("the other has none") << "Ctrl+Alt+H"
                                        << "none" << true << "";
}

void OptionsTest::aKeyIsOneShortcutOnly() {
    QFETCH(QString, key);
    QFETCH(QString, otherKey);
    QFETCH(bool, otherIsLive);
    QFETCH(QString, refusal);
    const ShortcutOf other = otherIsLive ? ShortcutOf::Live : ShortcutOf::Toggle;
    if (otherIsLive) { // the command line sets the toggle's shortcut only
        std::FILE* err = std::tmpfile();
        const auto read =
            readProgramOptions({"tavrel-whiteboard", "--shortcut", key}, err, otherKey);
        std::rewind(err);
        char message[512] = {};
        std::fread(message, 1, sizeof message - 1, err);
        std::fclose(err);
        if (refusal.isEmpty()) {
            QVERIFY(std::holds_alternative<ProgramOptions>(read));
            QCOMPARE(std::get<ProgramOptions>(read).shortcut.value_or(QString()), key);
        } else {
            QVERIFY(std::holds_alternative<int>(read));
            QCOMPARE(std::get<int>(read), 2);
            // Only the first line is compared. The command line repeats the key as it was typed,
            // so the row "spelled otherwise" expects "Alt+Ctrl+H" here, while the dialog below
            // shows it as "Ctrl+Alt+H".
            QCOMPARE(QString::fromUtf8(message).section('\n', 0, 0),
                     QString("tavrel-whiteboard: cannot use \"%1\" as the shortcut: %2")
                         .arg(key, refusal));
        }
    }
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* edit = dialog->findChild<QKeySequenceEdit*>();
        auto* why = dialog->findChild<QLabel*>("why");
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        QTest::keyClick(edit, combination.key(), combination.keyboardModifiers());
        QTest::keyClick(edit, Qt::Key_Return);
        // Still visible after Enter means the key was refused. The sentence is read before the
        // dialog is dismissed, and the dismissal lets askForShortcut return.
        if (dialog->isVisible()) {
            shown = why->text();
            dialog->reject();
        }
    });
    // The dialog opens with the key of the shortcut being set, and is told the other one's key and
    // which of the two that is.
    const QString chosen =
        askForShortcut(nullptr, otherIsLive ? "Ctrl+Alt+B" : "Ctrl+Alt+H", otherKey, other);
    if (refusal.isEmpty()) {
        // The dialog gives the key in Qt's portable spelling, so the row's text is brought to that
        // form before comparing.
        QCOMPARE(chosen, QKeySequence::fromString(key).toString(QKeySequence::PortableText));
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    } else {
        QCOMPARE(chosen, QString());
        QCOMPARE(shown, QString("%1 cannot be the shortcut: %2.")
                            .arg(QKeySequence::fromString(key).toString(), refusal));
    }
}

// With the widgets module in use this makes a QApplication, which the dialogs need. The moc
// include below it belongs to the Q_OBJECT class being defined in a source file.
QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
