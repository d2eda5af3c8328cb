/*
 * Reads the command line in separate passes that give back nothing, an exit status or the options
 * found. The help, version and export passes search the raw argv, because no application object
 * exists yet. Help and export then make a local one for their texts and pictures, so they must run
 * while the program has none of its own: Qt allows one at a time. The options pass works on a list
 * of arguments and stops at the first mistake. Status 0 means answered or written, 1 a failed
 * export and 2 a mistake in the arguments.
 */
#include "CommandLine.h"

#include "Exports.h"

#include "BoardKeys.h"
#include "GlobalShortcut.h"
#include "KeptOptions.h"
#include "Translations.h"
#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstring>

namespace {
constexpr char programName[] = "tavrel-whiteboard";
} // namespace

// The help: the usage in the user's language, then the keys of whiteboard mode.
QString helpText() {
    // The other parts are inserted further down by searching this translated text, so a
    // translation must keep the "  --quit" line and the blank line before the keys' heading. The
    // key list has to stay last, since its length is used to find that heading.
    QString help =
        QCoreApplication::translate(
            "CommandLine",
            "Usage: tavrel-whiteboard [OPTION]\n"
            "Tavrel白板: a screen-annotation whiteboard. \"开始\" freezes the primary screen "
            "and lets\n"
            "you draw over it with the mouse; \"存\" saves the picture as the next free "
            "numbered BMP\n"
            "file, 0001.bmp to 1000.bmp.\n"
            "\n"
            "Pictures go into the folder img beside the program when that folder can be made "
            "and\n"
            "written, otherwise into the user's pictures folder, under Tavrel白板.\n"
            "\n"
            "One copy runs at a time: a second start hands over to the running one and exits.\n"
            "\n"
            "Options:\n"
            "  --toggle         start whiteboard mode in the running copy, or end it (starting "
            "a copy\n"
            "                   when none runs); when the drawing is not saved, the first "
            "--toggle\n"
            "                   shows a note and a second within 3 seconds ends it\n"
            "  --quit           close the running copy\n"
            "  --shortcut KEY   the global shortcut that does what --toggle does (default "
            "Ctrl+Alt+B;\n"
            "                   a letter or digit with Ctrl, Alt or Meta, or F1-F24); none: no "
            "shortcut.\n"
            "                   It works on X11. On Wayland no program may grab keys: bind\n"
            "                   \"tavrel-whiteboard --toggle\" to a key in the desktop's "
            "keyboard\n"
            "                   settings (custom shortcuts) instead\n"
            "  --screen WHICH   the monitor \"开始\" freezes: primary (the default), pointer "
            "(the one\n"
            "                   under the pointer) or a monitor's number, 1, 2, …\n"
            "  --format FORMAT  bmp (the default) or png: the format of the numbered pictures\n"
            "  --folder DIR     where pictures go (made when missing)\n"
            "These are kept between runs when chosen in the toolbar's menu (a right click on "
            "its\n"
            "bare surface), in ~/.config/tavrel/tavrel-whiteboard.conf; given here, they hold "
            "for\n"
            "this run only.\n"
            "  -h, --help       show this help and exit\n"
            "  -v, --version    show the version and exit\n"
            "Qt's own options (-platform NAME, -display DISPLAY, …) are taken as well.\n"
            "\n"
            "Keys in whiteboard mode (while the text box is closed):\n") +
        boardKeyList();
    // Opening files and exporting a lesson, a text of their own, go before --quit too.
    const QString files = QCoreApplication::translate(
        "CommandLine",
        "  FILE…, --open FILE\n"
        "                   open lessons (.tavrel), PDF files and pictures (PNG, JPEG, BMP) in\n"
        "                   whiteboard mode, their pages in the order given, in the running copy\n"
        "                   when one runs: after its pages when it is in whiteboard mode. In\n"
        "                   whiteboard mode Ctrl+Shift+L saves the lesson, every page and its\n"
        "                   strokes, as the next 0001.tavrel beside the pictures, or back into\n"
        "                   the lesson opened\n"
        "  --export FORMAT IN OUT\n"
        "                   write the lesson IN as pdf, png, svg or xopp (a Xournal++ notebook)\n"
        "                   into OUT, without a window or a display; png and svg write a file a\n"
        "                   page, OUT-1.png, OUT-2.png …; never over a file\n");
    // Live mode's option, a text of its own, goes before --quit (in every language's text).
    const QString live = QCoreApplication::translate(
        "CommandLine",
        "  --live           draw over the running screen in the running copy (starting a copy\n"
        "                   when none runs); again: the pointer and keys pass through to the\n"
        "                   windows below, the ink stays; again: drawing. Its global shortcut is\n"
        "                   Ctrl+Alt+H (chosen in the menu). It needs a compositing manager on\n"
        "                   X11; Esc, \"退出\" or --toggle ends it (unsaved ink: press twice)\n");
    // The two leading spaces match the option's own line and not a mention inside a sentence.
    // Without such a line the search gives -1 and both texts go to the end.
    const qsizetype quit = help.indexOf(QLatin1String("  --quit"));
    help.insert(quit < 0 ? help.size() : quit, live + files);
    // How the ink is drawn, a text of its own, before the keys' heading.
    const QString ink = QCoreApplication::translate(
        "CommandLine",
        "A tablet's pen and a finger draw smoothed ink with soft edges, and a stroke held still\n"
        "for half a second before the lift becomes the line, arrow, rectangle, ellipse or\n"
        "triangle it is close to; the mouse draws the plain pen's pixels. Both are chosen for\n"
        "each in the menu's submenu Ink.\n"
        "\n");
    // The keys' heading follows the last blank line before their list.
    const qsizetype keysHeading =
        help.lastIndexOf(QLatin1String("\n\n"), help.size() - boardKeyList().size());
    // The search began where the key list starts, so blank lines within the list cannot match.
    // Adding 2 steps over both newlines, which puts the text directly above the heading; its own
    // closing blank line keeps the two apart.
    help.insert(keysHeading < 0 ? help.size() : keysHeading + 2, ink);
    return help;
}

