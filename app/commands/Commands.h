#pragma once
// What each control and key does to the Board: one QAction a command, shared by the toolbar's
// buttons, the keys of whiteboard mode (BoardKeys.h) and the options menu. A tool chosen by its
// button, its key or anything else shows on its button, which follows the action; the checked
// tool, thickness and page follow the Board (showBoard). The design's handlers keep their
// names here: StiftBtnClick for a tool, Dicke1BtnClick for a thickness, imgColorMouseDown for
// the palette, lbFontClick for the label "字", btnSaveClick for "存". What they need of the
// window (a note, the error box, the dialogs, the zoom, the spotlight, the text box) they ask
// of their host (CommandsHost.h): they know no widget.

#include "Board.h"
#include "BoardKeys.h"
#include "Color.h"
#include "CommandsHost.h"
#include "Font.h"
#include "PixelFormat.h"
#include "Tools.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <array>
#include <deque>
#include <functional>
#include <memory>

class Board;
class EditCommands;
class LessonCommands;
class PdfWriter;
class QAction;
class QActionGroup;
struct KeptOptions;
struct SaveResult;

class Commands : public QObject {
    Q_OBJECT
public:
    // How long the note that "存" saved stays: long enough to read a file name.
    static constexpr int savedNoteMs = CommandsHost::savedNoteMs;
    // How long the note of the page turned to stays.
    static constexpr int pageNoteMs = 1500;

    // options: the options of the run (where and how "存" saves).
    Commands(Board& board, CommandsHost& host, std::function<const KeptOptions&()> options,
             QObject* parent = nullptr);
    ~Commands() override;

    QAction* tool(Tool tool) const { return tools_[static_cast<std::size_t>(tool) - 1]; }
    QAction* thickness(int thickness) const {
        return thicknesses_[static_cast<std::size_t>(thickness) - 1];
    }
    QAction* save() const { return save_; }
    QAction* saveAll() const { return saveAll_; }
    QAction* spotlight() const { return spotlight_; }
    QAction* clearPage() const { return clearPage_; }
    QAction* page(int blankPage) const; // Board::Page::White or Black, as an int
    // The commands that edit what was drawn (the "Edit" submenu's).
    const EditCommands& edit() const { return *edit_; }
    // The lesson as a file and its pages' commands (the menu's).
    LessonCommands& lesson() const { return *lesson_; }
    // The action a key of whiteboard mode stands for, or nullptr.
    QAction* forKey(BoardKeyAction key) const;
    // A key of whiteboard mode: its action. A page key on a blank page leaves that page for the
    // frozen screen, whichever blank page the key names.
    void runKey(BoardKeyAction key);

    // The checked tool, thickness and page as the Board has them.
    void showBoard();
    // The pages' actions work in whiteboard mode only.
    void setWhiteboardMode(bool on);
    // The spotlight and clearing the page work in whiteboard and live mode.
    void setDrawing(bool on);
    // In live mode "存", Ctrl+S and Ctrl+C take the screen as it looks (the session's
    // liveScreen(), answered later: the picture, or why it cannot be had).
    using LiveScreenAnswered = std::function<void(const QImage& picture, const QString& error)>;
    void takeLiveScreenBy(std::function<void(LiveScreenAnswered)> take) {
        liveScreen_ = std::move(take);
    }

    // How whiteboard mode starts over opened pages (the session's), for "Open…".
    void startWithBy(std::function<void(std::vector<Board::OpenedPage>)> start) {
        startWith_ = std::move(start);
    }
    // A lesson's PDF asked for is still being written ("关" waits for it).
    bool writingPdf() const { return !pdfsAsked_.empty(); }

    // A tablet pen's eraser end in use: the eraser is the tool until the tip comes back, and
    // then the tool chosen before.
    void useEraserEnd(bool on);

    // The design's handlers.
    void StiftBtnClick(int tag);
    void Dicke1BtnClick(int tag);
    void imgColorMouseDown(QPoint at);
    void lbFontClick();
    void btnSaveClick();

signals:
    // The label "字" is to show this font (the drawing colour is its colour).
    void labelFontChanged(const TFont& font);
    // Esc: end whiteboard mode, as its toggle does.
    void endRequested();
    // "存" or the lesson's PDF saved pages: they are no longer unsaved.
    void saved();
    // Every lesson's PDF asked for is written (or failed, and said so).
    void pdfsWritten();

private:
    QAction* make(const QString& text, BoardKeyAction key, const std::function<void()>& run);
    void pickColour(TColor colour);
    void choosePage(int page, bool shown);
    void copyPicture();
    // The zoom keys: the zoom's steps around the pointer, or the spotlight's size while it is on.
    void zoomStep(int steps);
    void undoOrRedo(bool undo);
    void clearThePage();
    // Ctrl+Shift+S, "全部存为PDF": every page as it is now, in order, as the next numbered PDF,
    // written on the PDFs' thread while the drawing goes on; a note says so.
    void saveAllPages();
    // A PDF is done, on the window's thread: its file's name in the note, or the error box.
    void pdfDone(const SaveResult& result);
    // PageDown (1) and PageUp (-1): the page turned, and where it lies for a moment.
    void turnPage(int by);
    // What "存" and Ctrl+C take: the page shown, or in live mode the screen; false (the error
    // shown) when the screen cannot be had.
    // The picture "存" and Ctrl+C take, given to use(): at once, or in live mode once the
    // screen has been read (an error instead is shown, and use() is not called).
    void withPictureToSave(const std::function<void(const QImage&, const PixelFormat&)>& use);
    void savePicture(const QImage& picture, const PixelFormat& format);

    Board& board_;
    CommandsHost& host_;
    std::function<const KeptOptions&()> options_;
    std::function<void(LiveScreenAnswered)> liveScreen_;
    std::function<void(std::vector<Board::OpenedPage>)> startWith_;
    std::array<QAction*, toolTable.size()> tools_{};
    std::array<QAction*, 4> thicknesses_{};
    QAction* save_ = nullptr;
    Tool beforeEraserEnd_ = Tool::Pen;
    Tool lastEraser_ = Tool::Eraser; // the pen's eraser end erases as the eraser chosen last
    EditCommands* edit_ = nullptr;
    LessonCommands* lesson_ = nullptr;
    bool eraserEnd_ = false;
    bool drawing_ = false; // in whiteboard or live mode (not at rest)
    std::unique_ptr<PdfWriter> pdfs_;
    // For each PDF still being written, in order: its pages' picture keys at the key press.
    std::deque<std::vector<std::uint64_t>> pdfsAsked_;
    QAction* saveAll_ = nullptr;
    QAction* spotlight_ = nullptr;
    QAction* clearPage_ = nullptr;
    QAction* white_ = nullptr;
    QAction* black_ = nullptr;
    // Every action with its key, for the key dispatch.
    std::vector<std::pair<BoardKeyAction, QAction*>> keyed_;
};
