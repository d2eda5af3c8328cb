/*
 * Builds one QAction for each editing command and runs it on the Board. make() creates every
 * action, passes keys on to the dispatch and lists the action so that setDrawing() can switch them
 * all together; the named ones also enter the menu, the nudges do not. Copying fills a clip shared
 * across the program and offers a picture to the system clipboard, while pasting reads the clip
 * alone.
 */
#include "EditCommands.h"

#include "ClipboardPicture.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {
// The strokes copied last, for Ctrl+V: the program's own, while it runs.
Board::StrokeClip& copied() {
    static Board::StrokeClip clip;
    return clip;
}
} // namespace

EditCommands::EditCommands(Board& board, const std::function<void(BoardKeyAction, QAction*)>& keyed,
                           QObject* parent)
    : QObject(parent), board_(board), keyed_(keyed) {
    auto entry = [this](const char* text, BoardKeyAction key, const std::function<void()>& run) {
        // QT_TRANSLATE_NOOP only marks the text for extraction; the lookup happens here, in the
        // same context.
        QAction* a = make(QCoreApplication::translate("EditCommands", text), key, run);
        a->setText(QStringLiteral("%1 (%2)").arg(a->text(), boardKeyText(key)));
        menu_.push_back(a);
        return a;
    };
    entry(QT_TRANSLATE_NOOP("EditCommands", "Delete"), {BoardKey::DeleteSelection},
          [this] { deleteSelected(); });
    entry(QT_TRANSLATE_NOOP("EditCommands", "Duplicate"), {BoardKey::Duplicate},
          [this] { board_.duplicateSelection(); });
    entry(QT_TRANSLATE_NOOP("EditCommands", "Cut"), {BoardKey::Cut}, [this] { cut(); });
    entry(QT_TRANSLATE_NOOP("EditCommands", "Copy"), {BoardKey::Copy}, [this] { copySelected(); });
    entry(QT_TRANSLATE_NOOP("EditCommands", "Paste"), {BoardKey::Paste}, [this] { paste(); });
    entry(QT_TRANSLATE_NOOP("EditCommands", "Select all"), {BoardKey::SelectAll},
          [this] { board_.selectAll(); });
    // way is captured by value: the loop variable is gone by the time an action fires.
    for (int way = nudgeLeft; way <= nudgeDown; ++way)
        make({}, {BoardKey::Nudge, way}, [this, way] { nudge(way); });
    // Comes last, since it reaches only the actions already in all_.
    setDrawing(false);
}

QAction* EditCommands::make(const QString& text, BoardKeyAction key,
                            const std::function<void()>& run) {
    auto* a = new QAction(text, this);
    connect(a, &QAction::triggered, this, run);
    // Ctrl+C's key is the picture's copy (Commands): this entry is the menu's only.
    if (key.kind != BoardKey::Copy) keyed_(key, a);
    all_.push_back(a);
    return a;
}

std::vector<QAction*> EditCommands::menuEntries() const {
    return menu_;
}

void EditCommands::setDrawing(bool on) {
    for (QAction* a : all_)
        a->setEnabled(on);
}

bool EditCommands::copySelected() {
    // Leaves before the clip is touched, so an empty selection keeps the strokes copied earlier.
    if (board_.selection().empty()) return false;
    copied() = board_.copySelection();
    const QImage picture = board_.selectionPicture();
    // Without a picture the clipboard stays as it was, yet the strokes count as copied.
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(pictureAsSaved(picture, board_.pictureFormat()));
    return true;
}

bool EditCommands::deleteSelected() {
    return board_.deleteSelection();
}

bool EditCommands::letGo() {
    return board_.clearSelection();
}

void EditCommands::cut() {
    // The copy comes first, as it reads the selection that the deletion removes.
    if (copySelected()) board_.deleteSelection();
}

void EditCommands::paste() {
    if (!copied().empty()) board_.paste(copied());
}

// An arrow key moves the selection 1 pixel; with Shift held, 10.
void EditCommands::nudge(int way) {
    // Shift is read when the action fires: with it, nudgeLeft moves by {-10, 0}.
    const int by = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (way) {
    case nudgeLeft:
        board_.moveSelection({-by, 0});
        break;
    case nudgeRight:
        board_.moveSelection({by, 0});
        break;
    case nudgeUp:
        board_.moveSelection({0, -by});
        break;
    default:
        board_.moveSelection({0, by});
        break;
    }
}
