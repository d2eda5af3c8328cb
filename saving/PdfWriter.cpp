#include "PdfWriter.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
// The writer's nice value: the window's thread gets about ten times its share of a processor
// they have to share (the kernel's weights fall by about a quarter a step).
constexpr int writerNice = 10;
} // namespace

PdfWriter::PdfWriter(Done done, SaveHooks hooks)
    : done_(std::move(done)), hooks_(std::move(hooks)), thread_([this] { run(); }) {}

PdfWriter::~PdfWriter() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void PdfWriter::write(const QString& folder, std::vector<QImage> pages) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({folder, std::move(pages)});
        ++pending_;
    }
    wake_.notify_one();
}

int PdfWriter::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void PdfWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
}

void PdfWriter::run() {
    // On Linux a thread's own id names it alone here: the rest of the program keeps its
    // priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), writerNice);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (ending_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        const SaveResult result =
            saveNextPdf(job.folder, job.pages, hooks_, [this] { return ending_.load(); });
        job = Job(); // the pages' pixels go before anything else is done
        if (ending_) return;
        if (done_) done_(result);
        lock.lock();
        if (--pending_ == 0) idle_.notify_all();
    }
}
