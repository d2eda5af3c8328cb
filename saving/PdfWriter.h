#pragma once
// The lesson's PDFs, made and written on a thread of their own so that the window never waits
// for one (ten pages at 3840x2160 take seconds). Each is made from the pages as they were when
// it was asked for: the QImage copies share the board's pixels, and a page drawn on meanwhile
// makes its own copy. They are written one after the other, in the order asked, each as the
// next numbered PDF of its folder (saveNextPdf). The thread runs at a lower priority than the
// window's, so that a stroke drawn meanwhile shows at once on a busy processor too.

#include "NumberedPictures.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PdfWriter {
public:
    // Called on the writer's thread after each PDF, in the order asked, with what became of it.
    using Done = std::function<void(const SaveResult& result)>;

    // hooks: for tests, as saveNextPdf takes them.
    explicit PdfWriter(Done done, SaveHooks hooks = {});
    // The program ends: a PDF waiting is dropped, and the one being made stops before its next
    // page; nothing of either is written (a temporary file goes with it). "关" waits instead.
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Every page as the next numbered PDF in folder, once those asked before are written.
    void write(const QString& folder, std::vector<QImage> pages);
    // The PDFs asked for whose done has not returned yet.
    int pending() const;
    // Waits until pending() is 0: every done has returned.
    void waitUntilIdle();

private:
    struct Job {
        QString folder;
        std::vector<QImage> pages;
    };
    void run();

    const Done done_;
    const SaveHooks hooks_;
    mutable std::mutex mutex_;
    std::condition_variable wake_; // a job came, or the end
    std::condition_variable idle_; // pending_ fell to 0
    std::deque<Job> jobs_;
    int pending_ = 0;
    std::atomic<bool> ending_{false};
    std::thread thread_;
};
