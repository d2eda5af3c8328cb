#include "DrawingKeeper.h"

#include "KeptPages.h"
#include "SessionDelays.h"

#include <QDir>
#include <QEvent>
#include <QTimer>
#include <cstdio>

std::unique_ptr<DrawingKeeper> DrawingKeeper::take(const Board& board, const QString& folder) {
    QDir parent(folder);
    parent.cdUp();
    parent.mkpath(QStringLiteral("."));
    auto lock = std::make_unique<QLockFile>(kept::lockPath(folder));
    lock->setStaleLockTime(0); // a lock is stale when its process is gone, however young
    if (!lock->tryLock(0)) {
        const QString where = QDir::toNativeSeparators(folder);
        if (lock->error() == QLockFile::LockFailedError)
            std::fprintf(stderr,
                         "tavrel-whiteboard: another copy keeps its drawing in %s; this one's "
                         "drawing is not kept\n",
                         qPrintable(where));
        else
            std::fprintf(stderr, "tavrel-whiteboard: cannot keep the drawing in %s (%s)\n",
                         qPrintable(where),
                         lock->error() == QLockFile::PermissionError ? "permission denied"
                                                                     : "cannot lock it");
        return nullptr;
    }
    return std::unique_ptr<DrawingKeeper>(new DrawingKeeper(board, folder, std::move(lock)));
}

DrawingKeeper::DrawingKeeper(const Board& board, const QString& folder,
                             std::unique_ptr<QLockFile> lock)
    : board_(board), lock_(std::move(lock)), writer_(folder), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(SessionDelays::of(keepAfterMs));
    connect(timer_, &QTimer::timeout, this, &DrawingKeeper::sendChanges);
}

DrawingKeeper::~DrawingKeeper() = default;

void DrawingKeeper::changed() {
    // Not restarted while it runs: a long drawing is kept too.
    if (!timer_->isActive()) timer_->start(SessionDelays::of(keepAfterMs));
}

void DrawingKeeper::dropped() {
    timer_->stop();
    if (sent_.empty()) return; // nothing was kept
    sent_.clear();
    writer_.dropAll();
}

void DrawingKeeper::keepNow() {
    timer_->stop();
    sendChangesNow(); // a stroke being drawn too: the program may not see its end
    writer_.flush();
}

void DrawingKeeper::keepForNextStart() {
    keepNow();
    writer_.seal();
}

void DrawingKeeper::keepAtQuit(QCoreApplication* application) {
    application->installEventFilter(this);
}

bool DrawingKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        keepForNextStart();
    return false;
}

void DrawingKeeper::sendChanges() {
    // A figure being dragged shows on the page as its rubber band: the page is kept once the
    // button is let go.
    if (board_.strokes().isDrawing()) {
        timer_->start(SessionDelays::of(strokeEndPollMs));
        return;
    }
    sendChangesNow();
}

void DrawingKeeper::sendChangesNow() {
    for (int failed : writer_.takeFailed())
        sent_.erase(failed); // written again, in case the disk has room now
    const std::vector<Board::UnsavedPage> pages = board_.unsavedPages();
    std::map<int, qint64> now;
    for (const Board::UnsavedPage& page : pages) {
        const qint64 key = page.drawing.cacheKey(); // changes with every stroke's pixels
        now[page.index] = key;
        const auto before = sent_.find(page.index);
        if (before == sent_.end() || before->second != key)
            writer_.keep(page.index, page.under, page.drawing, board_.pictureFormat());
    }
    for (const auto& [index, key] : sent_)
        if (!now.count(index)) writer_.drop(index); // saved since
    sent_.swap(now);
}
