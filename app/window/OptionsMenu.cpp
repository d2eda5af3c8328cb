// The options: following those of this run (the screen, the picture format and folder, the
// toolbar kept on top and its place, the global shortcut), and the menu a right click on the
// toolbar's bare surface opens to change them.

#include "BoardView.h"
#include "ErrorBox.h"
#include "GlobalShortcut.h"
#include "KeptOptions.h"
#include "PictureFolder.h"
#include "ScreenCursor.h"
#include "ScreenGeometry.h"
#include "ToolbarPanel.h"
#include "UnitMain.h"
#include "Version.h"
#include "WindowPlacement.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

namespace {
// A function-local static, so the reference that options() hands out stays good for the whole run.
const KeptOptions& defaultOptions() {
    static const KeptOptions defaults;
    return defaults;
}
} // namespace

// Until useOptions has given a keeper, readers get the defaults, so no caller has to test for one.
const KeptOptions& TfrmMain::options() const {
    return options_ ? options_->current() : defaultOptions();
}

// Comes before useShortcut, which reads the key from these options at once. The unique connection
// keeps a second call from opening the menu twice for one right click.
void TfrmMain::useOptions(OptionsKeeper* keeper) {
    options_ = keeper;
    connect(Panel1, &TToolbarPanel::menuRequested, this, &TfrmMain::showOptionsMenu,
            Qt::UniqueConnection);
    // Qt hides a visible window when its flags change, and nothing here shows it again. The flag
    // is only added: with the option off, the window's flags stay as they were.
    if (options().stayOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Where the user left the toolbar, when that place still lies on a screen.
    if (const auto place = options().toolbarPlace) {
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens())
            screens << s->geometry();
        // The test takes the window's present size at the kept place. When that rectangle meets no
        // screen, say after a monitor was unplugged, the window stays where it is.
        if (meetsAnyScreen(QRect(*place, size()), screens)) move(keepPanelOnScreen(*place));
    }
}

void TfrmMain::useShortcut(GlobalShortcut* shortcut) {
    shortcut_ = shortcut;
    grabShortcut();
}

// Grabs the options' key; where it cannot be had, says so once (on standard error and in the
// toolbar's tooltip) and goes on without it.
void TfrmMain::grabShortcut() {
    if (!shortcut_) return;
    const QString key = options().shortcut;
    // Cleared before anything is tried, so an earlier failure's message does not outlast a key
    // that works or the choice of none.
    Panel1->setToolTip({});
    // "none" is a kept value of its own, not a key: it has to be caught before parse, and it gives
    // up a key grabbed earlier.
    if (key == QLatin1String("none")) {
        shortcut_->release();
        return;
    }
    const auto combination = GlobalShortcut::parse(key);
    if (combination && shortcut_->grab(*combination)) return;
    if (isWaylandSession()) return; // --help and the README say how to bind --toggle there
    // The reason (%2) is the grab's error when the key could be parsed, otherwise "not a key".
    // Both values go in with one arg call, so a % within the key is not taken for a placeholder.
    const QString text =
        QCoreApplication::translate("OptionsMenu",
                                    "The shortcut %1 is not available (%2): use "
                                    "\"tavrel-whiteboard --toggle\" or another key (--shortcut).")
            .arg(key, combination ? shortcut_->error()
                                  : QCoreApplication::translate("OptionsMenu", "not a key"));
    std::fprintf(stderr, "tavrel-whiteboard: %s\n", text.toLocal8Bit().constData());
    Panel1->setToolTip(text);
}

// The toolbar's place at rest, when the user moved it, for the next run.
void TfrmMain::rememberToolbarPlace() {
    // Only at rest does the window's position stand for the toolbar's place; in whiteboard mode
    // the window covers the screen.
    if (!options_ || btnStartTag != Mode::Rest || !isVisible()) return;
    const QPoint here = pos();
    // A toolbar never moved keeps no place, so the next run still uses its own resting place. Once
    // a place is kept, moving back to the resting place is kept like any other move.
    if (here == restPlace() && !options().toolbarPlace) return;
    if (options().toolbarPlace == here) return;
    options_->change([here](KeptOptions& o) { o.toolbarPlace = here; });
}

