// The panel: its place, its size ("大按钮"), the label's font, the hints, the tool without a
// button shown on it. Its controls are built in ToolbarButtons.cpp, their pointer events
// handled in ToolbarPointer.cpp.

#include "ToolbarPanel.h"

#include "FormLayout.h"
#include "LongPress.h"
#include "Palette.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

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
