#include "LessonCommands.h"

#include "Exports.h"
#include "LessonFile.h"
#include "LessonSave.h"
#include "OpenedPages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <iterator>
#include <memory>

namespace {

// A page of an opened PDF or picture: rendered when it is first wanted (the rest in the
// background meanwhile), then held compressed.
class OpenedPageSource final : public BaseSource {
public:
    OpenedPageSource(std::shared_ptr<lesson::OpenedPages> pages, int index)
        : pages_(std::move(pages)), index_(index) {}
    QImage image() const override { return pages_->base(index_)->image(); }
    QSize size() const override { return pages_->size(); }

private:
    std::shared_ptr<lesson::OpenedPages> pages_;
    int index_;
};

// A lesson's pages as the Board takes them: each keeps the base it came with (compressed).
std::vector<Board::OpenedPage> pagesOf(const lesson::Lesson& l) {
    std::vector<Board::OpenedPage> pages;
    for (const lesson::LessonPage& p : l.pages) {
        Board::OpenedPage page;
        page.kind = p.kind;
        if (p.base && p.base->isPlain()) {
            page.plainColour = p.base->colour();
            page.plainSize = p.base->size();
        } else {
            page.source = p.base;
        }
        page.strokes = p.strokes;
        page.state = p.state;
        pages.push_back(std::move(page));
    }
    return pages;
}
} // namespace

LessonCommands::LessonCommands(Board& board, CommandsHost& host, std::function<QString()> folder,
                               std::function<void(std::vector<Board::OpenedPage>)> startWith,
                               const std::function<void(BoardKeyAction, QAction*)>& keyed,
                               QObject* parent)
    : QObject(parent), board_(board), host_(host), folder_(std::move(folder)),
      startWith_(std::move(startWith)), keyed_(keyed) {
    auto entry = [this](const char* text, BoardKeyAction key, const std::function<void()>& run) {
        QAction* a = make(tr(text), key, run);
        if (key.kind != BoardKey::None)
            a->setText(QStringLiteral("%1 (%2)").arg(a->text(), boardKeyText(key)));
        menu_.push_back(a);
        return a;
    };
    inWhiteboard_.push_back(entry(QT_TRANSLATE_NOOP("LessonCommands", "Save lesson"),
                                  {BoardKey::SaveLesson}, [this] { saveLesson(); }));
    inWhiteboard_.push_back(entry(QT_TRANSLATE_NOOP("LessonCommands", "Save lesson as…"), {},
                                  [this] { saveLessonAs(); }));
    entry(QT_TRANSLATE_NOOP("LessonCommands", "Open…"), {}, [this] { open(); });
    inWhiteboard_.push_back(
        entry(QT_TRANSLATE_NOOP("LessonCommands", "Export…"), {}, [this] { exportLesson(); }));
    inWhiteboard_.push_back(
        entry(QT_TRANSLATE_NOOP("LessonCommands", "Pages…"), {}, [this] { showPages(); }));
    // The pages' keys, without menu entries of their own.
    inWhiteboard_.push_back(make({}, {BoardKey::InsertPage}, [this] { board_.insertPage(); }));
    inWhiteboard_.push_back(make({}, {BoardKey::RemovePage}, [this] { board_.removePage(); }));
    inWhiteboard_.push_back(make({}, {BoardKey::MovePage, -1}, [this] { board_.movePage(-1); }));
    inWhiteboard_.push_back(make({}, {BoardKey::MovePage, 1}, [this] { board_.movePage(1); }));
    inWhiteboard_.push_back(make({}, {BoardKey::GoToPage, 0}, [this] { board_.goToPage(0); }));
    inWhiteboard_.push_back(
        make({}, {BoardKey::GoToPage, -1}, [this] { board_.goToPage(board_.pageCount() - 1); }));
    setWhiteboardMode(false);
}

QAction* LessonCommands::make(const QString& text, BoardKeyAction key,
                              const std::function<void()>& run) {
    auto* a = new QAction(text, this);
    connect(a, &QAction::triggered, this, run);
    if (key.kind != BoardKey::None) keyed_(key, a);
    return a;
}

void LessonCommands::setWhiteboardMode(bool on) {
    for (QAction* a : inWhiteboard_)
        a->setEnabled(on);
    // The session is over (or live ink, which has none): the next one saves into a file of
    // its own, never over this one's.
    if (!on) file_.clear();
}

lesson::Lesson LessonCommands::lessonNow() const {
    lesson::BaseCache bases;
    return lesson::lessonOf(board_, bases);
}

// Ctrl+Shift+L: into the file the session came from, or as the next numbered lesson.
void LessonCommands::saveLesson() {
    if (board_.strokes().isDrawing()) return;
    const lesson::Lesson l = lessonNow();
    if (l.pages.empty()) return;
    afterSave(file_.isEmpty() ? lesson::saveNextLesson(folder_(), l)
                              : lesson::saveLessonAs(file_, l, true));
}

