/*
 * Records a lesson in a session file while it is being drawn, so that the drawing outlives a
 * crash. Public calls only queue numbered requests under mutex_. The writer thread takes whatever
 * waits as one batch and applies it through Writer in a single transaction; a failed batch is
 * rolled back and goes again ahead of newer requests. Base pictures lacking a PNG pass to a second
 * thread, which queues each result as a further request. create() waits for the file to be opened,
 * and the writer must end before the encoder, because it waits for the encoder's pictures.
 */
#include "Journal.h"

#include "LessonStore.h"
#include "StrokeCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <tuple>
#include <unistd.h>

namespace lesson {

namespace {

// A commit that failed is tried again after this long, when no request comes first.
constexpr auto retryAfter = std::chrono::seconds(3);

} // namespace

// The writer's thread's own: the store and what it knows of the file (each page's row and its
// highest step drawn, each base's row), kept as the file has it: a commit that fails puts it
// back as it was.
class Journal::Writer {
public:
    explicit Writer(LessonStore& store) : store_(store) {}

    // Applies one request within the open transaction; false when the store failed.
    bool apply(const Job& job) {
        // The overload of on() is picked by the request's type. False makes run() roll back and
        // repeat the whole batch, so a request that no longer fits, such as one for a page out of
        // range, returns true and counts as done.
        return std::visit([this](const auto& j) { return on(j); }, job);
    }
    // The bases that came without their PNG: the encoder is to make it.
    std::vector<BaseRef> takeToEncode() {
        // The swap leaves the list empty for the next batch. run() calls this after a failure too
        // and drops the result: the rows are gone with the rollback, and the repeated batch queues
        // the same bases again.
        std::vector<BaseRef> taken;
        taken.swap(toEncode_);
        return taken;
    }

    // Requests name pages and strokes by place, while the tables are changed by row id; this
    // translates one to the other without reading the file back. It has to change in step with
    // every statement that adds, removes or reorders rows.
    struct Mirror {
        struct Page {
            qint64 row;
            struct Row {
                qint64 id;
                // The sort key of the stroke within its page. It rises along the list but need not
                // be whole or without gaps.
                double ord;
            };
            std::vector<Row> strokes; // the page's list as the file has it
            bool unsaved;
        };
        std::vector<Page> pages;
        struct Base {
            BaseRef keep; // the key below stays this base's while it is kept
            qint64 row;
        };
        std::map<const LessonBase*, Base> bases;
    };
    Mirror mirror;

private:
    bool validPage(int page) const {
        return page >= 0 && page < static_cast<int>(mirror.pages.size());
    }

    // The base's row: made when the base is new, with its PNG when that is made already.
    qint64 baseRow(const BaseRef& base) {
        // Looked up by address, so a base shared by several pages gets one row, while two separate
        // bases with equal pixels get two.
        const auto found = mirror.bases.find(base.get());
        if (found != mirror.bases.end()) return found->second.row;
        const bool ready = base->hasEncoded();
        const qint64 row = store_.insertBase(base->size(), ready ? base->encoded() : QByteArray());
        if (row < 0) return -1;
        mirror.bases.emplace(base.get(), Mirror::Base{base, row});
        // The row exists without its picture until the encoder's BaseEncoded request fills it in,
        // so the strokes need not wait for the compression.
        if (!ready) toEncode_.push_back(base);
        return row;
    }

    bool writePage(int at, const LessonPage& page) {
        if (!page.base) return false;
        qint64 base = -1;
        // A plain base gets no row in bases: -1 goes to the page together with the colour.
        if (!page.base->isPlain() && (base = baseRow(page.base)) < 0) return false;
        // Room is made before the new row goes in, or the new page would be shifted as well.
        // Inserting at 1 into positions 0, 1, 2 turns 1 and 2 into 2 and 3.
        if (!store_.run(QStringLiteral("UPDATE pages SET position = position + 1 WHERE "
                                       "position >= ?"),
                        {at}))
            return false;
        const qint64 row = store_.insertPage(at, page.kind, page.base->size(), base,
                                             page.base->colour(), page.state, page.unsaved);
        if (row < 0) return false;
        Mirror::Page mirrored{row, {}, page.unsaved};
        for (std::size_t i = 0; i < page.strokes.size(); ++i) {
            const double ord = static_cast<double>(i);
            const qint64 id = store_.insertStroke(row, ord, *page.strokes[i]);
            if (id < 0) return false;
            mirrored.strokes.push_back({id, ord});
        }
        // The mirror takes the page after all its rows are in. Its index in this list equals the
        // position column, which is what validPage() and the later lookups count on.
        mirror.pages.insert(mirror.pages.begin() + at, std::move(mirrored));
        return true;
    }

