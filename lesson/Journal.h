#pragma once
// The session's journal: while whiteboard mode lasts, the session is always in a lesson file of
// its own under $XDG_STATE_HOME/tavrel/sessions/, so that a crash, a kill -9 or a power loss
// loses at most the stroke being drawn. Each finished step is handed over as plain data (the
// strokes are shared, unchanging records; the bases shared pictures) and committed on the
// journal's own thread, with its own connection: the write-ahead log, synced at every commit
// (synchronous FULL), so that a commit survives a power loss. The caller never waits for the
// disk: a request is a few words put in a queue. What arrives while a commit is under way goes
// in the next one.
//
// Pictures are compressed on a thread of their own, so that a new 4K base never holds up the
// strokes after it: the page is in the file at once, its picture a moment later (a page whose
// picture was not written yet comes back white, and the start after says so).
//
// A commit that fails (a full disk) leaves the file as the last commit left it, is reported once
// (takeProblem), and is tried again, with everything asked since, at the next request or a few
// seconds later: nothing half-written is ever in the file, and nothing asked is dropped.
//
// Each running copy of the program has a journal of its own, held by a lock (flock) on a file
// beside it; the start after a crash takes only journals whose lock is free (JournalRecovery.h).
//
// Pages are named by their place, as the board has them; every request is applied in order.

#include "Lesson.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

namespace lesson {

class Journal {
public:
    // $XDG_STATE_HOME/tavrel/sessions/ (~/.local/state when it is not set), with a trailing slash.
    static QString sessionsFolder();
    // A new journal in folder (made when missing), under a name of its own, locked; nothing, with
    // error set, when it cannot be made.
    static std::unique_ptr<Journal> create(const QString& folder, QString* error);
    // Commits what was asked and closes; the file stays for the next start unless discarded.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const QString& path() const { return path_; }

    // ---- What the session does (none of them waits)
    // The whole session anew: whiteboard mode began, or a lesson was opened into it.
    void begin(const Lesson& lesson);
    // A page inserted at place (0 to the page count), with whatever it holds.
    void insertPage(int at, const LessonPage& page);
    void removePage(int at);
    // The page at from put at to (places as after the move).
    void movePage(int from, int to);
    // The page's base replaced (an opened page rendered later).
    void setBase(int page, BaseRef base);
    // A finished stroke (or a step of several): the strokes it added at the end of the page.
    void addStep(int page, std::vector<StrokeRef> strokes);
    // Any other change of the page's list, as the board made it (Document.h): an edit of what
    // was drawn, an undo (the step's edit reverted), a redo (the step's edit again).
    void edit(int page, const PageEdit& edit);
    // The canvas state a page was left in (at a page turn).
    void setState(int page, const CanvasState& state);
    // Saved as it is now ("存"); every page (the lesson, the PDF).
    void markSaved(int page);
    void markAllSaved();
    void setSettings(const DrawingSettings& settings);
    void setShownPage(int page);

    // Waits until everything asked so far is committed, or has failed.
    void flush();
    // The drawing was dropped on purpose: the file goes, its lock too; later requests are
    // ignored.
    void discard();
    // The message of the latest failure not taken yet (a full disk), once; empty when none. A
    // failure is reported again only when its message changes or after a success.
    QString takeProblem();
    // Whether everything asked is in the file now.
    bool upToDate() const;

    // For measurements and tests: the number of the latest request, and of the latest one
    // committed (requests count from 1); called on the writer's thread after each commit.
    std::uint64_t requested() const { return requested_; }
    std::uint64_t committed() const { return committed_; }
    void onCommit(std::function<void(std::uint64_t)> committed);

private:
    struct Begin {
        Lesson lesson;
    };
    struct InsertPage {
        int at;
        LessonPage page;
    };
    struct RemovePage {
        int at;
    };
    struct MovePage {
        int from, to;
    };
    struct SetBase {
        int page;
        BaseRef base;
    };
    struct AddStep {
        int page;
        std::vector<StrokeRef> strokes;
    };
    struct Edit {
        int page;
        std::vector<std::size_t> removed; // places in the list before, ascending
        std::vector<std::pair<std::size_t, StrokeRef>> inserted; // places after, ascending
    };
    struct SetState {
        int page;
        CanvasState state;
    };
    struct MarkSaved {
        int page; // -1: every page
    };
    struct SetSettings {
        DrawingSettings settings;
    };
    struct SetShown {
        int page;
    };
    struct BaseEncoded { // from the encoder: the picture's PNG is ready
        BaseRef base;
    };
    using Job = std::variant<Begin, InsertPage, RemovePage, MovePage, SetBase, AddStep, Edit,
                             SetState, MarkSaved, SetSettings, SetShown, BaseEncoded>;
    struct Request {
        std::uint64_t number;
        Job job;
    };

    Journal(QString path, int lockFd);
    void push(Job job);
    void run();
    // Ends the writer (which commits what was asked, unless discarded) and the encoder.
    void stopThreads();
    void encode();

    class Writer;
    const QString path_;
    const int lockFd_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> jobs_;
    bool ending_ = false;
    bool discarded_ = false;  // requests are dropped (thrown away, or nothing can be written)
    bool thrownAway_ = false; // discard() was called
    bool busy_ = false;
    int encoding_ = 0;     // pictures handed to the encoder whose PNG is not queued yet
    QString problem_;      // the latest failure not taken
    QString lastReported_; // its message, reported once
    std::atomic<std::uint64_t> requested_{0};
    std::atomic<std::uint64_t> committed_{0};
    std::function<void(std::uint64_t)> onCommit_;

    // The encoder's own queue of pictures to compress.
    std::mutex encodeMutex_;
    std::condition_variable encodeWake_;
    std::deque<BaseRef> toEncode_;
    bool encoderEnding_ = false;

    std::thread writer_;
    std::thread encoder_;
};

} // namespace lesson
