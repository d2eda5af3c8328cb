/*
 * Builds the options menu and carries out what is chosen in it. A choice goes as a small function
 * through changeOptions to the keeper, which applies and saves it; the handler then does what
 * follows from it, such as setting a window flag, emitting a signal or grabbing a key. Reading
 * goes through options(), so check marks show the values at the moment the menu is filled. Page,
 * tool and edit actions come from Commands and are shared, while the option entries are made for
 * the one menu. useOptions belongs before useShortcutsOf, because grabbing reads the keys from the
 * options.
 */
#include "OptionsMenu.h"

#include "Board.h"
#include "Commands.h"
#include "EditCommands.h"
#include "ErrorBox.h"
#include "GlobalShortcut.h"
#include "LessonCommands.h"
#include "PictureFolder.h"
#include "ScreenCursor.h"
#include "ShortcutDialog.h"
#include "Version.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {
const KeptOptions& defaultOptions() {
    // Static, so that options() can hand out a reference that stays valid after the call.
    static const KeptOptions defaults;
    return defaults;
}
} // namespace

// As a child of the window this object is deleted with it. commands is kept by reference and has
// to live as long.
OptionsMenu::OptionsMenu(QWidget& window, Commands& commands)
    : QObject(&window), window_(window), commands_(commands) {}

// With a keeper the reference points at its current options, so what it shows changes with each
// changeOptions; copy a value that must stay as it was.
const KeptOptions& OptionsMenu::options() const {
    return keeper_ ? keeper_->current() : defaultOptions();
}

// The signals go out during this call, so whoever needs the starting values must be connected
// before it. The keeper is not owned and has to outlive its use here. setWindowFlag hides a
// visible window and nothing here shows it again, so the call belongs before the window is first
// shown.
void OptionsMenu::useOptions(OptionsKeeper* keeper) {
    keeper_ = keeper;
    if (options().stayOnTop) window_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (options().bigButtons) emit bigButtonsChosen(true);
    emit inkChosen(options().penInk, options().mouseInk);
}

// Both keys are grabbed at once, so the trouble and in-use signals should be connected by now.
// With a null window system both grabs return without doing anything.
void OptionsMenu::useShortcutsOf(WindowSystem* windowSystem) {
    windowSystem_ = windowSystem;
    grabShortcut();
    grabLiveShortcut();
}

namespace {
// Grabs key ("none": lets go). Whether it was had; where it could not be, and not where the
// window system offers no grab at all (a Wayland desktop, where --help and the README say how
// to bind a key), why, in the words of unavailable (%1 the key, %2 the reason).
struct Grabbed {
    // False with an empty trouble is no failure: the key is "none", or the window system offers no
    // grabs.
    bool had = false;
    QString trouble;
};
Grabbed grabKey(WindowSystem& windowSystem, WindowSystem::Shortcut which, const QString& key,
                const QString& unavailable) {
    if (key == QLatin1String("none")) {
        windowSystem.releaseKey(which);
        return {};
    }
    const auto combination = GlobalShortcut::parse(key);
    if (!combination) {
        // Where no key can be grabbed at all, a badly written one makes no difference, so it is
        // not reported.
        if (!windowSystem.offersKeyGrabs()) return {};
        return {false,
                unavailable.arg(key, QCoreApplication::translate("OptionsMenu", "not a key"))};
    }
    const WindowSystem::KeyGrab grab = windowSystem.grabKey(which, *combination);
    switch (grab.outcome) {
    case WindowSystem::KeyGrab::Outcome::Had:
        return {true, {}};
    case WindowSystem::KeyGrab::Outcome::NotOffered:
        return {};
    // The other outcomes have returned, so the line after the switch is reached with a refusal and
    // its reason.
    case WindowSystem::KeyGrab::Outcome::Refused:
        break;
    }
    return {false, unavailable.arg(key, grab.why)};
}
} // namespace