    // A stroke put at place `at` of the page's list (as it is after the rows before it went
    // in): an ord between its neighbours', the page's ords made whole numbers again first when
    // they lie too close for another between.
    bool insertStroke(Mirror::Page& page, std::size_t at, const Stroke& stroke) {
        // A place past the end becomes an append.
        at = std::min(at, page.strokes.size());
        auto between = [&](std::size_t i) {
            // The missing neighbour at either end is made up: -1 before the first, and 2 more than
            // the last after it. An empty page gives -1 and 1, hence ord 0; appending to 0, 1, 2
            // gives 2 and 4, hence 3, so plain drawing keeps to whole numbers.
            const double before = i > 0 ? page.strokes[i - 1].ord : -1.0;
            const double after = i < page.strokes.size() ? page.strokes[i].ord : before + 2.0;
            return std::pair(before, after);
        };
        auto [before, after] = between(at);
        // Repeated insertion at one place halves the gap each time: between 0 and 1 come 0.5, then
        // 0.25, then 0.125. After some thirty halvings the gap is under 1e-9, and the page is
        // numbered 0, 1, 2 and so on again.
        if (!(after - before > 1e-9)) {
            for (std::size_t i = 0; i < page.strokes.size(); ++i) {
                page.strokes[i].ord = static_cast<double>(i);
                if (!store_.run(QStringLiteral("UPDATE strokes SET ord = ? WHERE id = ?"),
                                {page.strokes[i].ord, page.strokes[i].id}))
                    return false;
            }
            // The neighbours have new ords now, so the pair read before the renumbering no longer
            // holds.
            std::tie(before, after) = between(at);
        }
        const double ord = (before + after) / 2;
        const qint64 id = store_.insertStroke(page.row, ord, stroke);
        if (id < 0) return false;
        page.strokes.insert(page.strokes.begin() + static_cast<std::ptrdiff_t>(at), {id, ord});
        return true;
    }

    bool unsaved(Mirror::Page& page) {
        // A page already flagged costs no statement, which matters as each added step and each
        // edit comes through here.
        if (page.unsaved) return true;
        page.unsaved = true;
        return store_.run(QStringLiteral("UPDATE pages SET unsaved = 1 WHERE id = ?"), {page.row})
            .has_value();
    }