// The session's file from now on, every page saved; or the error.
void LessonCommands::afterSave(const lesson::LessonSaved& written) {
    if (!written.ok) {
        host_.error(written.message);
        return;
    }
    file_ = written.path;
    board_.markAllSaved();
    emit saved();
    host_.note(tr("Saved %1").arg(QFileInfo(written.path).fileName()), CommandsHost::savedNoteMs);
}

void LessonCommands::saveLessonAs() {
    if (board_.strokes().isDrawing()) return;
    QString path = host_.fileToSave(tr("Save lesson as"), folder_(), tr("Lessons (*.tavrel)"),
                                    nullptr, CommandsHost::Replacing::Asks);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tavrel");
    // The dialog asked before a file was chosen to be replaced.
    afterSave(lesson::saveLessonAs(path, lessonNow(), true));
}

void LessonCommands::open() {
    const QStringList paths = host_.filesToOpen(
        tr("Open"), folder_(),
        tr("Lessons, PDF and pictures (*.tavrel *.pdf *.png *.jpg *.jpeg *.bmp);;All files (*)"));
    if (!paths.isEmpty()) openFiles(paths);
}

// Every file in the order given: a lesson's pages, a PDF's, a picture as a page. In whiteboard
// mode the pages come after those there are; otherwise whiteboard mode starts over them. A
// lesson's file becomes the session's when it is the session's first. One file that cannot be
// opened opens none (the box says which and why). Live ink has no pages to add them to.
bool LessonCommands::openFiles(const QStringList& paths) {
    if (paths.isEmpty()) return false;
    if (board_.isLive()) {
        host_.error(tr("Files open in whiteboard mode: end live mode first."));
        return false;
    }
    std::vector<Board::OpenedPage> pages;
    QString lessonFile;
    for (const QString& path : paths) {
        if (lesson::kindOfFile(path) == lesson::FileKind::Lesson) {
            const lesson::LessonRead read = lesson::readLessonFile(path);
            if (read.status != lesson::LessonRead::Read) {
                host_.error(read.error);
                return false;
            }
            std::vector<Board::OpenedPage> more = pagesOf(read.lesson);
            std::move(more.begin(), more.end(), std::back_inserter(pages));
            if (&path == &paths.front()) lessonFile = QFileInfo(path).absoluteFilePath();
            continue;
        }
        QString error;
        std::shared_ptr<lesson::OpenedPages> opened =
            lesson::OpenedPages::open({path}, screenSize(), &error);
        if (!opened) {
            host_.error(error);
            return false;
        }
        for (int i = 0; i < opened->count(); ++i) {
            Board::OpenedPage page;
            page.source = std::make_shared<OpenedPageSource>(opened, i);
            pages.push_back(std::move(page));
        }
    }
    if (pages.empty()) return false;
    const bool adding = board_.edit().HasPicture();
    if (adding) {
        if (!board_.addPages(std::move(pages))) return false;
    } else {
        startWith_(std::move(pages));
        if (!lessonFile.isEmpty()) file_ = lessonFile;
    }
    return true;
}

void LessonCommands::exportLesson() {
    QString chosen;
    const QString path = host_.fileToSave(
        tr("Export"), folder_(),
        tr("PDF (*.pdf);;PNG pictures, one a page (*.png);;SVG, one a page (*.svg);;"
           "Xournal++ notebook (*.xopp)"),
        // An export never replaces a file (it refuses, saying which): the dialog does not ask.
        &chosen, CommandsHost::Replacing::NeverAsks);
    if (path.isEmpty()) return;
    QString format = QFileInfo(path).suffix().toLower();
    if (!lesson::exportFormats().contains(format))
        format = chosen.section(QLatin1String("*."), 1).section(QLatin1Char(')'), 0, 0);
    const lesson::Lesson l = lessonNow();
    lesson::Exported done;
    if (format == QLatin1String("pdf"))
        done = lesson::exportPdf(l, path);
    else if (format == QLatin1String("png"))
        done = lesson::exportPng(l, path);
    else if (format == QLatin1String("svg"))
        done = lesson::exportSvg(l, path);
    else
        done = lesson::exportXopp(l, path);
    if (!done.ok) {
        host_.error(done.message);
        return;
    }
    host_.note(tr("Saved %1").arg(QFileInfo(done.files.value(0)).fileName()),
               CommandsHost::savedNoteMs);
}

void LessonCommands::showPages() {
    host_.showPages();
}

QSize LessonCommands::screenSize() const {
    // In whiteboard mode the pages come to the screen it covers; at rest to the one "开始"
    // would freeze.
    if (board_.edit().HasPicture()) return board_.screenLayerSize();
    const QSize screen = host_.screenToFreezeSize();
    return screen.isEmpty() ? QSize(1920, 1080) : screen;
}
