// The program's one window: its components and their layout, creation and closing, the
// routing of the child controls' events, and the composite repaint.

#include "UnitMain.h"

#include "DevicePixels.h"
#include "Palette.h"
#include "ScreenCursor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <tuple>

static void loadArtwork() {
    Q_INIT_RESOURCE(resources);
}

namespace {

// The toolbar panel takes every pointer event that reaches it, as a control with a window
// of its own does: nothing from the toolbar falls through to the layers beneath.
class TPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

QFont fontOf(const QString& face, int height) {
    TFont f;
    f.Name = face;
    f.Height = height;
    f.Charset = GB2312_CHARSET;
    return toQFont(f, FontUse::Controls);
}

} // namespace

namespace {
qreal primaryScale() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->devicePixelRatio() : 1.0;
}
} // namespace

TfrmMain::TfrmMain(std::unique_ptr<ScreenCapture> capture, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), board_(primaryScale()),
      capture_(std::move(capture)) {
    loadArtwork();
    setWindowTitle(QStringLiteral("Tavrel白板 v1.0"));
    setFont(fontOf(QStringLiteral("新宋体"), -12));
    setAttribute(Qt::WA_OpaquePaintEvent);
    board_.setDisplayFormat(capture_->pixelFormat());
    buildLayout();
    moveSettled_ = new QTimer(this);
    moveSettled_->setSingleShot(true);
    moveSettled_->setInterval(150);
    connect(moveSettled_, &QTimer::timeout, this, [this] {
        const QPoint kept = keepPanelOnScreen(pos());
        if (kept != pos()) move(kept);
    });
    FormCreate();
    // Screens come and go, and change, while the program runs.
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

QToolButton* TfrmMain::addToolbarButton(QWidget* bar, QButtonGroup* group, int tag,
                                        const char* hint, const char* icon, const char* objectName,
                                        bool showHint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setGeometry(25 * (tag - 1), 2, 25, 30); // the tag is the button's position
    b->setCheckable(true);
    b->setAutoRaise(true);
    // Read as PNG by name: no image plugins are loaded to find out what the files are.
    QIcon picture;
    for (const char* suffix : {"", "@2x"}) {
        QImageReader reader(
            QStringLiteral(":/icons/%1%2.png").arg(QLatin1String(icon), QLatin1String(suffix)),
            "PNG");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        image.setDevicePixelRatio(*suffix ? 2.0 : 1.0);
        picture.addPixmap(QPixmap::fromImage(image));
    }
    b->setIcon(picture);
    b->setIconSize(QSize(18, 18));
    b->setFocusPolicy(Qt::NoFocus); // the tool and thickness buttons take no keyboard focus
    b->setCursor(Qt::ArrowCursor);  // their own pointer, not the panel's
    if (showHint) b->setToolTip(QString::fromUtf8(hint));
    b->setMouseTracking(true);
    b->installEventFilter(this);
    group->addButton(b, tag);
    return b;
}

void TfrmMain::buildLayout() {
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(5, 0, 468, 84);
    Panel1->setAutoFillBackground(true);
    QPalette face = Panel1->palette();
    face.setColor(QPalette::Window, QColor::fromRgb(pixelFromColor(clBtnFace)));
    Panel1->setPalette(face); // the toolbars inherit the face
    Panel1->setCursor(Qt::SizeAllCursor);
    Panel1->installEventFilter(this);

    lbFont = new QLabel(QStringLiteral("字"), Panel1);
    lbFont->move(431, 37);
    lbFont->setCursor(Qt::PointingHandCursor);
    showLabelFont(); // the drawing colour and the text font

    imgColor = new QLabel(Panel1);
    imgColor->setPixmap(QPixmap::fromImage(palette::picture()));
    imgColor->setGeometry(0, 0, palette::width, palette::height);
    imgColor->setCursor(Qt::CrossCursor);

    btnStart = new QPushButton(QStringLiteral("开始"), Panel1);
    btnStart->setGeometry(319, 35, 46, 30);
    connect(btnStart, &QPushButton::clicked, this, &TfrmMain::btnStartClick);

    // A toolbar of grouped check buttons, one per table row; the settings' button is down.
    auto buttonBar = [&](QRect geometry, const auto& table, int down, bool showHints) {
        auto* bar = new QWidget(Panel1);
        bar->setGeometry(geometry);
        // A toolbar paints its face: the thickness bar covers the two left columns of "开始".
        bar->setAutoFillBackground(true);
        bar->setCursor(Qt::ArrowCursor);
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        for (const auto& b : table)
            addToolbarButton(bar, group, static_cast<int>(b.tag), b.hint, b.icon, b.objectName,
                             showHints);
        group->button(down)->setChecked(true);
        return std::pair(bar, group);
    };
    std::tie(ToolBar1, tools_) = buttonBar(QRect(216, 0, 361, 33), toolTable,
                                           static_cast<int>(board_.settings().tool), true);
    connect(tools_, &QButtonGroup::idClicked, this, &TfrmMain::StiftBtnClick);

    btnClose = new QPushButton(QStringLiteral("关"), Panel1);
    btnClose->setGeometry(396, 35, 25, 30);
    btnClose->setToolTip(QStringLiteral("关闭软件"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);

    // The thickness buttons' hints are set but not shown.
    std::tie(ToolBar2, thicknesses_) =
        buttonBar(QRect(216, 32, 105, 33), thicknessTable, board_.settings().thickness, false);
    connect(thicknesses_, &QButtonGroup::idClicked, this, &TfrmMain::Dicke1BtnClick);

    btnSave = new QPushButton(QStringLiteral("存"), Panel1);
    btnSave->setGeometry(367, 35, 25, 30);
    btnSave->setToolTip(QStringLiteral("保存图片"));
    connect(btnSave, &QPushButton::clicked, this, &TfrmMain::btnSaveClick);

    // The text box is a child of the window itself, above everything else.
    etIn = new TTextBox(this);
    etIn->setFrame(false); // a flat box: it draws a one-pixel black border of its own
    etIn->setGeometry(32, 168, 137, 18);
    etIn->hide();
    etIn->installEventFilter(this);

    // Pointer moves reach these controls without a button held, for the pointer shape.
    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(imgColor),
                       static_cast<QWidget*>(btnStart), ToolBar1, static_cast<QWidget*>(btnClose),
                       ToolBar2, static_cast<QWidget*>(btnSave)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    lbFont->installEventFilter(this);
    setMouseTracking(true);

    // The push buttons show their own pointer and take the keyboard focus by Tab only, in the
    // order "开始", "关", "存"; a click leaves the focus where it was, so that keys typed after
    // it reach no button.
    for (QPushButton* b : {btnStart, btnClose, btnSave}) {
        b->setCursor(Qt::ArrowCursor);
        b->setFocusPolicy(Qt::TabFocus);
    }
    setTabOrder(btnStart, btnClose);
    setTabOrder(btnClose, btnSave);

    // The components' names, as the rest of the program and its tests call them.
    const std::pair<QObject*, const char*> names[] = {
        {lbFont, "lbFont"},     {imgColor, "imgColor"}, {btnStart, "btnStart"},
        {ToolBar1, "ToolBar1"}, {btnClose, "btnClose"}, {ToolBar2, "ToolBar2"},
        {btnSave, "btnSave"},   {etIn, "etIn"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    btnStart->setFocus();
}

QSize TfrmMain::toolbarSize() const {
    return QSize(Panel1->width() + 10, Panel1->height() + 5);
}

QPoint TfrmMain::restPlace() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect primary = s ? s->geometry() : QRect(0, 0, 1920, 1080);
    return QPoint(primary.x() + primary.width() - toolbarSize().width(), primary.y() + 30);
}

void TfrmMain::keepToolbarOnScreen() {
    if (btnStartTag != 0) return; // whiteboard mode keeps the screen it started on
    for (const QScreen* s : QGuiApplication::screens())
        if (s->geometry().intersects(geometry())) return;
    move(restPlace());
}

QPoint TfrmMain::toDevice(QPointF logical) const {
    return toDevicePixel(logical, board_.scale());
}

void TfrmMain::setWindowSize(QSize size) {
    setFixedSize(size);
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

void TfrmMain::FormCreate() {
    setWindowSize(toolbarSize());
    move(restPlace());
    // The tool and the thickness start at 2: the Board's settings start there.
}

void TfrmMain::FormClose() {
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
// Events of the child controls

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == etIn) // no pointer handler: over the box the pointer stays as it was
        return type == QEvent::KeyPress && etInKeyPress(static_cast<QKeyEvent*>(event));
    // The second press of a double click is a press.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool mouse = press || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (watched == Panel1) {
        // Events that a child left unhandled come up to the panel: only its bare surface counts.
        if (mouse && !manualMove_ &&
            Panel1->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        if (press) {
            Panel1MouseDown(static_cast<QMouseEvent*>(event));
            return true;
        }
        if (type == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(event);
            if (manualMove_ && m->buttons()) followManualMove(m->globalPosition().toPoint());
            Panel1MouseMove();
        }
        if (type == QEvent::MouseButtonRelease) manualMove_ = false;
        return false;
    }
    if (watched == imgColor) {
        if (press) {
            imgColorMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        if (type == QEvent::MouseMove) imgColorMouseMove();
        return false;
    }
    if (watched == lbFont) { // no pointer handler either
        if (type == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            lbFont->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            lbFontClick();
        return false;
    }
    // What is left: the toolbars, their buttons, "开始", "存" and "关".
    if (type == QEvent::MouseMove) ToolBar1MouseMove();
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::repaintChanges() {
    for (const QRect& r : board_.takeDirty())
        update(logicalCover(r, board_.scale()));
}

// Every device pixel of the layers lands on one device pixel of the window: the composed
// pixels are drawn at the logical rectangle that covers exactly them.
void TfrmMain::paintEvent(QPaintEvent* event) {
    if (repaintAfterFirstPaint_) {
        repaintAfterFirstPaint_ = false;
        QTimer::singleShot(0, this, [this] { repaint(); });
    }
    const qreal s = board_.scale();
    const QRect window = deviceCover(rect(), s);
    const CompositeScene scene = board_.scene();
    QPainter painter(this);
    if (const QImage* picture = pictureShownAsIs(scene, window.size())) {
        for (const QRect& r : event->region()) {
            const QRect d = deviceCover(r, s) & window;
            painter.drawImage(logicalRect(d, s), *picture, d);
        }
        return;
    }
    // Composed band by band through a buffer of a few rows: no screen-sized buffer of its own
    // (the backing store already is one).
    for (const QRect& r : event->region())
        bands_.compose(
            deviceCover(r, s) & window, scene, [&](const QRect& part, const QImage& band) {
                painter.drawImage(logicalRect(part, s), band, QRect(QPoint(0, 0), part.size()));
            });
}
