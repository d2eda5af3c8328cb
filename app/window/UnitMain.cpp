// The window: its parts and their wiring, creation and closing, and its place on the screens.

#include "UnitMain.h"

#include "BoardView.h"
#include "FormLayout.h"
#include "TextBox.h"
#include "ToolbarPanel.h"
#include "WindowPlacement.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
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

QList<QRect> screenRects() {
    QList<QRect> rects;
    for (const QScreen* s : QGuiApplication::screens())
        rects << s->geometry();
    return rects;
}
} // namespace

TfrmMain::TfrmMain(std::unique_ptr<ScreenCapture> capture, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), board_(primaryScale(), formLayout::restLayers()),
      capture_(std::move(capture)) {
    loadArtwork();
    setWindowTitle(QStringLiteral("Tavrel白板 v1.0"));
    setFont(fontOf(QStringLiteral("新宋体"), -12));
    setAttribute(Qt::WA_OpaquePaintEvent); // the view paints all of it
    board_.setDisplayFormat(capture_->pixelFormat());

    // Bottom to top: the view, the panel, the text box.
    view_ = new TBoardView(board_, this);
    Panel1 = new TToolbarPanel(board_.settings(), this);
    view_->createTextBox();
    connect(Panel1, &TToolbarPanel::colourPressed, this, &TfrmMain::imgColorMouseDown);
    connect(Panel1, &TToolbarPanel::fontLabelClicked, this, &TfrmMain::lbFontClick);
    connect(Panel1, &TToolbarPanel::moveByHandTo, this,
            [this](QPoint to) { move(keepPanelOnScreen(to)); });
    connect(Panel1->startButton(), &QPushButton::clicked, this, &TfrmMain::btnStartClick);
    connect(Panel1->saveButton(), &QPushButton::clicked, this, &TfrmMain::btnSaveClick);
    connect(Panel1->closeButton(), &QPushButton::clicked, this, &TfrmMain::btnCloseClick);
    connect(Panel1->toolButtons(), &QButtonGroup::idClicked, this, &TfrmMain::StiftBtnClick);
    connect(Panel1->thicknessButtons(), &QButtonGroup::idClicked, this, &TfrmMain::Dicke1BtnClick);
    connect(view_, &TBoardView::controlKey, this, &TfrmMain::controlKey);
    Panel1->firstInTabOrder()->setFocus();

    moveSettled_ = new QTimer(this);
    moveSettled_->setSingleShot(true);
    moveSettled_->setInterval(150);
    connect(moveSettled_, &QTimer::timeout, this, [this] {
        const QPoint kept = keepPanelOnScreen(pos());
        if (kept != pos()) move(kept);
        rememberToolbarPlace();
    });
    FormCreate();
    watchScreens();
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
    setWindowSize(formLayout::restSize);
    move(restPlace());
    // The tool and the thickness start at 2: the Board's settings start there.
}

void TfrmMain::FormClose() {
    rememberToolbarPlace();
    board_.end();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TfrmMain::btnCloseClick() {
    close();
}

// ---------------------------------------------------------------------------------------
// The window's place

// Screens come and go, and change, while the program runs.
void TfrmMain::watchScreens() {
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &TfrmMain::keepToolbarOnScreen);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        keepToolbarOnScreen();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &TfrmMain::keepToolbarOnScreen);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &TfrmMain::keepToolbarOnScreen);
}

QPoint TfrmMain::restPlace() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return restPlaceOn(s ? s->geometry() : QRect(0, 0, 1920, 1080), formLayout::restSize);
}

void TfrmMain::keepToolbarOnScreen() {
    if (btnStartTag != Mode::Rest) return; // whiteboard mode keeps the screen it started on
    if (!meetsAnyScreen(geometry(), screenRects())) move(restPlace());
}

QPoint TfrmMain::keepPanelOnScreen(QPoint windowPos) const {
    return ::keepPanelOnScreen(windowPos, Panel1->geometry(), screenRects());
}

void TfrmMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The check waits for the move's end.
    if (isVisible() && !Panel1->movingByHand()) moveSettled_->start();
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
