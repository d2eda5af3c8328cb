#include "ToolbarPanel.h"

#include "BoardKeys.h"
#include "Commands.h"
#include "FormLayout.h"
#include "LongPress.h"
#include "Palette.h"
#include "ScreenCursor.h"
#include "ToolLook.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <utility>

namespace {
// A toolbar icon in its two sizes, read as PNG by name: no image plugins are loaded to find
// out what the files are.
QIcon barIcon(const char* name) {
    QIcon icon;
    for (const char* suffix : {"", "@2x"}) {
        QImageReader reader(
            QStringLiteral(":/icons/%1%2.png").arg(QLatin1String(name), QLatin1String(suffix)),
            "PNG");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        image.setDevicePixelRatio(*suffix ? 2.0 : 1.0);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
} // namespace

TToolbarPanel::TToolbarPanel(const DrawingSettings& settings, const Commands& commands,
                             QWidget* window)
    : QWidget(window) {
    setObjectName(QStringLiteral("Panel1"));
    setGeometry(formLayout::Panel1);
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor::fromRgb(pixelFromColor(clBtnFace)));
    setPalette(face); // the toolbars inherit the face
    setCursor(Qt::SizeAllCursor);
    setMouseTracking(true);
    buildControls(settings, commands);
    buildSecondRow(commands);
    // Last, so that it sees each press first.
    longPress_ = new LongPress(this);
    longPress_->watch(this);
    for (QWidget* w : findChildren<QWidget*>())
        longPress_->watch(w);
    connect(longPress_, &LongPress::held, this, &TToolbarPanel::menuRequested);
}

// Each of the second row's buttons does what its command does (a tool's is checked with it);
// the tools' commands get no picture of their own, so that the menu stays as it was.
void TToolbarPanel::buildSecondRow(const Commands& commands) {
    ToolBar3 = new QWidget(this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setGeometry(formLayout::ToolBar3);
    ToolBar3->setAutoFillBackground(true);
    ToolBar3->setCursor(Qt::ArrowCursor);
    ToolBar3->hide();
    const std::pair<QAction*, const char*> row[] = {
        {commands.tool(Tool::Highlighter), "highlighter"},
        {commands.tool(Tool::Laser), "laser"},
        {commands.spotlight(), "spotlight"},
        {commands.tool(Tool::NumberedMark), "marks"},
        {commands.tool(Tool::Select), "select"},
        {commands.tool(Tool::StrokeEraser), "stroke-eraser"},
        {commands.forKey({BoardKey::Undo}), "undo"},
        {commands.forKey({BoardKey::Redo}), "redo"},
        {commands.clearPage(), "clear-page"},
        {commands.forKey({BoardKey::TurnPage, 1}), "next-page"},
        {commands.forKey({BoardKey::TurnPage, -1}), "previous-page"},
    };
    int position = 1;
    for (const auto& [action, icon] : row) {
        auto* b = new QToolButton(ToolBar3);
        b->setObjectName(QString::fromLatin1(icon));
        b->setGeometry(formLayout::barButtonAt(position++));
        b->setIcon(barIcon(icon));
        b->setIconSize(formLayout::barIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::ArrowCursor);
        b->setCheckable(action->isCheckable());
        b->setChecked(action->isChecked());
        b->setEnabled(action->isEnabled());
        b->setMouseTracking(true);
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, action, [action, b] {
            action->trigger();
            b->setChecked(action->isChecked()); // a click on a checked tool keeps it checked
        });
        connect(action, &QAction::toggled, b, &QToolButton::setChecked);
        connect(action, &QAction::changed, b, [action, b] { b->setEnabled(action->isEnabled()); });
    }
    // The chosen tool that has no button of the design: its picture on the bare surface.
    chosenTool_ = new QLabel(this);
    chosenTool_->setObjectName(QStringLiteral("chosenTool"));
    chosenTool_->setGeometry(formLayout::chosenTool);
    chosenTool_->setScaledContents(true);
    chosenTool_->hide();
    for (const ToolRow& t : toolTable) {
        QAction* a = commands.tool(t.tag);
        const bool hasButton = t.button;
        connect(a, &QAction::toggled, this, [this, a, hasButton](bool on) {
            if (on) showChosenTool(a, hasButton);
        });
        if (a->isChecked()) showChosenTool(a, hasButton);
    }
}

void TToolbarPanel::showChosenTool(const QAction* tool, bool hasButton) {
    const Tool tag = static_cast<Tool>(tool->data().toInt());
    const char* icon = toolRow(tag).icon;
    if (hasButton || !icon) {
        chosenTool_->hide();
        return;
    }
    chosenTool_->setPixmap(barIcon(icon).pixmap(formLayout::barIcon * factor_));
    chosenTool_->setToolTip(tool->toolTip());
    chosenTool_->show();
    chosenTool_->raise();
}

QToolButton* TToolbarPanel::addBarButton(QWidget* bar, QButtonGroup* group, QAction* action,
                                         const ButtonLook& look, const QString& hint,
                                         const QString& key) {
    action->setIcon(barIcon(look.icon));
    action->setToolTip(QStringLiteral("%1 (%2)").arg(hint, key));
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(look.objectName));
    b->setGeometry(formLayout::barButtonAt(look.tag)); // the tag is the button's position
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setIconSize(formLayout::barIcon);
    b->setFocusPolicy(Qt::NoFocus); // the tool and thickness buttons take no keyboard focus
    b->setCursor(Qt::ArrowCursor);  // their own pointer, not the panel's
    b->setMouseTracking(true);
    b->installEventFilter(this);
    group->addButton(b, look.tag);
    return b;
}