// Grabs the options' key; where it cannot be had, says so once (on standard error and in the
// toolbar's tooltip) and goes on without it.
void OptionsMenu::grabShortcut() {
    if (!windowSystem_) return;
    // A copy, so the key announced below is the one grabbed even if a connected slot changes the
    // options in between.
    const QString key = options().shortcut;
    // Both are emptied first, so a success leaves no old trouble in the tooltip and a failure
    // leaves no old key shown as working. With "none" both stay empty.
    emit shortcutTrouble({});
    emit shortcutInUse({});
    const Grabbed grabbed =
        grabKey(*windowSystem_, WindowSystem::Shortcut::Whiteboard, key,
                QCoreApplication::translate(
                    "OptionsMenu", "The shortcut %1 is not available (%2): use "
                                   "\"tavrel-whiteboard --toggle\" or another key (--shortcut)."));
    if (grabbed.had) emit shortcutInUse(key);
    // Empty after a success, for "none" and where grabs are not offered; what remains is a bad or
    // refused key.
    if (grabbed.trouble.isEmpty()) return;
    std::fprintf(stderr, "tavrel-whiteboard: %s\n", grabbed.trouble.toLocal8Bit().constData());
    emit shortcutTrouble(grabbed.trouble);
}

// Live mode's key: where it cannot be had, a line on standard error (the menu entry still starts
// live mode, and --live does).
void OptionsMenu::grabLiveShortcut() {
    if (!windowSystem_) return;
    const Grabbed grabbed =
        grabKey(*windowSystem_, WindowSystem::Shortcut::Live, options().liveShortcut,
                QCoreApplication::translate("OptionsMenu",
                                            "The live mode shortcut %1 is not available (%2): use "
                                            "\"tavrel-whiteboard --live\" or another key."));
    if (!grabbed.trouble.isEmpty())
        std::fprintf(stderr, "tavrel-whiteboard: %s\n", grabbed.trouble.toLocal8Bit().constData());
}

void OptionsMenu::chooseLiveShortcut() {
    // The whiteboard key goes along as the other one, so the dialog can refuse the same
    // combination for both.
    const QString chosen =
        askForShortcut(&window_, options().liveShortcut, options().shortcut, ShortcutOf::Toggle);
    // Empty means cancelled. "none" is a real choice and goes on, so that the grab below lets the
    // old key go.
    if (chosen.isEmpty()) return;
    // Stored before the grab, which takes its key from the options.
    changeOptions([chosen](KeptOptions& o) { o.liveShortcut = chosen; });
    grabLiveShortcut();
}

void OptionsMenu::show(QPoint global) {
    QMenu menu(&window_);
    fill(menu);
    const ScreenCursor::Suspended ownPointers; // the menu shows its own
    // Blocks until the menu is closed. The menu and the suspension both live on this stack frame,
    // so they last exactly as long as they are needed.
    menu.exec(global);
}

