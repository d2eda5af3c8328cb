#include "UnitMain.h"

#include "Palette.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

static void loadArtwork() { Q_INIT_RESOURCE(resources); }

namespace {

constexpr TColor clBtnFace = 0xF0F0F0;

QFont fontOf(const QString& face, int height) {
    TFont f;
    f.Name = face;
    f.Height = height;
    f.Charset = GB2312_CHARSET;
    return toQFont(f);
}

} // namespace

TfrmMain::TfrmMain(std::unique_ptr<ScreenCapture> capture, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), capture_(std::move(capture)) {
    loadArtwork();
    setWindowTitle(QStringLiteral("Tavrel白板 v1.0"));
    setFont(fontOf(QStringLiteral("新宋体"), -12));
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildLayout();
    FormCreate();
}

QToolButton* TfrmMain::addToolButton(QWidget* bar, QButtonGroup* group, int position, int tag,
                                     const QString& hint, const QString& icon, bool showHint) {
    auto* b = new QToolButton(bar);
    b->setGeometry(25 * (position - 1), 2, 25, 30);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(icon)));
    b->setIconSize(QSize(18, 18));
    if (showHint) b->setToolTip(hint);
    b->setProperty("hint", hint);
    b->installEventFilter(this);
    group->addButton(b, tag);
    return b;
}

void TfrmMain::buildLayout() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(5, 0, 468, 84);
    Panel1->setAutoFillBackground(true);
    QPalette face = Panel1->palette();
    face.setColor(QPalette::Window, QColor::fromRgb(pixelFromColor(clBtnFace)));
    Panel1->setPalette(face);
    Panel1->setCursor(Qt::SizeAllCursor);
    Panel1->installEventFilter(this);

    lbFont = new QLabel(QStringLiteral("字"), Panel1);
    lbFont->setFont(fontOf(QStringLiteral("新宋体"), -27));
    QPalette red = lbFont->palette();
    red.setColor(QPalette::WindowText, QColor::fromRgb(pixelFromColor(clRed)));
    lbFont->setPalette(red);
    lbFont->setCursor(Qt::PointingHandCursor);
    lbFont->adjustSize();
    lbFont->move(459 - lbFont->width(), 37); // right-justified: the right edge stays at 459

    imgColor = new QLabel(Panel1);
    imgColor->setPixmap(QPixmap::fromImage(palette::picture()));
    imgColor->setGeometry(0, 0, palette::width, palette::height);
    imgColor->setCursor(Qt::CrossCursor);

    btnStart = new QPushButton(QStringLiteral("开始"), Panel1);
    btnStart->setGeometry(319, 35, 46, 30);
    connect(btnStart, &QPushButton::clicked, this, &TfrmMain::btnStartClick);

    ToolBar1 = new QWidget(Panel1);
    ToolBar1->setGeometry(216, 0, 361, 33);
    tools_ = new QButtonGroup(this);
    tools_->setExclusive(true);
    struct ToolSpec { const char* hint; const char* icon; };
    const ToolSpec toolSpecs[10] = {
        {"橡皮擦", "eraser"}, {"笔", "pen"}, {"直线", "line"}, {"矩形", "rectangle"},
        {"填充矩形", "filled-rectangle"}, {"椭圆", "ellipse"}, {"填充椭圆", "filled-ellipse"},
        {"箭头", "arrow"}, {"双向箭头", "double-arrow"}, {"文本", "text"}};
    for (int i = 0; i < 10; ++i)
        addToolButton(ToolBar1, tools_, i + 1, i + 1, QString::fromUtf8(toolSpecs[i].hint),
                      QString::fromLatin1(toolSpecs[i].icon), true);
    tools_->button(2)->setChecked(true);
    connect(tools_, &QButtonGroup::idClicked, this, &TfrmMain::StiftBtnClick);

    btnClose = new QPushButton(QStringLiteral("关"), Panel1);
    btnClose->setGeometry(396, 35, 25, 30);
    btnClose->setToolTip(QStringLiteral("关闭软件"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);

    ToolBar2 = new QWidget(Panel1);
    ToolBar2->setGeometry(216, 32, 105, 33);
    thicknesses_ = new QButtonGroup(this);
    thicknesses_->setExclusive(true);
    for (int i = 1; i <= 4; ++i)
        addToolButton(ToolBar2, thicknesses_, i, i, QStringLiteral("%1号").arg(i),
                      QStringLiteral("thickness%1").arg(i), false);
    thicknesses_->button(2)->setChecked(true);
    connect(thicknesses_, &QButtonGroup::idClicked, this, &TfrmMain::Dicke1BtnClick);

    btnSave = new QPushButton(QStringLiteral("存"), Panel1);
    btnSave->setGeometry(367, 35, 25, 30);
    btnSave->setToolTip(QStringLiteral("保存图片"));

    btnStart->setFocus();
}