std::optional<int> answerInformationalOptions(int argc, char** argv, std::FILE* out) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        help = help || std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0;
        version = version || std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0;
        // Stopping at the first match means the two flags are never both set: "-v --help" prints
        // the version, "--help -v" the help.
        if (help || version) break;
    }
    if (!help && !version) return std::nullopt;
    if (version) {
        std::fprintf(out, "%s %s\n", programName, WHITEBOARD_VERSION);
        return 0;
    }
    // Qt's core alone, without a display: enough for the translation.
    int coreArgc = 1;
    // Qt keeps a reference to the count, so coreArgc must outlive core. With a count of 1 Qt sees
    // the program's name and none of the options. The translations need core to exist, and both
    // are gone again on return.
    const QCoreApplication core(coreArgc, argv);
    const ProgramTranslations translations;
    std::fputs(helpText().toLocal8Bit().constData(), out);
    return 0;
}

// Goes through the arguments once. A value option given twice keeps the last value, files add up
// in order, and an option that was not given stays empty, so the caller can tell it from a chosen
// value.
std::variant<ProgramOptions, int> readProgramOptions(const QStringList& arguments, std::FILE* err,
                                                     const QString& liveShortcut) {
    ProgramOptions options;
    bool commandGiven = false;
    // Prints the mistake and a pointer to the help. The 2 it returns becomes the int side of the
    // variant, so "return refuse(...)" ends the reading at once.
    auto refuse = [err](const QString& what) {
        std::fprintf(err, "%s: %s\n%s\n", programName, what.toLocal8Bit().constData(),
                     QCoreApplication::translate("CommandLine", "Try \"%1 --help\".")
                         .arg(QLatin1String(programName))
                         .toLocal8Bit()
                         .constData());
        return 2;
    };
    // The index also moves inside the loop when an option takes the next argument as its value, so
    // that value is not read again as an option or a file.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--toggle") || a == QLatin1String("--quit") ||
            a == QLatin1String("--live")) {
            // This refuses a repeated command too: "--toggle --toggle" fails just as "--toggle
            // --quit" does.
            if (commandGiven)
                return refuse(QCoreApplication::translate(
                    "CommandLine", "--toggle, --live and --quit exclude each other"));
            commandGiven = true;
            options.command = a == QLatin1String("--toggle") ? InstanceCommand::Toggle
                              : a == QLatin1String("--live") ? InstanceCommand::Live
                                                             : InstanceCommand::Quit;
            continue;
        }
        // A file to open: "--open FILE", or any argument that is no option.
        if (!a.startsWith(QLatin1Char('-')) ||
            a.section(QLatin1Char('='), 0, 0) == QLatin1String("--open")) {
            QString path = a;
            if (a.startsWith(QLatin1String("--open="))) {
                // Everything after the first "=" belongs to the path: "--open=a=b.pdf" opens
                // "a=b.pdf".
                path = a.section(QLatin1Char('='), 1);
            } else if (a == QLatin1String("--open")) {
                if (i + 1 >= arguments.size())
                    return refuse(
                        QCoreApplication::translate("CommandLine", "%1 needs a value").arg(a));
                // Taken as it stands, even with a leading dash, so "--open -x.pdf" reaches a file
                // that would be refused as an unknown argument if given alone.
                path = arguments.at(++i);
            }
            const QFileInfo file(path);
            // False for a folder as well as for a missing path, and for an empty argument, which
            // lands here because it has no leading dash.
            if (!file.isFile())
                return refuse(
                    QCoreApplication::translate("CommandLine", "no such file: \"%1\"").arg(path));
            // A relative path would depend on the working directory of whichever process opens it,
            // so it is resolved against this one's now.
            options.files << file.absoluteFilePath();
            continue;
        }
        // The options with a value: "--name value" or "--name=value".
        const QString name = a.section(QLatin1Char('='), 0, 0);
        // Points at the member the option fills. It also selects the matching check below, and it
        // is written through only after that check has passed.
        std::optional<QString>* into = nullptr;
        if (name == QLatin1String("--shortcut"))
            into = &options.shortcut;
        else if (name == QLatin1String("--screen"))
            into = &options.screen;
        else if (name == QLatin1String("--format"))
            into = &options.format;
        else if (name == QLatin1String("--folder"))
            into = &options.folder;
        else
            return refuse(
                QCoreApplication::translate("CommandLine", "unknown argument \"%1\"").arg(a));
        QString value;
        // An "=" settles where the value is, even when nothing follows it: "--folder=" gives an
        // empty value, refused below, and does not take the next argument.
        if (a.contains(QLatin1Char('=')))
            value = a.section(QLatin1Char('='), 1);
        else if (i + 1 < arguments.size())
            value = arguments.at(++i);
        else
            return refuse(QCoreApplication::translate("CommandLine", "%1 needs a value").arg(name));
        QString why;
        // When parse fails it puts the reason in why and the comparison is skipped. When it
        // succeeds why is still empty, and the comparison with live mode's shortcut decides. The
        // word "none" is no key name, so it bypasses both.
        if (into == &options.shortcut && value != QLatin1String("none") &&
            GlobalShortcut::parse(value, &why))
            why = checkShortcutsApart(value, liveShortcut, ShortcutOf::Live);
        if (into == &options.shortcut && !why.isEmpty())
            return refuse(
                QCoreApplication::translate("CommandLine", "cannot use \"%1\" as the shortcut: %2")
                    .arg(value, why));
        // An empty answer from a check means the value is accepted; any text is the reason printed
        // below after the option's name.
        if (into == &options.screen) why = checkScreenOption(value);
        if (into == &options.format) why = checkFormatOption(value);
        if (into == &options.folder && value.isEmpty())
            why = QCoreApplication::translate("CommandLine", "an empty folder name");
        if (!why.isEmpty()) return refuse(QStringLiteral("%1: %2").arg(name, why));
        *into = value;
    }
    return options;
}