void OptionsMenu::fill(QMenu& menu) {
    // QMenu does not take ownership of an action added this way, so the shared ones outlive this
    // menu.
    menu.addAction(commands_.page(static_cast<int>(Board::Page::White)));
    menu.addAction(commands_.page(static_cast<int>(Board::Page::Black)));
    menu.addSeparator();

    QMenu* screens = menu.addMenu(QCoreApplication::translate("OptionsMenu", "Screen to freeze"));
    // A group is exclusive by default: checking one screen unchecks the last. Its parent is the
    // submenu, so it goes when the menu does.
    auto* screenGroup = new QActionGroup(screens);
    // text is what the user reads, value what is stored; value has to be something
    // checkScreenOption accepts, or the next load drops it.
    auto addScreen = [&](const QString& text, const QString& value) {
        QAction* a = screens->addAction(text);
        a->setCheckable(true);
        // A kept number without a monitor, such as "3" with two connected, leaves no entry
        // checked.
        a->setChecked(options().screen == value);
        screenGroup->addAction(a);
        // value is copied into both functions, because they run long after addScreen has returned.
        // triggered fires for the entry the user picks, not for the one that loses its check mark.
        connect(a, &QAction::triggered, this,
                [this, value] { changeOptions([value](KeptOptions& o) { o.screen = value; }); });
    };
    addScreen(QCoreApplication::translate("OptionsMenu", "Primary screen"),
              QStringLiteral("primary"));
    addScreen(QCoreApplication::translate("OptionsMenu", "Screen under the pointer"),
              QStringLiteral("pointer"));
    const QList<QScreen*> all = QGuiApplication::screens();
    for (int i = 0; i < all.size(); ++i) {
        // The geometry is in device-independent pixels: a monitor 3840 pixels wide at a scale of 2
        // is listed as 1920.
        const QRect g = all.at(i)->geometry();
        addScreen(QCoreApplication::translate("OptionsMenu", "Screen %1 (%2×%3)")
                      .arg(i + 1)
                      .arg(g.width())
                      .arg(g.height()),
                  QString::number(i + 1));
    }

    QMenu* formats = menu.addMenu(QCoreApplication::translate("OptionsMenu", "Picture format"));
    auto* formatGroup = new QActionGroup(formats);
    // The lower-case text is what is stored and compared; upper case is for the label alone.
    for (const QString& f : {QStringLiteral("bmp"), QStringLiteral("png")}) {
        QAction* a = formats->addAction(f.toUpper());
        a->setCheckable(true);
        a->setChecked(options().format == f);
        formatGroup->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, f] { changeOptions([f](KeptOptions& o) { o.format = f; }); });
    }
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Save to…")),
            &QAction::triggered, this, &OptionsMenu::chooseFolder);
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Open the pictures folder")),
            &QAction::triggered, this, &OptionsMenu::openPictureFolder);
    menu.addSeparator();

    QAction* onTop = menu.addAction(QCoreApplication::translate("OptionsMenu", "Stay on top"));
    onTop->setCheckable(true);
    // Set before toggled is connected. The other way round, filling the menu with the option on
    // would count as a change and save the file.
    onTop->setChecked(options().stayOnTop);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        changeOptions([on](KeptOptions& o) { o.stayOnTop = on; });
        // Changing a window flag hides a visible window, so its state is read first and the window
        // shown again afterwards. A hidden one stays hidden.
        const bool shown = window_.isVisible();
        window_.setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) window_.show();
    });
    QAction* big = menu.addAction(QCoreApplication::translate("OptionsMenu", "Big buttons"));
    big->setCheckable(true);
    big->setChecked(options().bigButtons);
    connect(big, &QAction::toggled, this, [this](bool on) {
        // Stored before the signal, so a slot that asks options() finds the new value.
        changeOptions([on](KeptOptions& o) { o.bigButtons = on; });
        emit bigButtonsChosen(on);
    });
    fillPresenterTools(
        *menu.addMenu(QCoreApplication::translate("OptionsMenu", "Presenter tools")));
    fillEditTools(*menu.addMenu(QCoreApplication::translate("OptionsMenu", "Edit")));
    fillInk(*menu.addMenu(QCoreApplication::translate("OptionsMenu", "Ink")));
    for (QAction* a : commands_.lesson().menuEntries())
        menu.addAction(a);
    menu.addAction(commands_.saveAll());
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Draw on the live screen")),
            &QAction::triggered, this, &OptionsMenu::liveRequested);
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Live mode shortcut…")),
            &QAction::triggered, this, &OptionsMenu::chooseLiveShortcut);
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Shortcut…")),
            &QAction::triggered, this, &OptionsMenu::chooseShortcut);
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "About")),
            &QAction::triggered, this, &OptionsMenu::showAbout);
}