QRect TfrmMain::primaryScreen() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1920, 1080);
}

void TfrmMain::FormCreate() {
    resize(Panel1->width() + 10, Panel1->height() + 5);
    move(primaryScreen().width() - width(), 30);
    thickness = 2;
    tool = 2;
}

void TfrmMain::FormClose() {
    imgBack.Clear();
    imgEdit.Clear();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TfrmMain::btnCloseClick() { close(); }

void TfrmMain::StiftBtnClick(int tag) { tool = tag; }

void TfrmMain::Dicke1BtnClick(int tag) {
    thickness = tag;
    imgEdit.Canvas().Pen.SetWidth(PenWidths[static_cast<std::size_t>(thickness)]);
    shSchwamm.setWidth(6 * PenWidths[static_cast<std::size_t>(thickness)]);
    shSchwamm.setHeight(shSchwamm.width());
    repaintLayerChanges();
}

void TfrmMain::btnStartClick() {
    const QRect screen = primaryScreen();
    if (btnStartTag == 0) {
        btnStartTag = 1;
        btnStart->setText(QStringLiteral("退出"));
        savedLeft = x();
        savedTop = y();
        move(screen.width(), y());
        resize(screen.width(), screen.height());
        imgBack.SetSize(screen.width(), screen.height());
        imgEdit.SetSize(screen.width(), screen.height());
        QCoreApplication::processEvents();
        // A window manager may pull the window back on screen: take it out of view for
        // sure, and make certain the server has done so before the screen is read.
        hide();
        QCoreApplication::processEvents();
        waitForWindowSystem();
        QThread::msleep(200);
        try {
            CaptureScreen();
        } catch (...) {
            // Nothing may stay out of view: back to rest, then report.
            btnStartTag = 0;
            btnStart->setText(QStringLiteral("开始"));
            resize(Panel1->width() + 10, Panel1->height() + 5);
            move(savedLeft, savedTop);
            show();
            throw;
        }
        move(0, 0);
        Panel1->move(screen.width() - Panel1->width(), 0);
        show();
        raise();
        activateWindow();
        TCanvas& c = imgEdit.Canvas();
        c.Pen.SetWidth(PenWidths[static_cast<std::size_t>(thickness)]);
        c.Pen.SetMode(TPenMode::pmCopy);
        c.Pen.SetStyle(TPenStyle::psSolid);
    } else {
        move(savedLeft, savedTop);
        Panel1->move(5, 0);
        imgBack.Clear();
        imgEdit.Clear();
        resize(Panel1->width() + 10, Panel1->height() + 5);
        btnStartTag = 0;
        btnStart->setText(QStringLiteral("开始"));
    }
    update();
}

void TfrmMain::CaptureScreen() {
    const QRect screen = primaryScreen();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect devicePixels(QPoint(0, 0), screen.size() * ratio);
    const QImage picture = capture_->grab(devicePixels);
    imgBack.SetPicture(picture, capture_->bitsPerPixel());
    imgEdit.SetPicture(picture, capture_->bitsPerPixel());
}

void TfrmMain::Panel1MouseDown() {
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress) {
        Panel1MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::repaintLayerChanges() {
    std::vector<QRect> changes;
    imgBack.takeChanges(changes);
    imgEdit.takeChanges(changes);
    for (const QRect& r : changes) update(r);
}

void TfrmMain::paintEvent(QPaintEvent* event) {
    if (buffer_.size() != size()) buffer_ = QImage(size(), QImage::Format_RGB32);
    const CompositeScene scene{&imgBack, &imgEdit, shSchwammVisible, shSchwamm, clBtnFace};
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        composeScene(buffer_, r, scene);
        painter.drawImage(r.topLeft(), buffer_, r);
    }
}
