#include "UnitMain.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
constexpr TColor clBtnFace = 0xF0F0F0;

QFont formFont() {
    TFont f;
    f.Name = QStringLiteral("新宋体");
    f.Height = -12;
    f.Charset = GB2312_CHARSET;
    return toQFont(f);
}
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Tavrel白板 v1.0"));
    setFont(formFont());
    setAttribute(Qt::WA_OpaquePaintEvent);
    Panel1 = new QWidget(this);
    Panel1->setGeometry(5, 0, 468, 84);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(pixelFromColor(clBtnFace)));
    Panel1->setPalette(pal);
    btnClose = new QPushButton(QStringLiteral("关"), Panel1);
    btnClose->setGeometry(396, 35, 25, 30);
    btnClose->setToolTip(QStringLiteral("关闭软件"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);
    FormCreate();
}

void TfrmMain::FormCreate() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    resize(Panel1->width() + 10, Panel1->height() + 5);
    move(screen.left() + screen.width() - width(), screen.top() + 30);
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

void TfrmMain::resizeEvent(QResizeEvent* event) {
    buffer_ = QImage(size(), QImage::Format_RGB32);
    QWidget::resizeEvent(event);
}

void TfrmMain::repaintLayerChanges() {
    std::vector<QRect> changes;
    imgBack.takeChanges(changes);
    imgEdit.takeChanges(changes);
    for (const QRect& r : changes) update(r);
}

void TfrmMain::paintEvent(QPaintEvent* event) {
    if (buffer_.size() != size()) buffer_ = QImage(size(), QImage::Format_RGB32);
    const CompositeScene scene{&imgBack, &imgEdit, false, {}, clBtnFace};
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        composeScene(buffer_, r, scene);
        painter.drawImage(r.topLeft(), buffer_, r);
    }
}
