// The window: its parts and their wiring, creation and closing, and what the whiteboard
// session asks of it.

#include "UnitMain.h"

#include "BoardView.h"
#include "Commands.h"
#include "DevicePixels.h"
#include "ErrorBox.h"
#include "FormLayout.h"
#include "LessonCommands.h"
#include "LiveSurface.h"
#include "OptionsMenu.h"
#include "ScreenGeometry.h"
#include "ScreenToFreeze.h"
#include "TextBox.h"
#include "ToolbarPanel.h"
#include "ToolbarPlace.h"
#include "WindowActivation.h"
#include "WindowForCommands.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

static void loadArtwork() {
    Q_INIT_RESOURCE(resources);
}

namespace {
QFont fontOf(const QString& face, int height) {
    TFont f;
    f.Name = face;
    f.Height = height;
    f.Charset = GB2312_CHARSET;
    return toQFont(f, FontUse::Controls);
}

qreal primaryScale() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->devicePixelRatio() : 1.0;
}
} // namespace

TfrmMain::TfrmMain(std::unique_ptr<ScreenCapture> capture, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), board_(primaryScale(), formLayout::restLayers()) {
    loadArtwork();
    setWindowTitle(QStringLiteral("Tavrel白板 v1.0"));
    setFont(fontOf(QStringLiteral("新宋体"), -12));
    setAttribute(Qt::WA_OpaquePaintEvent); // the view paints all of it
    board_.setDisplayFormat(capture->pixelFormat());

    // Bottom to top: the view, the panel, the text box.
    view_ = new TBoardView(board_, this);
    commandsHost_ = std::make_unique<WindowForCommands>(board_, *view_, *this);
    commands_ = new Commands(
        board_, *commandsHost_, [this]() -> const KeptOptions& { return options(); }, this);
    Panel1 = new TToolbarPanel(board_.settings(), *commands_, this);
    view_->createTextBox();
    optionsMenu_ = new OptionsMenu(*this, *commands_);
    place_ = new ToolbarPlace(
        *this, *Panel1, [this] { return mode() == Mode::Rest; },
        [this] { return Panel1->movingByHand(); });
    session_ = new WhiteboardSession(
        board_, std::move(capture), *this, [this] { return screenToFreeze(options().screen); },
        this);
    commands_->takeLiveScreenBy([this] { return session_->liveScreen(); });
    commands_->startWithBy(
        [this](std::vector<Board::OpenedPage> pages) { session_->startWith(std::move(pages)); });

    connect(Panel1, &TToolbarPanel::colourPressed, commands_, &Commands::imgColorMouseDown);
    connect(Panel1, &TToolbarPanel::fontLabelClicked, commands_, &Commands::lbFontClick);
    connect(Panel1, &TToolbarPanel::moveByHandTo, this,
            [this](QPoint to) { move(place_->keepPanelOnScreen(to)); });
    connect(Panel1, &TToolbarPanel::menuRequested, optionsMenu_, &OptionsMenu::show);
    connect(Panel1->startButton(), &QPushButton::clicked, this, &TfrmMain::btnStartClick);
    connect(Panel1->closeButton(), &QPushButton::clicked, this, &TfrmMain::btnCloseClick);
    connect(view_, &TBoardView::boardKey, commands_, &Commands::runKey);
    connect(view_, &TBoardView::eraserEnd, commands_, &Commands::useEraserEnd);
    connect(commands_, &Commands::labelFontChanged, Panel1, &TToolbarPanel::showLabelFont);
    connect(commands_, &Commands::endRequested, this, &TfrmMain::toggleWhiteboardMode);
    connect(commands_, &Commands::saved, this, &TfrmMain::drawingChanged);
    connect(commands_, &Commands::saved, this, &TfrmMain::pagesSaved);
    connect(commands_, &Commands::pdfsWritten, this, [this] {
        if (closeWhenWritten_) close();
    });
    connect(view_, &TBoardView::boardChanged, this, &TfrmMain::drawingChanged);
    connect(optionsMenu_, &OptionsMenu::liveRequested, this, &TfrmMain::toggleLiveMode);
    connect(optionsMenu_, &OptionsMenu::bigButtonsChosen, this, &TfrmMain::useBigButtons);
    connect(optionsMenu_, &OptionsMenu::inkChosen, this, [this](InkOptions pen, InkOptions mouse) {
        view_->setInk({pen.smooth, pen.recognise}, {mouse.smooth, mouse.recognise});
    });
    connect(optionsMenu_, &OptionsMenu::shortcutTrouble, Panel1, &QWidget::setToolTip);
    connect(optionsMenu_, &OptionsMenu::shortcutInUse, Panel1, &TToolbarPanel::showShortcut);
    Panel1->firstInTabOrder()->setFocus();
    Panel1->installEventFilter(this);
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

QPushButton* TfrmMain::startButton() const {
    return Panel1->startButton();
}
QLineEdit* TfrmMain::textBox() const {
    return view_->textBox();
}
QLabel* TfrmMain::fontLabel() const {
    return Panel1->fontLabel();
}
QButtonGroup* TfrmMain::toolButtons() const {
    return Panel1->toolButtons();
}
QButtonGroup* TfrmMain::thicknessButtons() const {
    return Panel1->thicknessButtons();
}

void TfrmMain::FormCreate() {
    setWindowSize(restSize());
    move(place_->restPlace());
}

void TfrmMain::FormClose() {
    place_->remember();
    board_.end();
    emit drawingDropped();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A lesson's PDF being written is finished first: the window closes once it is.
    if (commands_->writingPdf()) {
        event->ignore();
        closeWhenWritten_ = true;
        // Until the PDF's own note replaces it, just before the window closes.
        tellUser(QCoreApplication::translate("WhiteboardMode", "Closing once the PDF is written…"),
                 0);
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::tellUser(const QString& text, int hideAfterMs) {
    if (mode() != Mode::Rest) {
        view_->showNote(text, hideAfterMs);
        return;
    }
    QToolTip::showText(mapToGlobal(QPoint(0, height())), text, this, QRect(), hideAfterMs);
}

void TfrmMain::btnStartClick() {
    session_->startOrEnd();
}

// "关" and --quit wait for a start under way (the toolbar says "等待…" while the desktop asks):
// the window never closes in the middle of one.
void TfrmMain::btnCloseClick() {
    session_->whenSettled([this] {
        if (session_->mayClose()) close();
    });
}

void TfrmMain::quit() {
    session_->whenSettled([this] { close(); });
}

void TfrmMain::toggleWhiteboardMode() {
    session_->toggle();
}

void TfrmMain::toggleLiveMode() {
    session_->live();
}

void TfrmMain::comeForward() {
    session_->whenSettled([this] { // not shown before a start under way has its picture
        show();
        raise();
        activateWindow();
    });
}

void TfrmMain::useOptions(OptionsKeeper* keeper) {
    optionsMenu_->useOptions(keeper);
    place_->useKept(keeper);
}

void TfrmMain::useShortcut(GlobalShortcut* shortcut) {
    optionsMenu_->useShortcut(shortcut);
}

void TfrmMain::useLiveShortcut(GlobalShortcut* shortcut) {
    optionsMenu_->useLiveShortcut(shortcut);
}

const KeptOptions& TfrmMain::options() const {
    return optionsMenu_->options();
}

void TfrmMain::fillOptionsMenu(QMenu& menu) {
    optionsMenu_->fill(menu);
}

// ---------------------------------------------------------------------------------------
// The window's place and size

void TfrmMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    place_->moved();
}

void TfrmMain::setWindowSize(QSize size) {
    setFixedSize(size);
    view_->setGeometry(QRect(QPoint(0, 0), size));
    // Qt scales an unset size increment (1) with the screen: at 150 % the window manager allows
    // only sizes in steps of 2 from the base size. The base is the size itself, which keeps an
    // odd size (717 pixels for the toolbar at 150 %) reachable.
    if (QWindow* w = windowHandle()) w->setBaseSize(size);
}

void TfrmMain::showEvent(QShowEvent* event) {
    // The window system's window exists from the first show on (made before then, it would
    // take its position without the frame, which the window manager's move mishandles).
    if (QWindow* w = windowHandle()) w->setBaseSize(size());
    QWidget::showEvent(event);
}

QSize TfrmMain::restSize() const {
    return Panel1->size() + (formLayout::restSize - formLayout::Panel1.size());
}

// At rest the window keeps its right edge where it was (the toolbar grows to the left and
// down); in whiteboard and live mode the panel keeps the screen's top-right corner.
void TfrmMain::useBigButtons(bool on) {
    const int factor = on ? 2 : 1;
    if (Panel1->sizeFactor() == factor) return;
    const int right = x() + width();
    Panel1->setSizeFactor(factor);
    if (mode() == Mode::Rest) {
        setWindowSize(restSize());
        Panel1->move(formLayout::Panel1.topLeft());
        move(place_->keepPanelOnScreen(QPoint(right - width(), y())));
    } else {
        Panel1->move(width() - Panel1->width(), 0);
        if (mode() == Mode::Live && passingThrough()) takeInputOn(true);
    }
}

void TfrmMain::placeAtRest() {
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    setWindowSize(restSize());
    move(savedLeft, savedTop);
    Panel1->move(formLayout::Panel1.topLeft());
}

// ---------------------------------------------------------------------------------------
// What the session asks of the window

void TfrmMain::showMode(bool whiteboard) {
    startButton()->setText(whiteboard ? QStringLiteral("退出") : QStringLiteral("开始"));
    view_->setWhiteboardMode(whiteboard);
    Panel1->setWhiteboardMode(whiteboard);
    view_->showNote({});
    commands_->setWhiteboardMode(whiteboard && !board_.isLive()); // no pages over live ink
    commands_->setDrawing(whiteboard);
}

void TfrmMain::goOutOfView() {
    view_->hideTextBox(); // a box opened at rest goes, its text unpainted
    savedLeft = x();
    savedTop = y();
    hide();
}

// Full screen on the frozen's output: window managers and compositors put it above panels and
// docks, without decorations.
void TfrmMain::placeOverScreen(QScreen* frozen) {
    const QRect screen = frozen->geometry(); // logical size, device top-left
    if (QWindow* w = windowHandle()) w->setScreen(frozen);
    setWindowSize(screen.size());
    move(screen.topLeft());
    Panel1->move(screen.width() - Panel1->width(), 0);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

// In the wait the backing store is had at the full size; the panel as whiteboard mode shows it
// ("退出") is painted once into a throwaway picture, so that what its first paint would meet
// first (the captions' glyphs, the style's pictures) is had then.
QSize TfrmMain::beginPaintMemory() {
    return paintMemory_.begin(*this);
}

void TfrmMain::finishPaintMemory() {
    paintMemory_.finish();
    QImage panel(Panel1->size() * devicePixelRatio(), QImage::Format_RGB32);
    panel.setDevicePixelRatio(devicePixelRatio());
    Panel1->render(&panel);
}

void TfrmMain::showOverScreen() {
    show();
}

void TfrmMain::showFrozen(QScreen* frozen) {
    showActivated(*this);
    view_->setFocus(Qt::OtherFocusReason); // keys reach no button in whiteboard mode
    // On screens of fewer than 24 bits Qt's first flush of the grown window leaves stray copies
    // of the toolbar's captions on it: the window is painted once more after that flush.
    if (frozen->depth() < 24) view_->repaintAfterNextPaint();
    repaintView();
    emit whiteboardStarted();
}

void TfrmMain::showAtRest(bool waiting) {
    placeAtRest();
    if (waiting) startButton()->setText(QStringLiteral("等待…"));
    show();
    repaintView();
}

void TfrmMain::rememberKeyboard() {
    previousKeyboard_.remember(static_cast<std::uint32_t>(winId()));
}

// The keyboard goes back before the window changes size (on sway the hand-over undoes a change
// of size just before it, PreviousKeyboard.h); from live mode, whose ink window makes way for a
// new toolbar window, once that is on the screen (a desktop gives a new window the keyboard).
void TfrmMain::showEnded(bool keyboardBack) {
    const bool wasInk = testAttribute(Qt::WA_TranslucentBackground);
    PreviousKeyboard noted = previousKeyboard_;
    previousKeyboard_.forget();
    if (keyboardBack && !wasInk) noted.giveBack();
    if (wasInk) becomeInkWindow(false);
    Panel1->show();
    placeAtRest();
    if (wasInk) show();
    view_->hideTextBox();
    startButton()->setFocus(Qt::OtherFocusReason); // Space or Enter starts again
    emit drawingDropped();
    repaintView();
    if (keyboardBack && wasInk) whenOnScreen(*this, [noted]() mutable { noted.giveBack(); });
}

void TfrmMain::showNote(const QString& text) {
    view_->showNote(text);
}

void TfrmMain::showError(const QString& text) {
    showErrorBox(text);
}

QString TfrmMain::liveUnavailable() {
    if (liveInkCanBeShown()) return {};
    return QCoreApplication::translate(
        "WhiteboardMode", "Live mode needs a compositing manager to show the ink over the running "
                          "screen, and none runs on this desktop. Start one (for example picom) or "
                          "use whiteboard mode (\"开始\").");
}

void TfrmMain::becomeInkWindow(bool ink) {
    hide();
    // A Wayland desktop's window manager gives the keyboard only to windows it manages, and
    // passes the pointer through by the input region: there the ink is a managed full-screen
    // window.
    setWindowFlag(Qt::X11BypassWindowManagerHint, ink && !isWaylandSession());
    setAttribute(Qt::WA_TranslucentBackground, ink);
    destroy(); // the next show makes the native window with (or without) its alpha channel
}

void TfrmMain::showLive(QScreen* screen) {
    view_->hideTextBox(); // a box opened at rest goes, its text unpainted
    savedLeft = x();
    savedTop = y();
    becomeInkWindow(true);
    const QRect g = screen->geometry(); // logical size, device top-left
    setWindowSize(g.size());
    move(g.topLeft());
    if (liveInkFullScreen()) setWindowState(windowState() | Qt::WindowFullScreen);
    Panel1->move(g.width() - Panel1->width(), 0);
    create();
    if (QWindow* w = windowHandle()) w->setScreen(screen);
    show();
    raise();
    passThrough(false);
    repaintView();
}

void TfrmMain::takeInputOn(bool panelOnly) {
    const QWindow* w = windowHandle();
    if (!w) return;
    const qreal s = devicePixelRatioF();
    setInputRegion(*w, panelOnly ? QRegion(deviceCover(Panel1->geometry(), s))
                                 : QRegion(deviceCover(rect(), s)));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The view hears of no leave when the pointer goes onto the panel, its child.
    if (watched == Panel1 && event->type() == QEvent::Enter) view_->pointerLeft();
    // The panel dragged while passing through: the pointer still reaches it where it is now.
    if (watched == Panel1 && event->type() == QEvent::Move && mode() == Mode::Live &&
        passingThrough())
        takeInputOn(true);
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::passThrough(bool passing) {
    takeInputOn(passing);
    if (passing) {
        view_->hideTextBox();
        previousKeyboard_.lend();
    } else {
        showActivated(*this);
        view_->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmMain::hidePanel(bool hidden) {
    Panel1->setVisible(!hidden);
    view_->setOverlaysHidden(hidden); // the laser and the spotlight are not saved either
    if (hidden) {
        view_->showNote({});
        repaint(); // on the screen before the capture's wait begins
    }
}

void TfrmMain::tellProblem(const QString& text) {
    view_->showNote(text, problemNoteMs);
}

void TfrmMain::openFiles(const QStringList& files) {
    commands_->lesson().openFiles(files);
}

void TfrmMain::repaintView() {
    view_->update();
}
