#include "LessonCommands.h"

#include "Exports.h"
#include "LessonFile.h"
#include "LessonSave.h"
#include "OpenedPages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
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
    const lesson::LessonSaved written = file_.isEmpty() ? lesson::saveNextLesson(folder_(), l)
                                                        : lesson::saveLessonAs(file_, l, true);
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
    QString path = host_.fileToSave(tr("Save lesson as"), folder_(), tr("Lessons (*.tavrel)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tavrel");
    // The dialog asked before a file was chosen to be replaced.
    const lesson::LessonSaved written = lesson::saveLessonAs(path, lessonNow(), true);
    if (!written.ok) {
        host_.error(written.message);
        return;
    }
    file_ = written.path;
    board_.markAllSaved();
    emit saved();
    host_.note(tr("Saved %1").arg(QFileInfo(written.path).fileName()), CommandsHost::savedNoteMs);
}

void LessonCommands::open() {
    const QStringList paths = host_.filesToOpen(
        tr("Open"), folder_(),
        tr("Lessons, PDF and pictures (*.tavrel *.pdf *.png *.jpg *.jpeg *.bmp);;All files (*)"));
    if (!paths.isEmpty()) openFiles(paths);
}

// In whiteboard mode the pages come after those there are; otherwise whiteboard mode starts
// over them. A lesson's file becomes the session's when it is the session's first.
bool LessonCommands::openFiles(const QStringList& paths) {
    if (paths.isEmpty()) return false;
    std::vector<Board::OpenedPage> pages;
    QString lessonFile;
    if (lesson::kindOfFile(paths.front()) == lesson::FileKind::Lesson) {
        const lesson::LessonRead read = lesson::readLessonFile(paths.front());
        if (read.status != lesson::LessonRead::Read) {
            host_.error(read.error);
            return false;
        }
        pages = pagesOf(read.lesson);
        lessonFile = QFileInfo(paths.front()).absoluteFilePath();
    } else {
        QString error;
        std::shared_ptr<lesson::OpenedPages> opened =
            lesson::OpenedPages::open(paths, screenSize(), &error);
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
    const bool adding = board_.edit().HasPicture() && !board_.isLive();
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
        &chosen);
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
    const QSize screen = host_.screenSize();
    return screen.isEmpty() ? QSize(1920, 1080) : screen;
}
