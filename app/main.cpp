#include "CommandLine.h"
#include "EndSignals.h"
#include "ErrorBox.h"
#include "FreedMemory.h"
#include "KeptOptions.h"
#include "LessonKeeper.h"
#include "PictureFolder.h"
#include "ScreenGeometry.h"
#include "SingleInstance.h"
#include "Translations.h"
#include "UnitMain.h"
#include "WindowActivation.h"

#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {
// In a Wayland session the program runs on XWayland, where it can place and move its toolbar
// itself, unless the user chose a platform.
void chooseXWayland(int argc, char** argv) {
    if (!isWaylandSession() || qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}
// The options a start gives, over those kept.
void putOver(KeptOptions& k, const ProgramOptions& o) {
    if (o.shortcut) k.shortcut = *o.shortcut;
    if (o.screen) k.screen = *o.screen;
    if (o.format) k.format = *o.format;
    if (o.folder) k.folder = *o.folder;
}

// The start's options as arguments, for the running copy to take over.
QStringList optionArguments(const ProgramOptions& o) {
    QStringList args;
    const std::pair<const char*, const std::optional<QString>*> given[] = {
        {"--shortcut=", &o.shortcut},
        {"--screen=", &o.screen},
        {"--format=", &o.format},
        {"--folder=", &o.folder}};
    for (const auto& [name, value] : given)
        if (*value) args << QLatin1String(name) + **value;
    for (const QString& file : o.files)
        args << QStringLiteral("--open=") + file;
    return args;
}
} // namespace

int main(int argc, char** argv) {
    useOneHeap();
    if (const auto status = answerInformationalOptions(argc, argv, stdout)) return *status;
    if (const auto status = runExportCommand(argc, argv)) return *status;
    chooseXWayland(argc, argv);
    WhiteboardApplication app(argc, argv);
    const ProgramTranslations translations;
    // --shortcut may not take live mode's key, kept in the options file (only looked at here: a
    // start that hands over leaves the file as it is).
    const auto read =
        readProgramOptions(QCoreApplication::arguments(), stderr,
                           loadKeptOptions(keptOptionsPath(), false).options.liveShortcut);
    if (const int* status = std::get_if<int>(&read)) return *status;
    const ProgramOptions options = std::get<ProgramOptions>(read);

    // A copy runs already: it takes the command and this start's options (for its run), this
    // start ends.
    const QStringList handed = optionArguments(options);
    if (SingleInstance::handOver(options.command, handed)) return 0;
    if (options.command == InstanceCommand::Quit) {
        std::fprintf(stderr, "tavrel-whiteboard: %s\n",
                     QCoreApplication::translate("main", "no running copy to quit")
                         .toLocal8Bit()
                         .constData());
        return 1;
    }
    SingleInstance instance;
    if (!instance.listen() && SingleInstance::handOver(options.command, handed))
        return 0; // another start came first, in the same moment

    // The options: those kept from earlier runs, and over them the command line's.
    const QString optionsPath = keptOptionsPath();
    const LoadedOptions loaded = loadKeptOptions(optionsPath);
    if (!loaded.problem.isEmpty())
        std::fprintf(stderr, "tavrel-whiteboard: %s\n", loaded.problem.toLocal8Bit().constData());
    KeptOptions current = loaded.options;
    putOver(current, options);
    OptionsKeeper keeper(optionsPath, loaded.options, current);

    // The windows' class (WM_CLASS), which desktops match with the desktop entry's
    // StartupWMClass to show its name, "Tavrel白板": ASCII, since WM_CLASS is read as Latin-1.
    // No display name: Qt would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral("tavrel-whiteboard"));
    // Ties the windows to the installed desktop entry (its name and icon in task lists).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tavrel.Whiteboard"));
    TfrmMain frmMain;
    frmMain.useOptions(&keeper);

    // What a kill left half-written where pictures go (never under a picture's name) goes.
    removeLeftSaves(frmMain.options().folder);
    // The session is kept in a lesson file while whiteboard mode lasts; what a crash left of
    // the last run's is saved first, as pictures and lessons.
    recoverLostSessions(frmMain.options());
    const std::unique_ptr<LessonKeeper> lessonKeeper = LessonKeeper::create(
        frmMain.board(), [&frmMain](const QString& problem) { frmMain.tellProblem(problem); });
    LessonKeeper* lk = lessonKeeper.get();
    QObject::connect(&frmMain, &TfrmMain::whiteboardStarted, lk, &LessonKeeper::started);
    QObject::connect(&frmMain, &TfrmMain::drawingDropped, lk, &LessonKeeper::dropped);
    QObject::connect(&frmMain, &TfrmMain::pagesSaved, lk, &LessonKeeper::saved);
    // Before a logout: everything on the disk, in case the session ends the program hard.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, lk,
                     [lk](QSessionManager&) { lk->keepNow(); });
    // The session manager's end of the session quits the application, which closes the
    // window: the session stays for the next start.
    lk->keepAtQuit(&app);
    // Ended from outside (kill, logout, a closed terminal): the session stays for the next
    // start, which saves it.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::received, &frmMain, [lk] {
        lk->keepForNextStart();
        // Queued: it ends the event loop also when the signal came before the loop ran.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    frmMain.show();

    // A later start's options hold for this run from now on, as they would on a first start;
    // they were checked there, and are checked again here.
    auto takeOptions = [&](const QStringList& args) {
        if (args.isEmpty()) return;
        const auto again =
            readProgramOptions(QStringList{QCoreApplication::arguments().value(0)} + args, stderr,
                               frmMain.options().liveShortcut);
        const ProgramOptions* o = std::get_if<ProgramOptions>(&again);
        if (!o) return;
        keeper.changeForThisRun([o](KeptOptions& k) { putOver(k, *o); });
        if (o->shortcut) frmMain.grabShortcut(); // the new key grabbed, the old let go
        if (!o->files.isEmpty())
            QTimer::singleShot(0, &frmMain,
                               [&frmMain, files = o->files] { frmMain.openFiles(files); });
    };
    QObject::connect(&instance, &SingleInstance::commandReceived, &frmMain,
                     [&frmMain, takeOptions](InstanceCommand command, const QStringList& args) {
                         takeOptions(args);
                         // After the answer has gone out: the toggle may take a while.
                         QTimer::singleShot(0, &frmMain, [&frmMain, command] {
                             if (command == InstanceCommand::Toggle)
                                 frmMain.toggleWhiteboardMode();
                             else if (command == InstanceCommand::Live)
                                 frmMain.toggleLiveMode();
                             else if (command == InstanceCommand::Quit)
                                 frmMain.quit();
                             else
                                 frmMain.comeForward();
                         });
                     });
    frmMain.grabShortcuts();
    if (options.command == InstanceCommand::Toggle)
        whenOnScreen(frmMain, [&frmMain] { frmMain.toggleWhiteboardMode(); });
    if (options.command == InstanceCommand::Live)
        whenOnScreen(frmMain, [&frmMain] { frmMain.toggleLiveMode(); });
    if (!options.files.isEmpty())
        whenOnScreen(frmMain, [&frmMain, files = options.files] { frmMain.openFiles(files); });

    // The toolbar then rests, for hours maybe: the memory that starting up used and freed goes
    // back to the system once the window is up.
    QTimer::singleShot(0, [] { returnFreedMemory(); });
    return QApplication::exec();
}
