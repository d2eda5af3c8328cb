#pragma once
// Keeps the session in a lesson file while whiteboard mode lasts (lesson/Journal.h), so that a
// crash, a kill -9, a power loss or a logout loses at most the stroke being drawn: it listens to
// the board's document and hands the journal each change as it comes (a finished stroke, an
// edit, an undo or redo, a page put in, taken out or moved), which its own thread commits within
// moments; the window never waits for the disk. Whiteboard mode's start (or a lesson opened)
// begins the journal anew; "退出" drops it on purpose. Closing the program, a signal to end or
// the session manager leave it for the next start, which saves it (recoverLostSessions). Live
// mode's ink is not kept.
//
// A failure (a full disk) is said once: on stderr and in the window's note.

#include "Board.h"
#include "Journal.h"

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <memory>

class QTimer;

class LessonKeeper : public QObject, private DocumentListener {
    Q_OBJECT
public:
    // The keeper of board's sessions under the state folder, or nothing (a line on stderr says
    // why) when no journal can be made. note: shows the window's note.
    static std::unique_ptr<LessonKeeper> create(const Board& board,
                                                std::function<void(const QString&)> note);
    ~LessonKeeper() override;

    // Whiteboard mode began (over the frozen screen or opened pages): the journal holds it now.
    void started();
    // The drawing was dropped on purpose ("退出"): its journal goes.
    void dropped();
    // Pages were saved ("存", the lesson, its PDF): those the board holds saved now are so in
    // the journal too.
    void saved();
    // Everything asked so far on the disk (before a logout).
    void keepNow();
    // Everything on the disk now, and left there for the next start: the program ends (a
    // signal to end, the session manager's end of the session); a drop after it is none.
    void keepForNextStart();
    // The application quitting while whiteboard mode lasts keeps the session for the next
    // start, as a signal to end does.
    void keepAtQuit(QCoreApplication* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LessonKeeper(const Board& board, std::function<void(const QString&)> note);
    void newJournal();
    void tellProblem();
    // DocumentListener: each change of the document, as the board made it.
    void areasChanged(const std::vector<QRect>&) override {}
    void pageEdited(std::size_t page, const PageEdit& edit) override;
    void pageInserted(std::size_t at) override;
    void pageRemoved(std::size_t at) override;
    void pageMoved(std::size_t from, std::size_t to) override;
    void pageTurned() override;

    const Board& board_;
    std::function<void(const QString&)> note_;
    std::unique_ptr<lesson::Journal> journal_;
    lesson::BaseCache bases_; // the session's pages' bases, each written once
    bool keeping_ = false;    // whiteboard mode, not live mode
    QTimer* problems_;        // looks for a failure a moment after a change
};

// At start: the sessions a crash left are saved as the next numbered lesson files and their
// unsaved pages as the next numbered pictures, in the folder and format of the options; one
// box names them. Nothing when there were none.
struct KeptOptions;
void recoverLostSessions(const KeptOptions& options);