// A toolbar of grouped check buttons; a toolbar paints its face (the thickness bar covers the
// two left columns of "开始").
QWidget* TToolbarPanel::buttonBar(const QRect& geometry, QButtonGroup* group) {
    auto* bar = new QWidget(this);
    bar->setGeometry(geometry);
    bar->setAutoFillBackground(true);
    bar->setCursor(Qt::ArrowCursor);
    group->setExclusive(true);
    return bar;
}

void TToolbarPanel::buildControls(const DrawingSettings& settings, const Commands& commands) {
    // In creation order: a later control lies above an earlier one.
    lbFont = new QLabel(QStringLiteral("字"), this);
    lbFont->move(formLayout::lbFont);
    lbFont->setCursor(Qt::PointingHandCursor);
    showLabelFont(settings.labelFont);

    imgColor = new QLabel(this);
    imgColor->setPixmap(QPixmap::fromImage(palette::picture()));
    imgColor->setGeometry(QRect(formLayout::imgColor, QSize(palette::width, palette::height)));
    imgColor->setCursor(Qt::CrossCursor);

    btnStart = new QPushButton(QStringLiteral("开始"), this);
    btnStart->setGeometry(formLayout::btnStart);

    tools_ = new QButtonGroup(this);
    ToolBar1 = buttonBar(formLayout::ToolBar1, tools_);
    for (const ToolRow& row : toolTable) {
        if (!row.button) continue;
        const ButtonLook t = buttonLookOf(row);
        addBarButton(ToolBar1, tools_, commands.tool(row.tag), t, QString::fromUtf8(t.hint),
                     boardKeyText({BoardKey::Tool, t.tag}));
    }

    btnClose = new QPushButton(QStringLiteral("关"), this);
    btnClose->setGeometry(formLayout::btnClose);
    btnClose->setToolTip(QStringLiteral("关闭软件"));

    // The thickness buttons' hints give the line's width (in the window's pixels) and the key.
    thicknesses_ = new QButtonGroup(this);
    ToolBar2 = buttonBar(formLayout::ToolBar2, thicknesses_);
    for (const ButtonLook& t : thicknessLooks)
        addBarButton(ToolBar2, thicknesses_, commands.thickness(t.tag), t,
                     QStringLiteral("线宽 %1 像素").arg(PenWidths[static_cast<std::size_t>(t.tag)]),
                     boardKeyText({BoardKey::Thickness, t.tag}));

    btnSave = new QPushButton(QStringLiteral("存"), this);
    btnSave->setGeometry(formLayout::btnSave);
    btnSave->setToolTip(QStringLiteral("保存图片 (%1)").arg(boardKeyText({BoardKey::Save})));
    connect(btnSave, &QPushButton::clicked, commands.save(), &QAction::trigger);

    // Pointer moves reach these controls without a button held, for the pointer shape.
    for (QWidget* w : {static_cast<QWidget*>(imgColor), static_cast<QWidget*>(btnStart), ToolBar1,
                       static_cast<QWidget*>(btnClose), ToolBar2, static_cast<QWidget*>(btnSave)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    lbFont->installEventFilter(this);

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
        {btnSave, "btnSave"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

QWidget* TToolbarPanel::firstInTabOrder() const {
    return btnStart;
}

void TToolbarPanel::showShortcut(const QString& key) {
    const QString hint = QStringLiteral("开始或结束白板模式");
    btnStart->setToolTip(key.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, key));
}

void TToolbarPanel::showLabelFont(const TFont& font) {
    labelFont_ = font;
    lbFont->setFont(toQFont(font, FontUse::Controls));
    QPalette pal = lbFont->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(pixelFromColor(font.Color)));
    lbFont->setPalette(pal);
    lbFont->adjustSize();
    // Right-justified.
    lbFont->move(formLayout::lbFontRight * factor_ - lbFont->width(), lbFont->y());
}

// Each control's place at the design's size is kept on it the first time, and every size is
// taken from there: switching back and forth never drifts.
void TToolbarPanel::setSizeFactor(int factor) {
    if (factor == factor_) return;
    const char* const designed = "designedGeometry";
    QList<QWidget*> all = findChildren<QWidget*>();
    all.prepend(this);
    for (QWidget* w : all) {
        if (!w->property(designed).isValid()) w->setProperty(designed, w->geometry());
        const QRect g = w->property(designed).toRect();
        const QPoint at = w == this ? pos() : g.topLeft() * factor;
        w->setGeometry(QRect(at, g.size() * factor));
        if (auto* b = qobject_cast<QToolButton*>(w)) b->setIconSize(formLayout::barIcon * factor);
    }
    // The big toolbar has its second row below the design's rows.
    const bool big = factor > 1;
    ToolBar3->setVisible(big);
    if (big) resize(width(), height() + formLayout::ToolBar3.height() * factor);
    factor_ = factor;
    if (chosenTool_->isVisible())
        chosenTool_->setPixmap(chosenTool_->pixmap().scaled(formLayout::barIcon * factor));
    // The captions' font, larger with the buttons; at the design's size the window's again
    // (a font that sets nothing inherits all). "字" keeps the font it shows.
    QFont caption;
    if (factor > 1) {
        caption = window()->font();
        caption.setPixelSize(caption.pixelSize() * factor);
    }
    setFont(caption);
    const QImage picture = palette::picture();
    imgColor->setPixmap(QPixmap::fromImage(
        picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    showLabelFont(labelFont_);
}

// ---------------------------------------------------------------------------------------
// The bare surface. Events a child left unhandled come up to the panel too: only presses
// and moves where no child lies count as the surface's (and every event while the panel
// follows the pointer by hand).

void TToolbarPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The right button opens the options menu (contextMenuEvent): a move begun by the window
    // system would take the pointer first, and the menu would never come.
    if (event->button() == Qt::RightButton && !moveByHand_) return;
    if (moveByHand_ || !childAt(event->position().toPoint())) Panel1MouseDown(event);
}

// The second press of a double click is a press.
void TToolbarPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TToolbarPanel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (draggedOverPicture_ && (event->buttons() & Qt::LeftButton)) {
        dragOverPictureTo(event->globalPosition().toPoint());
        return;
    }
    if (!moveByHand_ && childAt(event->position().toPoint())) return;
    if (moveByHand_ && event->buttons())
        emit moveByHandTo(event->globalPosition().toPoint() - moveGrab_);
    Panel1MouseMove();
}

void TToolbarPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    moveByHand_ = false;
    draggedOverPicture_ = false;
}

void TToolbarPanel::setWhiteboardMode(bool on) {
    whiteboardMode_ = on;
    draggedOverPicture_ = false;
}

void TToolbarPanel::dragOverPictureTo(QPoint global) {
    const QWidget* over = parentWidget();
    if (!over) return;
    const QPoint wanted = over->mapFromGlobal(global) - moveGrab_;
    move(std::clamp(wanted.x(), 0, std::max(0, over->width() - width())),
         std::clamp(wanted.y(), 0, std::max(0, over->height() - height())));
}

void TToolbarPanel::Panel1MouseDown(QMouseEvent* event) {
    if (whiteboardMode_) {
        // The window covers the screen: the panel itself moves, over the picture (which it
        // never enters: it is the window's, not the picture's).
        if (event->button() != Qt::LeftButton) return;
        draggedOverPicture_ = true;
        moveGrab_ = event->position().toPoint();
        return;
    }
    QWindow* w = window()->windowHandle();
    if (w && w->startSystemMove()) return;
    // The window system cannot move it: follow the pointer until the button is released.
    moveByHand_ = true;
    moveGrab_ = event->globalPosition().toPoint() - window()->pos();
}

void TToolbarPanel::Panel1MouseMove() {
    ScreenCursor::SetCursor(crSizeAll);
}

void TToolbarPanel::ToolBar1MouseMove() {
    ScreenCursor::SetCursor(crDefault);
}

void TToolbarPanel::imgColorMouseMove() {
    ScreenCursor::SetCursor(crCross);
}

// ---------------------------------------------------------------------------------------
// The controls' pointer events

bool TToolbarPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The second press of a double click is a press.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (watched == imgColor) {
        // The palette's own pixel, at any size: picked at the press of a mouse (or a pen), at
        // the release of a finger's, so that a finger's long press (LongPress.h) can open the
        // menu instead.
        if (press) {
            const auto* m = static_cast<QMouseEvent*>(event);
            const QPointF at = m->position() / factor_;
            palettePressed_ = QPoint(qFloor(at.x()), qFloor(at.y()));
            palettePress_ = m->deviceType() == QInputDevice::DeviceType::TouchScreen;
            if (!palettePress_) emit colourPressed(palettePressed_);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            if (std::exchange(palettePress_, false) && !longPress_->fired())
                emit colourPressed(palettePressed_);
            return true;
        }
        if (type == QEvent::MouseMove) imgColorMouseMove();
        return false;
    }
    if (watched == lbFont) { // no pointer handler: over the label the pointer stays as it was
        if (type == QEvent::ContextMenu) {
            emit menuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (type != QEvent::MouseButtonRelease) return false;
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && lbFont->rect().contains(m->position().toPoint()))
            emit fontLabelClicked();
        return false;
    }
    // What is left: the toolbars, their buttons, "开始", "存" and "关".
    if (type == QEvent::MouseMove) ToolBar1MouseMove();
    if (type == QEvent::ContextMenu) {
        emit menuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}

// Wherever the right button means nothing else: the bare surface, the bars and their buttons,
// "开始", "存", "关" and "字". The palette takes the right button's press as a pick.
void TToolbarPanel::contextMenuEvent(QContextMenuEvent* event) {
    if (childAt(event->pos()) == imgColor) return;
    emit menuRequested(event->globalPos());
}