// The menu lives on the stack, and exec returns only when it is closed. A chosen item's handler
// runs within exec, so dialogs opened from it suspend the pointer a second time; ScreenCursor
// counts these.
void TfrmMain::showOptionsMenu(QPoint global) {
    QMenu menu(this);
    fillOptionsMenu(menu);
    const ScreenCursor::Suspended ownPointers; // the menu shows its own
    menu.exec(global);
}

void TfrmMain::fillOptionsMenu(QMenu& menu) {
    const bool whiteboard = btnStartTag == Mode::Whiteboard;

    QAction* white = menu.addAction(QCoreApplication::translate("OptionsMenu", "White page (W)"));
    QAction* black = menu.addAction(QCoreApplication::translate("OptionsMenu", "Black page (K)"));
    // The two are in no exclusive group: with the frozen screen as page neither is checked, and
    // choosing the checked one must be able to take its page off.
    for (QAction* a : {white, black}) {
        a->setCheckable(true);
        a->setEnabled(whiteboard);
    }
    white->setChecked(board_.page() == Board::Page::White);
    black->setChecked(board_.page() == Board::Page::Black);
    connect(white, &QAction::triggered, this, [this] { choosePage(Board::Page::White); });
    connect(black, &QAction::triggered, this, [this] { choosePage(Board::Page::Black); });
    menu.addSeparator();

    QMenu* screens = menu.addMenu(QCoreApplication::translate("OptionsMenu", "Screen to freeze"));
    auto* screenGroup = new QActionGroup(screens);
    // The value is captured by copy, as the handlers run after this function has returned. A kept
    // value that matches no item, such as "3" with two screens left, leaves the whole group
    // unchecked.
    auto addScreen = [&](const QString& text, const QString& value) {
        QAction* a = screens->addAction(text);
        a->setCheckable(true);
        a->setChecked(options().screen == value);
        screenGroup->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, value] { changeOptions([value](KeptOptions& o) { o.screen = value; }); });
    };
    addScreen(QCoreApplication::translate("OptionsMenu", "Primary screen"),
              QStringLiteral("primary"));
    addScreen(QCoreApplication::translate("OptionsMenu", "Screen under the pointer"),
              QStringLiteral("pointer"));
    const QList<QScreen*> all = QGuiApplication::screens();
    // Screens are kept by number from 1, so index 0 is stored as "1". The size shown is in Qt's
    // logical pixels: a 3840×2160 screen scaled by 2 reads 1920×1080.
    for (int i = 0; i < all.size(); ++i) {
        const QRect g = all.at(i)->geometry();
        addScreen(QCoreApplication::translate("OptionsMenu", "Screen %1 (%2×%3)")
                      .arg(i + 1)
                      .arg(g.width())
                      .arg(g.height()),
                  QString::number(i + 1));
    }

    QMenu* formats = menu.addMenu(QCoreApplication::translate("OptionsMenu", "Picture format"));
    auto* formatGroup = new QActionGroup(formats);
    // The lower-case name is what is kept and what btnSaveClick compares with; only the caption is
    // in capitals.
    for (const QString& f : {QStringLiteral("bmp"), QStringLiteral("png")}) {
        QAction* a = formats->addAction(f.toUpper());
        a->setCheckable(true);
        a->setChecked(options().format == f);
        formatGroup->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, f] { changeOptions([f](KeptOptions& o) { o.format = f; }); });
    }
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Save to…")),
            &QAction::triggered, this, &TfrmMain::chooseFolder);
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Open the pictures folder")),
            &QAction::triggered, this, &TfrmMain::openPictureFolder);
    menu.addSeparator();

    QAction* onTop = menu.addAction(QCoreApplication::translate("OptionsMenu", "Stay on top"));
    onTop->setCheckable(true);
    onTop->setChecked(options().stayOnTop);
    // Connected after setChecked, so that filling the menu does not itself count as a change.
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        changeOptions([on](KeptOptions& o) { o.stayOnTop = on; });
        // Read before the flag changes, because changing it hides the window; show() then brings
        // back only a window that was visible.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) show();
    });
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "Shortcut…")),
            &QAction::triggered, this, &TfrmMain::chooseShortcut);
    connect(menu.addAction(QCoreApplication::translate("OptionsMenu", "About")),
            &QAction::triggered, this, [this] {
                const ScreenCursor::Suspended ownPointers;
                QMessageBox::about(
                    this, QCoreApplication::translate("OptionsMenu", "About Tavrel白板"),
                    QCoreApplication::translate(
                        "OptionsMenu",
                        "Tavrel白板 %1\nFreezes the screen, lets you annotate it and saves "
                        "the picture.")
                        .arg(QStringLiteral(WHITEBOARD_VERSION)));
            });
}

