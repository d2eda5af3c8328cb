#include "Commands.h"

#include "Board.h"
#include "ClipboardPicture.h"
#include "EditCommands.h"
#include "FreedMemory.h"
#include "KeptOptions.h"
#include "LessonCommands.h"
#include "NumberedPictures.h"
#include "Overlays.h"
#include "Palette.h"
#include "PdfWriter.h"
#include "PictureFolder.h"
#include "ScreenCursor.h"
#include "ViewPort.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>

Commands::Commands(Board& board, CommandsHost& host, std::function<const KeptOptions&()> options,
                   QObject* parent)
    : QObject(parent), board_(board), host_(host), options_(std::move(options)) {
    pdfs_ = std::make_unique<PdfWriter>([this](const SaveResult& result) {
        // From the PDFs' thread to the window's.
        QMetaObject::invokeMethod(
            this, [this, result] { pdfDone(result); }, Qt::QueuedConnection);
    });
    auto* toolGroup = new QActionGroup(this);
    for (const ToolRow& t : toolTable) {
        const int tag = static_cast<int>(t.tag);
        QAction* a = make({}, {BoardKey::Tool, tag}, [this, tag] { StiftBtnClick(tag); });
        a->setCheckable(true);
        a->setData(tag); // which tool, for whoever shows it
        toolGroup->addAction(a);
        tools_[static_cast<std::size_t>(tag) - 1] = a;
    }
    auto* thicknessGroup = new QActionGroup(this);
    for (int tag = 1; tag <= 4; ++tag) {
        QAction* a = make({}, {BoardKey::Thickness, tag}, [this, tag] { Dicke1BtnClick(tag); });
        a->setCheckable(true);
        thicknessGroup->addAction(a);
        thicknesses_[static_cast<std::size_t>(tag) - 1] = a;
    }
    // The palette's first row, red to blue.
    for (int column = 1; column <= 5; ++column)
        make({}, {BoardKey::Colour, column},
             [this, column] { pickColour(colorFromRgbHex(palette::cellRgb(1, column))); });
    save_ = make({}, {BoardKey::Save}, [this] { btnSaveClick(); });
    make({}, {BoardKey::Undo}, [this] { undoOrRedo(true); });
    make({}, {BoardKey::Redo}, [this] { undoOrRedo(false); });
    make({}, {BoardKey::Copy}, [this] { copyPicture(); });
    make({}, {BoardKey::Zoom, 1}, [this] { zoomStep(1); });
    make({}, {BoardKey::Zoom, -1}, [this] { zoomStep(-1); });
    make({}, {BoardKey::Zoom, 0}, [this] { host_.viewport().reset(); });
    // Esc turns the spotlight off first; only then does it end the mode.
    make({}, {BoardKey::End}, [this] {
        if (!host_.overlays().endSpotlight()) emit endRequested();
    });
    saveAll_ = make(QCoreApplication::translate("OptionsMenu", "Save all pages as PDF"),
                    {BoardKey::SaveAll}, [this] { saveAllPages(); });
    saveAll_->setEnabled(false); // in whiteboard mode only: live mode has no pages
    make({}, {BoardKey::TurnPage, 1}, [this] { turnPage(1); });
    make({}, {BoardKey::TurnPage, -1}, [this] { turnPage(-1); });
    spotlight_ = make({}, {BoardKey::Spotlight}, [this] { host_.overlays().toggleSpotlight(); });
    clearPage_ = make({}, {BoardKey::ClearPage}, [this] { clearThePage(); });
    for (QAction* a : {spotlight_, clearPage_})
        a->setEnabled(false); // in whiteboard and live mode only
    // The blank pages: checked while shown; unchecking one shows the frozen screen again.
    const int white = static_cast<int>(Board::Page::White);
    const int black = static_cast<int>(Board::Page::Black);
    white_ = make(QCoreApplication::translate("OptionsMenu", "White page (W)"),
                  {BoardKey::Page, white}, {});
    black_ = make(QCoreApplication::translate("OptionsMenu", "Black page (K)"),
                  {BoardKey::Page, black}, {});
    for (auto [a, page] : {std::pair{white_, white}, std::pair{black_, black}}) {
        a->setCheckable(true);
        a->setEnabled(false); // in whiteboard mode only
        connect(a, &QAction::triggered, this,
                [this, p = page](bool shown) { choosePage(p, shown); });
    }
    auto keyed = [this](BoardKeyAction key, QAction* a) { keyed_.emplace_back(key, a); };
    edit_ = new EditCommands(board_, keyed, this);
    lesson_ = new LessonCommands(
        board_, host_, [this] { return pictureFolder(options_().folder); },
        [this](std::vector<Board::OpenedPage> pages) {
            if (startWith_) startWith_(std::move(pages));
        },
        keyed, this);
    connect(lesson_, &LessonCommands::saved, this, &Commands::saved);
    showBoard();
}