    bool on(const Begin& j) {
        // Strokes name their page and pages their base, so rows go before the rows they refer to.
        for (const char* table : {"strokes", "pages", "bases", "lesson"})
            if (!store_.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))))
                return false;
        // The tables are empty now, so the mirror must be too; old row ids would otherwise be used
        // for pages and bases that are gone. The writePage() calls below fill it again.
        mirror = Mirror();
        for (std::size_t i = 0; i < j.lesson.pages.size(); ++i)
            if (!writePage(static_cast<int>(i), j.lesson.pages[i])) return false;
        return store_.setValue(key::creator, QStringLiteral("Tavrel白板")) &&
               store_.setValue(key::format, encodeFormat(j.lesson.format)) &&
               store_.setValue(key::settings, encodeSettings(j.lesson.settings)) &&
               store_.setValue(key::shownPage, j.lesson.shownPage);
    }
    bool on(const InsertPage& j) {
        // A place equal to the number of pages is allowed and appends.
        if (j.at < 0 || j.at > static_cast<int>(mirror.pages.size())) return true;
        return writePage(j.at, j.page);
    }
    bool on(const RemovePage& j) {
        if (!validPage(j.at)) return true;
        const qint64 row = mirror.pages[j.at].row;
        // The later pages close the gap after the row is gone: removing position 1 from 0, 1, 2
        // turns 2 into 1.
        if (!store_.run(QStringLiteral("DELETE FROM strokes WHERE page = ?"), {row}) ||
            !store_.run(QStringLiteral("DELETE FROM pages WHERE id = ?"), {row}) ||
            !store_.run(QStringLiteral("UPDATE pages SET position = position - 1 WHERE "
                                       "position > ?"),
                        {j.at}))
            return false;
        // Its base stays: the page may come back (undo), and its picture with it, unwritten.
        mirror.pages.erase(mirror.pages.begin() + j.at);
        return true;
    }
    bool on(const MovePage& j) {
        if (!validPage(j.from) || !validPage(j.to) || j.from == j.to) return true;
        const qint64 row = mirror.pages[j.from].row;
        const bool down = j.to > j.from;
        // Just the pages between the two places shift by one, towards the place left free. Moving
        // 1 to 3 turns 2 and 3 into 1 and 2, and moving 3 to 1 turns 1 and 2 into 2 and 3. The
        // moved page is then set by its id, since for a moment its position is shared with
        // another.
        if (!store_.run(down ? QStringLiteral("UPDATE pages SET position = position - 1 WHERE "
                                              "position > ? AND position <= ?")
                             : QStringLiteral("UPDATE pages SET position = position + 1 WHERE "
                                              "position >= ? AND position < ?"),
                        down ? QVariantList{j.from, j.to} : QVariantList{j.to, j.from}) ||
            !store_.run(QStringLiteral("UPDATE pages SET position = ? WHERE id = ?"), {j.to, row}))
            return false;
        const Mirror::Page moved = mirror.pages[j.from];
        // Taking it out first and then inserting at j.to gives the order the statements made: in A
        // B C D, moving 1 to 3 leaves A C D and then A C D B.
        mirror.pages.erase(mirror.pages.begin() + j.from);
        mirror.pages.insert(mirror.pages.begin() + j.to, moved);
        return true;
    }
    bool on(const SetBase& j) {
        if (!validPage(j.page) || !j.base) return true;
        qint64 base = -1;
        if (!j.base->isPlain() && (base = baseRow(j.base)) < 0) return false;
        // Exactly one of base and colour is filled and the other is set to null, so changing from
        // a picture to a plain colour, or back, leaves nothing of the former kind. The mask keeps
        // the low 24 bits: 0xFF112233 is stored as 0x112233.
        return store_
            .run(QStringLiteral("UPDATE pages SET base = ?, colour = ?, width = ?, height = ? "
                                "WHERE id = ?"),
                 {base < 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(base),
                  base < 0 ? QVariant(qint64(j.base->colour() & 0xFFFFFF))
                           : QVariant(QMetaType(QMetaType::LongLong)),
                  j.base->size().width(), j.base->size().height(), mirror.pages[j.page].row})
            .has_value();
    }
    bool on(const AddStep& j) {
        if (!validPage(j.page) || j.strokes.empty()) return true;
        Mirror::Page& page = mirror.pages[j.page];
        // The size is read anew for each stroke, so the strokes of a step follow one another at
        // the end of the list.
        for (const StrokeRef& s : j.strokes)
            if (!insertStroke(page, page.strokes.size(), *s)) return false;
        return unsaved(page);
    }
    bool on(const Edit& j) {
        if (!validPage(j.page)) return true;
        Mirror::Page& page = mirror.pages[j.page];
        // The places count in the list as it was before the edit, so they are taken from the
        // highest down, which relies on j.removed being in ascending order. With 1 and 3, removing
        // 1 first would move the stroke at 3 to 2.
        for (auto r = j.removed.rbegin(); r != j.removed.rend(); ++r) {
            if (*r >= page.strokes.size()) continue;
            if (!store_.run(QStringLiteral("DELETE FROM strokes WHERE id = ?"),
                            {page.strokes[*r].id}))
                return false;
            page.strokes.erase(page.strokes.begin() + static_cast<std::ptrdiff_t>(*r));
        }
        // Insertions come after all removals and in the order given, so each place counts the
        // strokes inserted before it.
        for (const auto& [at, stroke] : j.inserted)
            if (!insertStroke(page, at, *stroke)) return false;
        return unsaved(page);
    }
    bool on(const SetState& j) {
        if (!validPage(j.page)) return true;
        return store_
            .run(QStringLiteral("UPDATE pages SET state = ? WHERE id = ?"),
                 {encodeState(j.state), mirror.pages[j.page].row})
            .has_value();
    }
    bool on(const MarkSaved& j) {
        // A negative page stands for all pages, as markAllSaved() sends it. Pages without the flag
        // are passed over and cost no statement.
        for (std::size_t i = 0; i < mirror.pages.size(); ++i) {
            Mirror::Page& page = mirror.pages[i];
            if ((j.page >= 0 && static_cast<int>(i) != j.page) || !page.unsaved) continue;
            if (!store_.run(QStringLiteral("UPDATE pages SET unsaved = 0 WHERE id = ?"),
                            {page.row}))
                return false;
            page.unsaved = false;
        }
        return true;
    }
    bool on(const SetSettings& j) {
        return store_.setValue(key::settings, encodeSettings(j.settings));
    }
    bool on(const SetShown& j) { return store_.setValue(key::shownPage, j.page); }
    bool on(const BaseEncoded& j) {
        // After a Begin the mirror holds only the new lesson's bases, so a picture compressed for
        // the earlier one finds no row here.
        const auto found = mirror.bases.find(j.base.get());
        if (found == mirror.bases.end()) return true; // its session is over
        const QByteArray png = j.base->encoded();
        return !png.isEmpty() && store_.setBasePng(found->second.row, png);
    }

    LessonStore& store_;
    std::vector<BaseRef> toEncode_;
};