// The presenter's tools have keys and these entries, no buttons: each entry names its key, and
// its tooltip says what it does.
void OptionsMenu::fillPresenterTools(QMenu& menu) {
    // A QMenu shows no tooltips for its actions unless told to.
    menu.setToolTipsVisible(true);
    // name and hint are kept untranslated: QT_TRANSLATE_NOOP marks a text for the translation
    // tools, and the loop at the end looks it up when the menu is filled.
    struct Entry {
        QAction* action;
        BoardKeyAction key;
        const char* name;
        const char* hint;
    };
    std::vector<Entry> entries;
    // A tool joins this menu through its row in toolTable; the two entries that are not tools
    // follow below.
    for (const ToolRow& t : toolTable)
        if (t.menu == ToolMenu::Presenter)
            entries.push_back(
                {commands_.tool(t.tag), {BoardKey::Tool, int(t.tag)}, t.entry, t.detail});
    const Entry others[] = {
        {commands_.spotlight(),
         {BoardKey::Spotlight},
         QT_TRANSLATE_NOOP("OptionsMenu", "Spotlight"),
         QT_TRANSLATE_NOOP("OptionsMenu", "Dims all but a circle around the pointer; the wheel "
                                          "sizes it, Esc turns it off")},
        {commands_.clearPage(),
         {BoardKey::ClearPage},
         QT_TRANSLATE_NOOP("OptionsMenu", "Clear the page"),
         QT_TRANSLATE_NOOP("OptionsMenu", "Every stroke of the page shown goes, as one undo "
                                          "step")},
    };
    entries.insert(entries.end(), std::begin(others), std::end(others));
    for (const Entry& e : entries) {
        // This changes the shared action itself, so the text and tooltip hold wherever else that
        // action is shown. The key is looked up through boardKeyText, not written into the name.
        e.action->setText(QStringLiteral("%1 (%2)").arg(
            QCoreApplication::translate("OptionsMenu", e.name), boardKeyText(e.key)));
        e.action->setToolTip(QCoreApplication::translate("OptionsMenu", e.hint));
        menu.addAction(e.action);
    }
}

// The selection tool, the stroke eraser and the commands on what is selected, each naming its
// key.
void OptionsMenu::fillEditTools(QMenu& menu) {
    menu.setToolTipsVisible(true);
    for (const ToolRow& t : toolTable) {
        // Rows of other menus are passed over, so toolTable's order is the order of the entries
        // here.
        if (t.menu != ToolMenu::Edit) continue;
        QAction* a = commands_.tool(t.tag);
        a->setText(
            QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("OptionsMenu", t.entry),
                                          boardKeyText({BoardKey::Tool, int(t.tag)})));
        a->setToolTip(QCoreApplication::translate("OptionsMenu", t.detail));
        menu.addAction(a);
    }
    menu.addSeparator();
    for (QAction* a : commands_.edit().menuEntries())
        menu.addAction(a);
}

