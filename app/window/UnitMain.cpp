// The window: its parts and their wiring, creation and closing, its place and size. What the
// whiteboard session asks of it is in UnitMainSession.cpp.

#include "UnitMain.h"

#include "BoardView.h"
#include "Commands.h"
#include "FormLayout.h"
#include "LessonCommands.h"
#include "OptionsMenu.h"
#include "ScreenToFreeze.h"
#include "TextBox.h"
#include "ToolbarPanel.h"
#include "ToolbarPlace.h"
#include "WindowForCommands.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <utility>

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

TfrmMain::TfrmMain(std::unique_ptr<ScreenCapture> capture,
                   std::unique_ptr<WindowSystem> windowSystem, SessionTimes times, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), board_(primaryScale(), formLayout::restLayers()),
      windowSystem_(std::move(windowSystem)) {
    loadArtwork();
    setWindowTitle(QStringLiteral("Tavrel白板 v1.0"));
    setFont(fontOf(QStringLiteral("新宋体"), -12));
    setAttribute(Qt::WA_OpaquePaintEvent); // the view paints all of it
    board_.setDisplayFormat(capture->pixelFormat());

    // Bottom to top: the view, the panel, the text box.
    view_ = new TBoardView(board_, this);
    commandsHost_ = std::make_unique<WindowForCommands>(
        board_, *view_, *this, [this] { return screenToFreeze(options().screen); });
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
        times, this);
    commands_->takeLiveScreenBy([this](const Commands::LiveScreenAnswered& answered) {
        session_->liveScreen([answered](const ScreenCapture::Answer& answer) {
            answered(answer.picture, answer.error);
        });
    });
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
    connect(windowSystem_.get(), &WindowSystem::shortcutPressed, this,
            [this](WindowSystem::Shortcut which) {
                if (which == WindowSystem::Shortcut::Live)
                    toggleLiveMode();
                else
                    toggleWhiteboardMode();
            });
    Panel1->firstInTabOrder()->setFocus();
    Panel1->installEventFilter(this);
    FormCreate();
}

// The view listens to the board's document: it goes while the board is still there (the
// members go before the widget's children would).
TfrmMain::~TfrmMain() {
    delete view_;
    view_ = nullptr;
}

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

void TfrmMain::grabShortcuts() {
    optionsMenu_->useShortcutsOf(windowSystem_.get());
}

void TfrmMain::grabShortcut() {
    optionsMenu_->grabShortcut();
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

void TfrmMain::tellProblem(const QString& text) {
    view_->showNote(text, problemNoteMs);
}

void TfrmMain::openFiles(const QStringList& files) {
    commands_->lesson().openFiles(files);
}

void TfrmMain::repaintView() {
    view_->update();
}
