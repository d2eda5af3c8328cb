#include "PageKeeper.h"

#include "KeptPages.h"

#include <QDir>
#include <algorithm>
#include <cstdio>

PageKeeper::PageKeeper(QString folder, ProblemReport report)
    : folder_(std::move(folder)), report_(std::move(report)), thread_([this] { run(); }) {}

PageKeeper::~PageKeeper() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PageKeeper::keep(int index, const QImage& under, const QImage& drawing,
                      const PixelFormat& format) {
    push({Job::Keep, index, under, drawing, format});
}

void PageKeeper::drop(int index) {
    push({Job::Drop, index, {}, {}, {}});
}

void PageKeeper::dropAll() {
    push({Job::DropAll, 0, {}, {}, {}});
}

void PageKeeper::push(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (sealed_) return;
        if (job.kind == Job::DropAll) {
            jobs_.clear(); // nothing waiting needs writing any more
        } else {
            // A page's picture still waiting is out of date: this request replaces it.
            const auto same = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) {
                return j.kind == Job::Keep && j.index == job.index;
            });
            if (same != jobs_.end()) jobs_.erase(same);
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PageKeeper::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::set<int> PageKeeper::takeFailed() {
    std::lock_guard lock(mutex_);
    std::set<int> failed;
    failed.swap(failed_);
    return failed;
}

void PageKeeper::seal() {
    std::lock_guard lock(mutex_);
    sealed_ = true;
}

void PageKeeper::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty()) return; // ending, with everything done
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        perform(job);
        job = Job(); // the pictures go before the board's next stroke may need them alone
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void PageKeeper::perform(Job& job) {
    kept::Written written;
    auto count = [this](const kept::Written& w) {
        if (!w.problem.isEmpty()) return false;
        ++files_;
        bytes_ += w.bytes;
        return true;
    };
    switch (job.kind) {
    case Job::Keep: {
        const QImage difference = kept::difference(job.under, job.drawing, job.format);
        // Let go of the board's pixels at once: its next stroke then needs no copy of its own.
        job.drawing = QImage();
        // The picture under the drawing first, once: a drawing file never goes without it.
        if (!underWritten_.count(job.index)) {
            written = kept::writeUnder(folder_, job.index, job.under);
            if (count(written)) underWritten_.insert(job.index);
        }
        if (underWritten_.count(job.index)) {
            written = kept::writeDrawing(folder_, job.index, difference);
            count(written);
        }
        break;
    }
    case Job::Drop:
        kept::removePage(folder_, job.index);
        underWritten_.erase(job.index);
        break;
    case Job::DropAll:
        kept::removeAll(folder_);
        underWritten_.clear();
        break;
    }
    if (job.kind != Job::Keep) return; // a removal says nothing of the disk's room
    const QString& problem = written.problem;
    bool report = false;
    {
        std::lock_guard lock(mutex_);
        if (!problem.isEmpty()) failed_.insert(job.index);
        report = !problem.isEmpty() && problem != lastProblem_;
        lastProblem_ = problem;
    }
    if (!report) return;
    // Keeping is a safety net: a full disk is worth a line and a note, not a box in the user's
    // way; said once, until a page is kept again or the trouble changes.
    std::fprintf(stderr, "tavrel-whiteboard: cannot keep the drawing in %s: %s\n",
                 qPrintable(QDir::toNativeSeparators(folder_)), qPrintable(problem));
    if (report_) report_(problem);
}
