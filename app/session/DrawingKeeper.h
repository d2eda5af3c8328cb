#pragma once
// Keeps the drawing on disk while whiteboard mode lasts (saving/KeptPages.h), so that a crash,
// a kill, a power loss or a logout loses none of it. After a change, within keepAfterMs, the
// pages with drawing not saved go to the writer's thread (PageKeeper); a page saved since has
// its files removed. Ending whiteboard mode (or closing) drops the drawing on purpose, and the
// files with it. A signal to end (SIGTERM, the session manager) writes everything at once and
// leaves it for the next start, which saves it as pictures.
//
// One running copy keeps its drawing in the folder: the one that holds the folder's lock.

#include "Board.h"
#include "PageKeeper.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QObject>
#include <map>
#include <memory>

class QTimer;

class DrawingKeeper : public QObject {
    Q_OBJECT
public:
    // How long after a change the pages are written: a stroke's worth of changes go at once.
    // (Both times as they run: SessionDelays::of.)
    static constexpr int keepAfterMs = 2000;
    // While a stroke is being drawn, how often the keeper looks for its end.
    static constexpr int strokeEndPollMs = 250;

    // The keeper of folder for board, or nothing when another copy of the program holds the
    // folder (a line on stderr says so).
    static std::unique_ptr<DrawingKeeper> take(const Board& board, const QString& folder);
    ~DrawingKeeper() override;

    // The board changed, or a page was saved: the pages are looked at within keepAfterMs.
    void changed();
    // The drawing was dropped on purpose: its files go.
    void dropped();
    // Everything on the disk now (the session manager asks before a logout).
    void keepNow();
    // Everything on the disk now, and left there for the next start: the program ends.
    void keepForNextStart();
    // The application quitting while the window is open (the session manager ends the
    // session) keeps everything for the next start, as a signal to end does; a quit after the
    // window closed finds the drawing dropped already.
    void keepAtQuit(QCoreApplication* application);

    const PageKeeper& writer() const { return writer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DrawingKeeper(const Board& board, const QString& folder, std::unique_ptr<QLockFile> lock);
    // After a change: the pages, unless a stroke is being drawn.
    void sendChanges();
    // The pages changed since they were last sent go to the writer; those saved since are
    // dropped.
    void sendChangesNow();

    const Board& board_;
    std::unique_ptr<QLockFile> lock_;
    PageKeeper writer_;
    QTimer* timer_;
    std::map<int, qint64> sent_; // page → the cache key of the drawing last sent
};