// XDG_STATE_HOME counts only when it is an absolute path; otherwise .local/state in the home
// folder is used. The slash is added last because cleanPath() takes a trailing one off:
// /data/state gives /data/state/tavrel/sessions/.
QString Journal::sessionsFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/tavrel/sessions")) + QLatin1Char('/');
}

std::unique_ptr<Journal> Journal::create(const QString& folder, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = QCoreApplication::translate("Journal",
                                                 "The drawing cannot be kept against a crash: %1")
                         .arg(why);
        return nullptr;
    };
    if (!QDir().mkpath(folder))
        return fail(
            QCoreApplication::translate("Journal", "cannot make the folder \"%1\"").arg(folder));
    // A name no other run has: the time and the process, and a count when both are taken.
    const QString stem =
        QStringLiteral("session-%1-%2")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")))
            .arg(QCoreApplication::applicationPid());
    for (int n = 0; n < 100; ++n) {
        const QString name = n == 0 ? stem : QStringLiteral("%1-%2").arg(stem).arg(n);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".tavrel"));
        const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
        // The lock first, then the file: a journal found without a held lock is one whose
        // program is gone.
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // O_EXCL lets a single process make the lock file, so EEXIST means the name is taken and
        // the next is tried. Other errors, such as a folder without write permission, would meet
        // the next name as well and end the search.
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || QFile::exists(path)) {
            ::close(fd);
            continue;
        }
        // From here the journal owns the descriptor: its destructor closes it, on the failure path
        // below too.
        std::unique_ptr<Journal> journal(new Journal(path, fd));
        // The file is made on the writer's thread; wait for it, so that a folder it cannot
        // write in is told now.
        journal->flush();
        const QString problem = journal->takeProblem();
        if (!problem.isEmpty()) {
            journal->discard();
            if (error) *error = problem;
            return nullptr;
        }
        return journal;
    }
    return fail(QCoreApplication::translate("Journal", "no free name in \"%1\"").arg(folder));
}

Journal::Journal(QString path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {
    // Set before the writer starts; otherwise the flush() in create() could find an empty queue
    // and return before the file was opened.
    busy_ = true; // until the writer has opened the file
    writer_ = std::thread([this] { run(); });
    encoder_ = std::thread([this] { encode(); });
}

Journal::~Journal() {
    // After discard() the threads are already joined and there is nothing left to commit.
    if (!thrownAway_) stopThreads(); // the writer commits what was asked first
    if (lockFd_ >= 0) {
        // The journal stays for the next start; its lock goes first, so that it is never seen
        // free while this run still holds the file.
        ::unlink(QFile::encodeName(path_ + QStringLiteral(".lock")).constData());
        ::close(lockFd_);
    }
}

void Journal::stopThreads() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    // The writer is joined while the encoder still runs, because it leaves its loop only when
    // encoding_ is back to 0 or the journal is discarded. Ending the encoder first could leave it
    // waiting for a picture that never comes.
    if (writer_.joinable()) writer_.join();
    {
        const std::lock_guard lock(encodeMutex_);
        encoderEnding_ = true;
        // Pictures for a discarded journal are not worth compressing; without a discard the
        // encoder empties its queue before it returns.
        if (discarded_) toEncode_.clear();
    }
    encodeWake_.notify_all();
    if (encoder_.joinable()) encoder_.join();
}

