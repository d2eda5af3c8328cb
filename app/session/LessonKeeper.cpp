#include "LessonKeeper.h"

#include "ErrorBox.h"
#include "JournalRecovery.h"
#include "KeptOptions.h"
#include "LostDrawing.h"
#include "PictureFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {
// A commit takes a few milliseconds: its failure is known well within this.
constexpr int problemCheckMs = 500;
} // namespace

std::unique_ptr<LessonKeeper> LessonKeeper::create(const Board& board,
                                                   std::function<void(const QString&)> note) {
    return std::unique_ptr<LessonKeeper>(new LessonKeeper(board, std::move(note)));
}

LessonKeeper::LessonKeeper(const Board& board, std::function<void(const QString&)> note)
    : board_(board), note_(std::move(note)), problems_(new QTimer(this)) {
    problems_->setSingleShot(true);
    problems_->setInterval(problemCheckMs);
    connect(problems_, &QTimer::timeout, this, &LessonKeeper::tellProblem);
    board_.document().addListener(this);
}

LessonKeeper::~LessonKeeper() {
    board_.document().removeListener(this);
    // The journal's own end commits what was asked and leaves the file for the next start.
}

void LessonKeeper::newJournal() {
    QString error;
    journal_ = lesson::Journal::create(lesson::Journal::sessionsFolder(), &error);
    if (journal_) return;
    std::fprintf(stderr, "tavrel-whiteboard: %s\n", error.toLocal8Bit().constData());
    if (note_) note_(error); // drawing goes on, unkept: the user should know
}

void LessonKeeper::started() {
    keeping_ = !board_.isLive();
    if (!keeping_) return;
    if (journal_) journal_->discard(); // a session never ended: the new one replaces it
    newJournal();
    if (!journal_) return;
    bases_ = lesson::BaseCache();
    journal_->begin(lesson::lessonOf(board_, bases_));
    problems_->start();
}

void LessonKeeper::dropped() {
    keeping_ = false;
    if (journal_) journal_->discard();
    journal_.reset();
    // The bases hold the session's pictures: the frozen screen (on X11 the capture's shared
    // memory, kept from going back to the system while anything holds it) and its PNG.
    bases_ = lesson::BaseCache();
}

void LessonKeeper::saved() {
    if (!journal_ || !keeping_) return;
    for (int i = 0; i < board_.pageCount(); ++i)
        if (board_.pageRecord(i).visited && !board_.pageUnsaved(i)) journal_->markSaved(i);
}

void LessonKeeper::keepNow() {
    if (journal_) journal_->flush();
}

void LessonKeeper::keepForNextStart() {
    keeping_ = false;
    if (journal_) journal_->flush();
    journal_.reset(); // closed, its file left for the next start
}

void LessonKeeper::keepAtQuit(QCoreApplication* application) {
    application->installEventFilter(this);
}

bool LessonKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        keepForNextStart();
    return false;
}

void LessonKeeper::pageEdited(std::size_t page, const PageEdit& edit) {
    if (!journal_ || !keeping_) return;
    // Strokes put in at the end and nothing taken out: a stroke drawn.
    bool appended = edit.removed.empty() && !edit.inserted.empty();
    const std::size_t count = board_.pageRecord(static_cast<int>(page)).strokes.size();
    for (std::size_t i = 0; i < edit.inserted.size() && appended; ++i)
        appended = edit.inserted[i].first == count - edit.inserted.size() + i;
    if (appended) {
        std::vector<StrokeRef> strokes;
        for (const auto& [at, s] : edit.inserted)
            strokes.push_back(s);
        journal_->addStep(static_cast<int>(page), std::move(strokes));
    } else {
        journal_->edit(static_cast<int>(page), edit);
    }
    problems_->start();
}

void LessonKeeper::pageInserted(std::size_t at) {
    if (!journal_ || !keeping_) return;
    journal_->insertPage(static_cast<int>(at),
                         lesson::pageOf(board_, static_cast<int>(at), bases_));
    problems_->start();
}

void LessonKeeper::pageRemoved(std::size_t at) {
    if (journal_ && keeping_) journal_->removePage(static_cast<int>(at));
}

void LessonKeeper::pageMoved(std::size_t from, std::size_t to) {
    if (journal_ && keeping_) journal_->movePage(static_cast<int>(from), static_cast<int>(to));
}

// A page shown for the first time joins the journal when it holds nothing yet (a blank page
// made by PageDown, W or K is in the document only from then on).
void LessonKeeper::pageTurned() {
    if (!journal_ || !keeping_) return;
    journal_->setShownPage(board_.pageIndex());
}

void LessonKeeper::tellProblem() {
    if (!journal_) return;
    const QString problem = journal_->takeProblem();
    if (problem.isEmpty()) return;
    std::fprintf(stderr, "tavrel-whiteboard: %s\n", problem.toLocal8Bit().constData());
    if (note_) note_(problem);
}

void recoverLostSessions(const KeptOptions& options) {
    const QString folder = pictureFolder(options.folder);
    const lesson::SessionsRecovered recovered = lesson::recoverSessions(
        lesson::Journal::sessionsFolder(), folder,
        options.format == QLatin1String("png") ? PictureFileFormat::Png : PictureFileFormat::Bmp);
    for (const QString& problem : recovered.problems)
        std::fprintf(stderr, "tavrel-whiteboard: %s\n", qPrintable(problem));
    if (recovered.any()) {
        const QString text = lostDrawingText(recovered.pictures + recovered.lessons, folder,
                                             !recovered.problems.isEmpty());
        std::fprintf(stderr, "tavrel-whiteboard: %s\n", qPrintable(text));
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tavrel白板"), text,
                        QMessageBox::Ok);
        box.exec();
    }
    if (!recovered.failure.isEmpty()) showErrorBox(recovered.failure);
}