Commands::~Commands() = default;

QAction* Commands::make(const QString& text, BoardKeyAction key, const std::function<void()>& run) {
    auto* a = new QAction(text, this);
    if (run) connect(a, &QAction::triggered, this, run);
    keyed_.emplace_back(key, a);
    return a;
}

QAction* Commands::page(int blankPage) const {
    return blankPage == static_cast<int>(Board::Page::White) ? white_ : black_;
}

QAction* Commands::forKey(BoardKeyAction key) const {
    for (const auto& [k, a] : keyed_)
        if (k == key) return a;
    return nullptr;
}

void Commands::runKey(BoardKeyAction key) {
    // With strokes selected, Delete deletes them (not the page), Ctrl+C copies them (not the
    // picture), and Esc lets them go (and ends nothing).
    if (key.kind == BoardKey::ClearPage && edit_->deleteSelected()) return;
    if (key.kind == BoardKey::Copy && edit_->copySelected()) return;
    if (key.kind == BoardKey::End && edit_->letGo()) return;
    if (key.kind == BoardKey::Page && board_.page() != Board::Page::Screen)
        key.arg = static_cast<int>(board_.page()); // its own page's action, unchecked
    if (QAction* a = forKey(key)) a->trigger();
}

void Commands::showBoard() {
    const DrawingSettings& s = board_.settings();
    tool(s.tool)->setChecked(true);
    thickness(s.thickness)->setChecked(true);
    white_->setChecked(board_.page() == Board::Page::White);
    black_->setChecked(board_.page() == Board::Page::Black);
}

void Commands::setWhiteboardMode(bool on) {
    lesson_->setWhiteboardMode(on);
    white_->setEnabled(on);
    black_->setEnabled(on);
    saveAll_->setEnabled(on);
    showBoard();
}

void Commands::setDrawing(bool on) {
    drawing_ = on;
    spotlight_->setEnabled(on);
    clearPage_->setEnabled(on);
    edit_->setDrawing(on);
}

void Commands::StiftBtnClick(int tag) {
    // The eraser marker waits out of view, beyond the screen's right edge (and the layers').
    const Board::ToolChoice choice = board_.chooseTool(
        static_cast<Tool>(tag), std::max(host_.screenSize().width(), board_.layerSize().width()));
    if (showsEraserMarker(toolRow(static_cast<Tool>(tag)).kind) && !eraserEnd_)
        lastEraser_ = static_cast<Tool>(tag);
    if (choice.hidePointer) ScreenCursor::SetCursor(crNone);
    if (choice.closeTextBox) host_.closeTextBox();
    showBoard();
}

void Commands::useEraserEnd(bool on) {
    if (on == eraserEnd_) return;
    eraserEnd_ = on;
    // Through the tools' actions, as their keys choose them: the buttons follow.
    if (on) {
        beforeEraserEnd_ = board_.settings().tool;
        if (beforeEraserEnd_ != lastEraser_) tool(lastEraser_)->trigger();
    } else if (board_.settings().tool == lastEraser_ && beforeEraserEnd_ != lastEraser_) {
        tool(beforeEraserEnd_)->trigger();
    }
}

void Commands::Dicke1BtnClick(int tag) {
    board_.rethickenSelection(tag); // the strokes selected take it too
    board_.chooseThickness(tag);
    showBoard();
}

void Commands::imgColorMouseDown(QPoint at) {
    const QImage p = palette::picture();
    if (!p.rect().contains(at)) return;
    pickColour(colorFromPixel(p.pixel(at)));
}

void Commands::pickColour(TColor colour) {
    board_.recolourSelection(colour); // the strokes selected take it too
    board_.pickColour(colour);
    emit labelFontChanged(board_.settings().labelFont);
}

void Commands::lbFontClick() {
    if (const std::optional<TFont> font = host_.chooseFont(board_.settings().labelFont)) {
        board_.setLabelFont(*font);
        emit labelFontChanged(*font);
    }
}