void Journal::push(Job job) {
    {
        const std::lock_guard lock(mutex_);
        if (discarded_ || ending_) return;
        // The number is given under the same lock that queues the request, so queue order and
        // number order agree.
        jobs_.push_back({++requested_, std::move(job)});
    }
    wake_.notify_one();
}

void Journal::begin(const Lesson& lesson) {
    push(Begin{lesson});
}
void Journal::insertPage(int at, const LessonPage& page) {
    push(InsertPage{at, page});
}
void Journal::removePage(int at) {
    push(RemovePage{at});
}
void Journal::movePage(int from, int to) {
    push(MovePage{from, to});
}
void Journal::setBase(int page, BaseRef base) {
    push(SetBase{page, std::move(base)});
}
void Journal::addStep(int page, std::vector<StrokeRef> strokes) {
    push(AddStep{page, std::move(strokes)});
}
void Journal::edit(int page, const PageEdit& edit) {
    Edit job{page, {}, edit.inserted};
    // The writer needs only the places of the removed strokes, as it finds their rows through the
    // mirror.
    for (const auto& [at, stroke] : edit.removed)
        job.removed.push_back(at);
    push(std::move(job));
}
void Journal::setState(int page, const CanvasState& state) {
    push(SetState{page, state});
}
void Journal::markSaved(int page) {
    push(MarkSaved{page});
}
void Journal::markAllSaved() {
    push(MarkSaved{-1});
}
void Journal::setSettings(const DrawingSettings& settings) {
    push(SetSettings{settings});
}
void Journal::setShownPage(int page) {
    push(SetShown{page});
}

// The function is called on the writer's thread with the highest request number committed so far,
// not on the thread that set it.
void Journal::onCommit(std::function<void(std::uint64_t)> committed) {
    const std::lock_guard lock(mutex_);
    onCommit_ = std::move(committed);
}

void Journal::flush() {
    std::unique_lock lock(mutex_);
    // Returning does not prove that all is on disk: a failed batch waiting for its next try leaves
    // the queue empty and busy_ false, and a discarded journal ends the wait too. upToDate() tells
    // the difference.
    idle_.wait(lock, [this] { return (jobs_.empty() && !busy_ && encoding_ == 0) || discarded_; });
}

bool Journal::upToDate() const {
    const std::lock_guard lock(mutex_);
    // The comparison of numbers catches a failed batch, which sits in the writer's own retry list
    // and shows in neither jobs_ nor busy_.
    return jobs_.empty() && !busy_ && encoding_ == 0 && committed_ == requested_;
}

QString Journal::takeProblem() {
    const std::lock_guard lock(mutex_);
    QString p;
    // Reading clears the problem, so each one is handed out once.
    p.swap(problem_);
    return p;
}

void Journal::discard() {
    {
        const std::lock_guard lock(mutex_);
        // Tested apart from discarded_, which run() also sets when the file would not open;
        // testing that one here would skip joining the threads and removing the files.
        if (thrownAway_) return;
        // Also where the writer gave up already (a file it could not open): its threads still
        // have to end, and whatever it left on the disk goes.
        thrownAway_ = discarded_ = true;
        jobs_.clear();
    }
    stopThreads();
    // Both threads have ended, so the store is closed and nothing can make these files anew. The
    // -wal and -shm files are those SQLite keeps beside a database with a write-ahead log.
    for (const char* end : {"", "-wal", "-shm", ".lock"})
        ::unlink(QFile::encodeName(path_ + QLatin1String(end)).constData());
}