// Without a keeper the change is dropped, and options() goes on giving the defaults.
void TfrmMain::changeOptions(const std::function<void(KeptOptions&)>& change) {
    if (options_) options_->change(change);
}

// Choosing the page already shown goes back to the screen, and from the screen one toggle is
// enough. From black to white takes two: black to screen, then screen to white. The repaint comes
// once, after the last toggle.
void TfrmMain::choosePage(Board::Page page) {
    if (board_.page() == page || board_.page() == Board::Page::Screen)
        board_.togglePage(page);
    else {
        board_.togglePage(page); // back to the screen first, then to the other page
        board_.togglePage(page);
    }
    view_->hideTextBox();
    view_->repaintChanges();
}

void TfrmMain::chooseFolder() {
    const ScreenCursor::Suspended ownPointers;
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QCoreApplication::translate("OptionsMenu", "Save pictures to"),
        pictureFolder(options().folder));
    // Cancelling gives an empty path, and the kept folder stays.
    if (chosen.isEmpty()) return;
    changeOptions([chosen](KeptOptions& o) { o.folder = chosen; });
}

void TfrmMain::openPictureFolder() {
    const QString folder = pictureFolder(options().folder);
    // Before the first save the folder may not exist yet, and a file manager could not open it.
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showErrorBox(
            QCoreApplication::translate("OptionsMenu", "No file manager could open \"%1\".")
                .arg(folder));
}

// Both ways to accept fill chosen before they close the dialog. Their handlers hold locals by
// reference, which works because exec returns before those go.
void TfrmMain::chooseShortcut() {
    const ScreenCursor::Suspended ownPointers;
    QDialog dialog(this);
    dialog.setWindowTitle(QCoreApplication::translate("OptionsMenu", "Shortcut"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QCoreApplication::translate(
                       "OptionsMenu", "The global shortcut that starts or ends whiteboard mode:"),
                   &dialog));
    // "none" is shown as an empty field. The portable form is read here and written below, so the
    // kept name does not depend on the system or its language.
    auto* edit = new QKeySequenceEdit(
        QKeySequence::fromString(options().shortcut == QLatin1String("none") ? QString()
                                                                             : options().shortcut,
                                 QKeySequence::PortableText),
        &dialog);
    layout->addWidget(edit);
    auto* why = new QLabel(&dialog);
    layout->addWidget(why);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // A button with the reset role sets off neither accepted nor rejected, so it needs a handler
    // of its own.
    QPushButton* none = buttons->addButton(
        QCoreApplication::translate("OptionsMenu", "No shortcut"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    QString chosen;
    connect(none, &QPushButton::clicked, &dialog, [&] {
        chosen = QStringLiteral("none");
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QKeySequence seq = edit->keySequence();
        // The field can hold several combinations in a row, but only the first counts: "Ctrl+K,
        // Ctrl+B" gives "Ctrl+K". The empty case is split off because seq[0] needs at least one.
        const QString name =
            seq.isEmpty() ? QString() : QKeySequence(seq[0]).toString(QKeySequence::PortableText);
        QString reason;
        // A refused key leaves the dialog open with the reason under the field, so the user can
        // try another.
        if (!GlobalShortcut::parse(name, &reason)) {
            why->setText(reason);
            return;
        }
        chosen = name;
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted || chosen.isEmpty()) return;
    // Changed before the grab, since grabShortcut takes the key from the options.
    changeOptions([chosen](KeptOptions& o) { o.shortcut = chosen; });
    grabShortcut();
}
