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
// Stands in while no keeper is set. Being static, it outlives each call, so options() can hand out
// a reference to it.
const KeptOptions& defaultOptions() {
    static const KeptOptions defaults;
    return defaults;
}
} // namespace

const KeptOptions& TfrmMain::options() const {
    return options_ ? options_->current() : defaultOptions();
}

// Belongs before the window is first shown: changing a window flag hides a visible window, and
// nothing here shows it again. The unique connection keeps a second call from opening the menu
// twice per click.
void TfrmMain::useOptions(OptionsKeeper* keeper) {
    options_ = keeper;
    connect(Panel1, &TToolbarPanel::menuRequested, this, &TfrmMain::showOptionsMenu,
            Qt::UniqueConnection);
    if (options().stayOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Where the user left the toolbar, when that place still lies on a screen.
    if (const auto place = options().toolbarPlace) {
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens())
            screens << s->geometry();
        // The test takes the whole window's rectangle, but the window may meet a screen while the
        // panel in it does not, so keepPanelOnScreen then shifts it until the panel fits. A place
        // at x = 2500, kept from a second screen, is dropped when only one screen 1920 wide is
        // left.
        if (meetsAnyScreen(QRect(*place, size()), screens)) move(keepPanelOnScreen(*place));
    }
}

// Comes after useOptions: until a keeper is set, options() gives the defaults, and the default key
// would be grabbed instead of the user's.
void TfrmMain::useShortcut(GlobalShortcut* shortcut) {
    shortcut_ = shortcut;
    grabShortcut();
}

// Grabs the options' key; where it cannot be had, says so once (on standard error and in the
// toolbar's tooltip) and goes on without it.
void TfrmMain::grabShortcut() {
    // Without a shortcut object there is nothing to grab or release; chooseShortcut calls this in
    // that case too.
    if (!shortcut_) return;
    const QString key = options().shortcut;
    // Clears the message of an earlier failure, so it does not stay once another key works or none
    // is wanted.
    Panel1->setToolTip({});
    if (key == QLatin1String("none")) {
        shortcut_->release();
        return;
    }
    const auto combination = GlobalShortcut::parse(key);
    // An unreadable key leaves combination empty and is never passed to grab; the message below
    // then says "not a key" instead of asking for the grab's error.
    if (combination && shortcut_->grab(*combination)) return;
    if (isWaylandSession()) return; // --help and the README say how to bind --toggle there
    const QString text =
        QStringLiteral("The shortcut %1 is not available (%2): use \"tavrel-whiteboard "
                       "--toggle\" or another key (--shortcut).")
            .arg(key, combination ? shortcut_->error() : QStringLiteral("not a key"));
    std::fprintf(stderr, "tavrel-whiteboard: %s\n", text.toLocal8Bit().constData());
    Panel1->setToolTip(text);
}

// The toolbar's place at rest, when the user moved it, for the next run.
void TfrmMain::rememberToolbarPlace() {
    if (!options_ || btnStartTag != Mode::Rest || !isVisible()) return;
    const QPoint here = pos();
    // A toolbar still at its default place, with none kept, stores nothing, so later runs go on
    // using the default. Once a place is kept, moving back to the default is stored like any other
    // move.
    if (here == restPlace() && !options().toolbarPlace) return;
    if (options().toolbarPlace == here) return;
    options_->change([here](KeptOptions& o) { o.toolbarPlace = here; });
}