void Journal::encode() {
    for (;;) {
        BaseRef base;
        {
            std::unique_lock lock(encodeMutex_);
            encodeWake_.wait(lock, [this] { return !toEncode_.empty() || encoderEnding_; });
            if (toEncode_.empty()) return;
            base = std::move(toEncode_.front());
            toEncode_.pop_front();
        }
        (void)base->encoded(); // made here and kept with the base
        {
            const std::lock_guard lock(mutex_);
            if (discarded_) return;
            // Even while ending: the picture is part of what was asked.
            jobs_.push_back({++requested_, BaseEncoded{std::move(base)}});
            // Lowered under the same lock that queues the result, so flush() and the writer's
            // ending test never see the picture as neither pending nor queued.
            --encoding_;
        }
        wake_.notify_one();
    }
}

void Journal::run() {
    // The store lives on this thread from opening to closing; other threads reach it only through
    // the queue.
    LessonStore store(path_, LessonStore::Mode::Session);
    const bool opened = store.open();
    {
        const std::lock_guard lock(mutex_);
        busy_ = false;
        if (!opened) {
            problem_ = QCoreApplication::translate("Journal",
                                                   "The drawing cannot be kept against a crash: %1")
                           .arg(store.error());
            discarded_ = true; // nothing can be written: requests are dropped
        }
    }
    idle_.notify_all();
    if (!opened) return;

    Writer writer(store);
    std::vector<Request> retry; // a batch that failed, to try again first
    for (;;) {
        std::vector<Request> batch;
        {
            std::unique_lock lock(mutex_);
            // Ending waits for the pictures being compressed: they are part of what was asked.
            const auto ready = [this] {
                return !jobs_.empty() || discarded_ || (ending_ && encoding_ == 0);
            };
            if (retry.empty())
                wake_.wait(lock, ready);
            else
                wake_.wait_for(lock, retryAfter, ready);
            if (discarded_) break;
            if (jobs_.empty() && retry.empty()) {
                if (ending_ && encoding_ == 0) break;
                continue;
            }
            // The failed requests keep their place ahead of the newer ones, whose page and stroke
            // places count on them having been applied.
            batch = std::move(retry);
            retry.clear();
            for (Request& r : jobs_)
                batch.push_back(std::move(r));
            jobs_.clear();
            // Set under the lock that empties jobs_, so flush() cannot take an emptied queue for
            // finished work.
            busy_ = true;
        }
        // Requests change the mirror as they go, so a failure halfway leaves it ahead of the file.
        // Putting this copy back keeps row ids that were rolled back from being used by the next
        // try.
        const Writer::Mirror before = writer.mirror;
        bool ok = store.begin();
        for (std::size_t i = 0; ok && i < batch.size(); ++i)
            ok = writer.apply(batch[i].job);
        ok = ok && store.commit();
        std::vector<BaseRef> encodeNow;
        if (ok) {
            encodeNow = writer.takeToEncode();
        } else {
            store.rollback();
            writer.mirror = before;
            (void)writer.takeToEncode();
        }
        std::function<void(std::uint64_t)> told;
        std::uint64_t last = 0;
        {
            const std::lock_guard lock(mutex_);
            busy_ = false;
            // Counted in the same locked step that clears busy_, before the encoder has the bases,
            // so a flush() cannot slip through between the commit and the compression.
            encoding_ += static_cast<int>(encodeNow.size());
            if (ok) {
                for (const Request& r : batch)
                    last = std::max(last, r.number);
                if (last > committed_) committed_ = last;
                // A lasting fault gives the same message at each retry and is reported once; after
                // a successful commit the same message counts as new.
                lastReported_.clear();
                told = onCommit_;
            } else {
                const QString message =
                    QCoreApplication::translate("Journal",
                                                "The drawing cannot be kept against a crash: %1")
                        .arg(store.error());
                if (message != lastReported_) problem_ = lastReported_ = message;
                retry = std::move(batch);
            }
        }
        if (!encodeNow.empty()) {
            {
                const std::lock_guard lock(encodeMutex_);
                for (BaseRef& b : encodeNow)
                    toEncode_.push_back(std::move(b));
            }
            encodeWake_.notify_one();
        }
        // Called with mutex_ released, so the function may itself use calls that take it, such as
        // upToDate() or takeProblem().
        if (told && last) told(last);
        idle_.notify_all();
        if (!ok && ending_) break; // what the disk would not take is lost with the program
    }
}

} // namespace lesson