// Each device's two choices: smoothed ink, and shapes recognised when the hand holds still.
void OptionsMenu::fillInk(QMenu& menu) {
    menu.setToolTipsVisible(true);
    struct Entry {
        const char* name;
        const char* hint;
        // The two member pointers name one flag between them: device picks penInk or mouseInk,
        // choice picks smooth or recognise. A new row therefore needs no code of its own.
        bool InkOptions::*choice;
        InkOptions KeptOptions::*device;
    };
    static const Entry entries[] = {
        {QT_TRANSLATE_NOOP("OptionsMenu", "Smooth ink (pen and touch)"),
         QT_TRANSLATE_NOOP("OptionsMenu", "A tablet's pen and a finger draw smooth curves with "
                                          "soft edges"),
         &InkOptions::smooth, &KeptOptions::penInk},
        {QT_TRANSLATE_NOOP("OptionsMenu", "Recognise shapes (pen and touch)"),
         QT_TRANSLATE_NOOP("OptionsMenu", "A stroke held still for half a second before the "
                                          "lift becomes the line, arrow, rectangle, ellipse or "
                                          "triangle it is close to"),
         &InkOptions::recognise, &KeptOptions::penInk},
        {QT_TRANSLATE_NOOP("OptionsMenu", "Smooth ink (mouse)"),
         QT_TRANSLATE_NOOP("OptionsMenu", "The mouse draws smooth curves with soft edges too"),
         &InkOptions::smooth, &KeptOptions::mouseInk},
        {QT_TRANSLATE_NOOP("OptionsMenu", "Recognise shapes (mouse)"),
         QT_TRANSLATE_NOOP("OptionsMenu", "The mouse's strokes held still become shapes too"),
         &InkOptions::recognise, &KeptOptions::mouseInk},
    };
    for (const Entry& e : entries) {
        // True for the first mouse row alone, which puts the line between the pen's entries and
        // the mouse's.
        if (e.device == &KeptOptions::mouseInk && e.choice == &InkOptions::smooth)
            menu.addSeparator();
        QAction* a = menu.addAction(QCoreApplication::translate("OptionsMenu", e.name));
        a->setToolTip(QCoreApplication::translate("OptionsMenu", e.hint));
        a->setCheckable(true);
        // For "Smooth ink (mouse)" this reads options().mouseInk.smooth.
        a->setChecked(options().*(e.device).*(e.choice));
        connect(a, &QAction::toggled, this, [this, e](bool on) {
            // Capturing by reference is enough here, since changeOptions has run the function by
            // the time it returns.
            changeOptions([&](KeptOptions& o) { (o.*(e.device)).*(e.choice) = on; });
            emit inkChosen(options().penInk, options().mouseInk);
        });
    }
}

// The keeper runs change twice, on this run's options and on the kept ones, which can differ after
// a command line option. So change must set a value, not flip one: a flip could leave the two
// opposite. Without a keeper the change is dropped and options() goes on giving the defaults.
void OptionsMenu::changeOptions(const std::function<void(KeptOptions&)>& change) {
    if (keeper_) keeper_->change(change);
}

void OptionsMenu::chooseFolder() {
    const ScreenCursor::Suspended ownPointers;
    const QString chosen = QFileDialog::getExistingDirectory(
        &window_, QCoreApplication::translate("OptionsMenu", "Save pictures to"),
        pictureFolder(options().folder));
    // Empty when the dialog is cancelled; storing it would throw away the folder chosen earlier.
    if (chosen.isEmpty()) return;
    changeOptions([chosen](KeptOptions& o) { o.folder = chosen; });
}

void OptionsMenu::openPictureFolder() {
    const QString folder = pictureFolder(options().folder);
    // The folder may not exist before the first picture is saved, and a file manager needs one to
    // open. mkpath does no harm to an existing folder.
    QDir().mkpath(folder);
    // fromLocalFile builds a proper file address, so a "#" in the folder's name is not read as the
    // start of a fragment.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showErrorBox(
            QCoreApplication::translate("OptionsMenu", "No file manager could open \"%1\".")
                .arg(folder));
}

void OptionsMenu::chooseShortcut() {
    // The mirror of chooseLiveShortcut: live mode's key is the other one here, and storing again
    // comes before grabbing.
    const QString chosen =
        askForShortcut(&window_, options().shortcut, options().liveShortcut, ShortcutOf::Live);
    if (chosen.isEmpty()) return;
    changeOptions([chosen](KeptOptions& o) { o.shortcut = chosen; });
    grabShortcut();
}

void OptionsMenu::showAbout() {
    const ScreenCursor::Suspended ownPointers;
    QMessageBox::about(&window_, QCoreApplication::translate("OptionsMenu", "About Tavrel白板"),
                       QCoreApplication::translate(
                           "OptionsMenu", "Tavrel白板 %1\nFreezes the screen, lets you annotate "
                                          "it and saves the picture.")
                           .arg(QStringLiteral(WHITEBOARD_VERSION)));
}