void Commands::withPictureToSave(
    const std::function<void(const QImage&, const PixelFormat&)>& use) {
    if (board_.isLive() && liveScreen_) {
        liveScreen_([this, use](const QImage& picture, const QString& error) {
            if (!error.isEmpty()) {
                host_.error(error);
                return;
            }
            use(picture,
                PixelFormat::trueColour()); // live ink needs a compositor: 24 bits and more
        });
        return;
    }
    if (const TBitmap* page = board_.picture())
        use(page->Image(), page->Format());
    else
        use({}, PixelFormat::trueColour());
}

void Commands::btnSaveClick() {
    // While a stroke is drawn in live mode (a key while a button is held) nothing is taken.
    if (board_.isLive() && board_.strokes().isDrawing()) return;
    withPictureToSave(
        [this](const QImage& picture, const PixelFormat& format) { savePicture(picture, format); });
}

void Commands::savePicture(const QImage& picture, const PixelFormat& format) {
    const KeptOptions& o = options_();
    const SaveResult result = saveNextPicture(
        pictureFolder(o.folder), picture.isNull() ? nullptr : &picture, format,
        o.format == QLatin1String("png") ? PictureFileFormat::Png : PictureFileFormat::Bmp);
    if (result.status == SaveResult::Failed)
        host_.error(result.message);
    else if (result.status == SaveResult::Saved) {
        board_.markSaved();
        emit saved();
        // A sign that it saved, and where: over the picture for a moment, never in it.
        host_.note(QCoreApplication::translate("Commands", "Saved %1")
                       .arg(QFileInfo(result.path).fileName()),
                   savedNoteMs);
    }
}

// A blank page shown, from the frozen screen or the other blank page; or, unchecked, the frozen
// screen again.
void Commands::choosePage(int page, bool shown) {
    const auto blank = static_cast<Board::Page>(page);
    if (!shown)
        board_.togglePage(board_.page()); // from a blank page: the screen
    else if (board_.page() == Board::Page::Screen)
        board_.togglePage(blank);
    else if (board_.page() != blank) {
        board_.togglePage(blank); // back to the screen first, then to the other page
        board_.togglePage(blank);
    }
    host_.closeTextBox();
    showBoard();
}

// The clipboard keeps its own copy of the picture, after "退出" too.
void Commands::copyPicture() {
    // While a stroke is being drawn (a button held) the key does nothing, as undo and redo.
    if (!board_.picture() || board_.strokes().isDrawing()) return;
    withPictureToSave([](const QImage& picture, const PixelFormat& format) {
        QGuiApplication::clipboard()->setImage(pictureAsSaved(picture, format));
    });
}

void Commands::saveAllPages() {
    if (board_.strokes().isDrawing()) return;
    std::vector<QImage> pages = board_.pagePictures();
    if (pages.empty()) return;
    pdfsAsked_.push_back(board_.pageRevisions());
    pdfs_->write(pictureFolder(options_().folder), std::move(pages));
    // Until it is written (or another note replaces it).
    host_.note(QCoreApplication::translate("Commands", "Writing the PDF…"), 0);
}

void Commands::pdfDone(const SaveResult& result) {
    const std::vector<std::uint64_t> revisions = std::move(pdfsAsked_.front());
    pdfsAsked_.pop_front();
    if (result.status == SaveResult::Failed) {
        host_.error(result.message);
    } else if (result.status == SaveResult::Saved) {
        board_.markSavedAsOf(revisions); // a page drawn on meanwhile stays unsaved
        emit saved();
        if (drawing_)
            host_.note(QCoreApplication::translate("Commands", "Saved %1")
                           .arg(QFileInfo(result.path).fileName()),
                       savedNoteMs);
    }
    if (!drawing_) returnFreedMemory(); // written at rest: its memory goes back now
    if (pdfsAsked_.empty()) emit pdfsWritten();
}

void Commands::turnPage(int by) {
    if (!(by > 0 ? board_.nextPage() : board_.previousPage())) return;
    host_.closeTextBox();
    showBoard();
    host_.note(QCoreApplication::translate("Commands", "Page %1 of %2")
                   .arg(board_.pageIndex() + 1)
                   .arg(board_.pageCount()),
               pageNoteMs);
}

void Commands::clearThePage() {
    host_.closeTextBox(); // its text goes with the page's strokes
    board_.clearPage();
}

void Commands::zoomStep(int steps) {
    if (!host_.overlays().resizeSpotlight(steps)) host_.viewport().zoomAroundPointer(steps);
}

void Commands::undoOrRedo(bool undo) {
    if (undo)
        board_.undo();
    else
        board_.redo();
}
