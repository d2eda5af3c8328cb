#include "TextEntry.h"

#include "Board.h"
#include "FormLayout.h"
#include "KeyCharacter.h"
#include "TextBox.h"
#include "ViewPort.h"

#include <QFontMetrics>
#include <QKeyEvent>

TextEntry::TextEntry(Board& board, const ViewPort& viewport, QWidget& view)
    : QObject(&view), board_(board), viewport_(viewport), view_(view) {}

void TextEntry::createBox() {
    // A child of the window itself, above everything made before it.
    etIn = new TTextBox(view_.parentWidget());
    etIn->setObjectName(QStringLiteral("etIn"));
    etIn->setFrame(false); // a flat box: it draws a one-pixel black border of its own
    etIn->setGeometry(formLayout::etIn);
    etIn->hide();
    etIn->installEventFilter(this);
    connect(etIn, &TTextBox::contentChanged, this, &TextEntry::fit);
}

bool TextEntry::isOpen() const {
    return etIn->isVisible();
}

bool TextEntry::takesKeys() const {
    return etIn->isVisible() || etIn->hasFocus();
}

bool TextEntry::eventFilter(QObject* watched, QEvent* event) {
    // No pointer handler: over the box the pointer stays as it was.
    if (watched == etIn && event->type() == QEvent::KeyPress)
        return etInKeyPress(static_cast<QKeyEvent*>(event));
    return false;
}

void TextEntry::open(QPoint at) {
    open(at, board_.settings().labelFont);
}

void TextEntry::reopen(QPoint at, const TFont& font, const QString& text) {
    open(at, font);
    etIn->setText(text);
}

void TextEntry::open(QPoint at, const TFont& font) {
    etIn->clearForNewText(); // a word still being composed is not carried into the new box
    ++opened_;
    textAt_ = at;
    boxFont_ = font;
    QPalette pal = etIn->palette();
    pal.setColor(QPalette::Text, QColor::fromRgb(pixelFromColor(font.Color)));
    etIn->setPalette(pal);
    place();
    etIn->show();
    etIn->raise();
    etIn->setFocus();
    etIn->tellInputMethodWhereItIs(); // its candidates open under the box's new place
}

// At 1x the box lies at its picture point with the font's own size; zoomed, where that point
// is shown, and its text as large as the zoomed picture will show it.
void TextEntry::place() {
    const double z = viewport_.factor();
    const QPoint device = viewport_.deviceOf(textAt_);
    etIn->move(QPoint(qRound(device.x() / board_.scale()), qRound(device.y() / board_.scale())));
    QFont shown = toQFont(boxFont_, FontUse::Controls);
    if (viewport_.isZoomed() && shown.pixelSize() > 0)
        shown.setPixelSize(qRound(shown.pixelSize() * z));
    etIn->setFont(shown);
    // The font's character height (a negative height gives it directly) plus 6.
    const int characterHeight =
        boxFont_.Height < 0 ? qRound(-boxFont_.Height * z) : QFontMetrics(etIn->font()).height();
    etIn->resize(etIn->width(), characterHeight + formLayout::etInHeightOverFont);
    fit();
    if (etIn->isVisible()) etIn->tellInputMethodWhereItIs();
}

// The box widens with its text up to the view's right edge; what is painted does not depend
// on it.
void TextEntry::fit() {
    etIn->fitWidth(formLayout::etIn.width(),
                   std::max(formLayout::etIn.width(), view_.width() - etIn->x()));
}

bool TextEntry::etInKeyPress(QKeyEvent* key) {
    // Esc drops the box and its text, as it cancels elsewhere.
    if (key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier)) {
        close();
        return true;
    }
    if (!typesCarriageReturn(key->key(), key->modifiers())) return false;
    close();
    board_.commitText(etIn->text());
    return true; // consumed: the box never sees it
}

void TextEntry::paintTyped() {
    if (!etIn->isVisible()) return;
    const QString typed = etIn->text(); // without the composition
    close();
    board_.commitText(typed);
}

void TextEntry::close() {
    if (etIn->isVisible()) etIn->endComposition();
    if (view_.window()->focusWidget() == etIn)
        view_.setFocus(Qt::OtherFocusReason); // a hidden box keeps no keys
    etIn->hide();
}
