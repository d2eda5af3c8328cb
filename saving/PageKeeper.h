#pragma once
// Writes the kept pages (KeptPages.h) on a thread of its own, so that the window never waits
// for the disk. Requests are taken in order; a page's newer picture replaces one still
// waiting, so a slow disk writes the latest drawing, never a queue of old ones. The pictures
// are QImage copies: they share the board's pixels, and the board's next stroke makes its own
// copy only when the writer has not finished with them yet.

#include "PixelFormat.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

class PageKeeper {
public:
    // Called on the writer's thread with a failure's text (a full disk: "the disk is full"),
    // once until a page is kept again or the text changes; stderr has a line for it too.
    using ProblemReport = std::function<void(const QString& problem)>;

    explicit PageKeeper(QString folder, ProblemReport report = {});
    // Finishes what was asked.
    ~PageKeeper();
    PageKeeper(const PageKeeper&) = delete;
    PageKeeper& operator=(const PageKeeper&) = delete;

    const QString& folder() const { return folder_; }

    // Page index's drawing over under (which is written too, the first time).
    void keep(int index, const QImage& under, const QImage& drawing, const PixelFormat& format);
    // The page's files go: it was saved.
    void drop(int index);
    // Every page's files go: the drawing was dropped on purpose.
    void dropAll();
    // Waits until everything asked is on the disk.
    void flush();
    // From now on the files stay as they are: the program is ending and they are for the next
    // start. Later requests are ignored.
    void seal();

    // The pages whose last writing failed (a full disk, say) since the last call.
    std::set<int> takeFailed();

    // What the writer did, for measurements and tests: files written and their bytes.
    int filesWritten() const { return files_; }
    qint64 bytesWritten() const { return bytes_; }

private:
    struct Job {
        enum Kind { Keep, Drop, DropAll } kind = Keep;
        int index = 0;
        QImage under;
        QImage drawing;
        PixelFormat format;
    };
    void push(Job job);
    void run();
    void perform(Job& job);

    const QString folder_;
    const ProblemReport report_;
    std::mutex mutex_;
    std::condition_variable wake_; // a job came, or the end
    std::condition_variable idle_; // the queue ran dry
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool sealed_ = false;
    bool ending_ = false;
    // The writer's own: the pages whose picture under the drawing is on the disk.
    std::set<int> underWritten_;
    std::set<int> failed_; // under the mutex
    QString lastProblem_;  // under the mutex: a failure is reported once until it changes
    std::atomic<int> files_{0};
    std::atomic<qint64> bytes_{0};
    std::thread thread_;
};