std::optional<int> runExportCommand(int argc, char** argv) {
    int at = 0;
    // Index 0 is the program itself, so 0 can stand for "not found" and also keeps the loop going.
    for (int i = 1; i < argc && !at; ++i)
        if (std::strcmp(argv[i], "--export") == 0) at = i;
    if (!at) return std::nullopt;
    // Qt's Gui without a display: pictures and fonts, no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is constructed, so the variable has to be set
    // before it. Qt also removes its own options from the arguments here, which is why the
    // position is looked up again below.
    const QGuiApplication app(argc, argv);
    const ProgramTranslations translations;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype from = args.indexOf(QStringLiteral("--export"));
    // The option must come first and have exactly three arguments after it: "--export pdf
    // in.tavrel out.pdf" makes five with the program's name, 1 + 4. A position of -1 remains
    // possible if Qt took the word as the value of an option of its own.
    if (from < 0 || args.size() != from + 4 || from != 1) {
        std::fprintf(stderr, "%s: %s\n", programName,
                     QCoreApplication::translate("CommandLine",
                                                 "--export takes FORMAT IN OUT and nothing else")
                         .toLocal8Bit()
                         .constData());
        return 2;
    }
    const QString& format = args.at(from + 1);
    // Checked before the conversion starts, so that a mistyped format counts as a mistake in the
    // arguments (2) and not as a failed export (1).
    if (!lesson::exportFormats().contains(format)) {
        std::fprintf(stderr, "%s: %s\n", programName,
                     QCoreApplication::translate("CommandLine",
                                                 "--export: no format \"%1\" (pdf, png, svg, xopp)")
                         .arg(format)
                         .toLocal8Bit()
                         .constData());
        return 2;
    }
    const lesson::Exported done =
        lesson::exportLessonFile(format, args.at(from + 2), args.at(from + 3));
    if (!done.ok) {
        std::fprintf(stderr, "%s: %s\n", programName, done.message.toLocal8Bit().constData());
        return 1;
    }
    // The names go to stdout, one a line, and errors to stderr, so a script can read the list of
    // files by itself.
    for (const QString& f : done.files)
        std::fprintf(stdout, "%s\n", f.toLocal8Bit().constData());
    return 0;
}