// Builds the menu afresh for each click, so its check marks and screen list show the present
// state. The menu lives on the stack and exec blocks until it closes.
void TfrmMain::showOptionsMenu(QPoint global) {
    QMenu menu(this);
    const bool whiteboard = btnStartTag == Mode::Whiteboard;

    QAction* white = menu.addAction(QStringLiteral("空白白板 (W)"));
    QAction* black = menu.addAction(QStringLiteral("黑板 (K)"));
    for (QAction* a : {white, black}) {
        a->setCheckable(true);
        // The pages can be chosen only in whiteboard mode; at rest the entries stay visible but
        // grey.
        a->setEnabled(whiteboard);
    }
    white->setChecked(board_.page() == Board::Page::White);
    black->setChecked(board_.page() == Board::Page::Black);
    connect(white, &QAction::triggered, this, [this] { choosePage(Board::Page::White); });
    connect(black, &QAction::triggered, this, [this] { choosePage(Board::Page::Black); });
    menu.addSeparator();

    QMenu* screens = menu.addMenu(QStringLiteral("冻结哪个屏幕"));
    // The group makes its entries exclusive, so one screen at most is checked. It belongs to the
    // submenu and goes with it.
    auto* screenGroup = new QActionGroup(screens);
    auto addScreen = [&](const QString& text, const QString& value) {
        QAction* a = screens->addAction(text);
        a->setCheckable(true);
        a->setChecked(options().screen == value);
        screenGroup->addAction(a);
        // The value is captured by copy, because the handler runs after addScreen has returned.
        connect(a, &QAction::triggered, this,
                [this, value] { changeOptions([value](KeptOptions& o) { o.screen = value; }); });
    };
    addScreen(QStringLiteral("主屏幕"), QStringLiteral("primary"));
    addScreen(QStringLiteral("指针所在的屏幕"), QStringLiteral("pointer"));
    const QList<QScreen*> all = QGuiApplication::screens();
    // Screens are counted from 1 in both the text and the kept value: index 0 is stored as "1". A
    // kept "3" with two screens connected leaves all entries unchecked.
    for (int i = 0; i < all.size(); ++i) {
        const QRect g = all.at(i)->geometry();
        addScreen(QStringLiteral("屏幕 %1 (%2×%3)").arg(i + 1).arg(g.width()).arg(g.height()),
                  QString::number(i + 1));
    }

    QMenu* formats = menu.addMenu(QStringLiteral("图片格式"));
    auto* formatGroup = new QActionGroup(formats);
    for (const QString& f : {QStringLiteral("bmp"), QStringLiteral("png")}) {
        // Upper case is for display only; the option keeps the lower-case name, which the check
        // mark is compared with.
        QAction* a = formats->addAction(f.toUpper());
        a->setCheckable(true);
        a->setChecked(options().format == f);
        formatGroup->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, f] { changeOptions([f](KeptOptions& o) { o.format = f; }); });
    }
    connect(menu.addAction(QStringLiteral("保存到…")), &QAction::triggered, this,
            &TfrmMain::chooseFolder);
    connect(menu.addAction(QStringLiteral("打开图片文件夹")), &QAction::triggered, this,
            &TfrmMain::openPictureFolder);
    menu.addSeparator();

    QAction* onTop = menu.addAction(QStringLiteral("置顶"));
    onTop->setCheckable(true);
    onTop->setChecked(options().stayOnTop);
    // Connected after setChecked, so that setting the first check mark does not count as a change
    // by the user.
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        changeOptions([on](KeptOptions& o) { o.stayOnTop = on; });
        // Read before the flag changes, since setWindowFlag hides the window; it is shown again
        // only if it was visible.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) show();
    });
    connect(menu.addAction(QStringLiteral("快捷键…")), &QAction::triggered, this,
            &TfrmMain::chooseShortcut);
    connect(menu.addAction(QStringLiteral("关于")), &QAction::triggered, this, [this] {
        const ScreenCursor::Suspended ownPointers;
        QMessageBox::about(this, QStringLiteral("关于 Tavrel白板"),
                           QStringLiteral("Tavrel白板 %1\n冻结屏幕，在上面批注并保存图片。")
                               .arg(QStringLiteral(WHITEBOARD_VERSION)));
    });

    const ScreenCursor::Suspended ownPointers; // the menu shows its own
    menu.exec(global);
}

// Without a keeper the change is dropped and options() stays at the defaults.
void TfrmMain::changeOptions(const std::function<void(KeptOptions&)>& change) {
    if (options_) options_->change(change);
}

// Unlike the W and K keys, which toggle once, the menu has to end on the chosen page when the
// other one is up, hence the two calls. Choosing the page already shown toggles it once, as its
// key does.
void TfrmMain::choosePage(Board::Page page) {
    if (board_.page() == page || board_.page() == Board::Page::Screen)
        board_.togglePage(page);
    else {
        board_.togglePage(page); // back to the screen first, then to the other page
        board_.togglePage(page);
    }
    // An open text box is closed without committing its text. The repaint comes last, to take in
    // what the toggles changed.
    view_->hideTextBox();
    view_->repaintChanges();
}

void TfrmMain::chooseFolder() {
    const ScreenCursor::Suspended ownPointers;
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("图片保存到"),
                                                             pictureFolder(options().folder));
    // Cancelling gives an empty string, and the kept folder stays.
    if (chosen.isEmpty()) return;
    changeOptions([chosen](KeptOptions& o) { o.folder = chosen; });
}

void TfrmMain::openPictureFolder() {
    const QString folder = pictureFolder(options().folder);
    // Makes the folder when no picture has been saved yet; for an existing one this does nothing.
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showErrorBox(QStringLiteral("No file manager could open \"%1\".").arg(folder));
}

// Leaves with a new key, with "none", or with nothing changed. The handlers write to the local
// variable chosen by reference, which holds because they run only while exec blocks here.
void TfrmMain::chooseShortcut() {
    const ScreenCursor::Suspended ownPointers;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("快捷键"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("开始或退出白板模式的全局快捷键:"), &dialog));
    // "none" is the option's word for no shortcut, not a key, so the field starts empty for it.
    auto* edit = new QKeySequenceEdit(
        QKeySequence::fromString(options().shortcut == QLatin1String("none") ? QString()
                                                                             : options().shortcut,
                                 QKeySequence::PortableText),
        &dialog);
    layout->addWidget(edit);
    auto* why = new QLabel(&dialog);
    layout->addWidget(why);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // A button with ResetRole triggers neither accepted nor rejected of the box, so it needs its
    // own handler to close the dialog.
    QPushButton* none =
        buttons->addButton(QStringLiteral("不用快捷键"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    QString chosen;
    connect(none, &QPushButton::clicked, &dialog, [&] {
        chosen = QStringLiteral("none");
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QKeySequence seq = edit->keySequence();
        // The field can take several combinations in a row, but only the first counts: "Ctrl+K,
        // Ctrl+B" becomes "Ctrl+K".
        const QString name =
            seq.isEmpty() ? QString() : QKeySequence(seq[0]).toString(QKeySequence::PortableText);
        QString reason;
        // A key that cannot be parsed keeps the dialog open with the reason under the field, so
        // the user can try another.
        if (!GlobalShortcut::parse(name, &reason)) {
            why->setText(reason);
            return;
        }
        chosen = name;
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted || chosen.isEmpty()) return;
    // Stored before grabbing, because grabShortcut reads the key from the options.
    changeOptions([chosen](KeptOptions& o) { o.shortcut = chosen; });
    grabShortcut();
}
