// The panel's controls: the palette, the tool and thickness bars, "开始", "存", "关", the label
// "字", and the big toolbar's second row.

#include "ToolbarPanel.h"

#include "BoardKeys.h"
#include "Commands.h"
#include "FormLayout.h"
#include "Palette.h"
#include "ToolLook.h"

#include <QAction>
#include <QButtonGroup>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <utility>

// A toolbar icon in its two sizes, read as PNG by name: no image plugins are loaded to find
// out what the files are.
QIcon TToolbarPanel::barIcon(const char* name) {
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
    for (const auto& entry : row) {
        QAction* action = entry.first; // a variable of its own: the lambdas below capture it
        const char* icon = entry.second;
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
