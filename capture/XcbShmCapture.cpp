// The X11 capture: the root window's pixels through the MIT shared-memory extension,
// fetched straight into the memory of the new picture (no copy). The picture frees the
// shared segment when its last user lets go of it. Segments are made by the X server (MIT-SHM
// 1.2: memory passed as a file) where it can, which it maps many pages a fault once the
// program has had them (SysV segments, the older kind, a page a fault: twice the X server's
// time for its first touch).

#include "CaptureBackends.h"
#include "PopulateMemory.h"
#include "ServerSideMemory.h"
#include "X11Connection.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>
#include <vector>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

// Shared-memory segments attached to the X server. A picture keeps its segment until its last
// user lets go; the segment then waits, free, until the end of whiteboard mode lets go of it
// (nothing screen-sized is held at rest), or the next capture of the same size takes it. A
// picture let go of at rest (its last user was still busy with it at the end) gives its
// segment back at once.
//
// The last user may be on another thread (the writer that keeps the drawing on disk): the
// pool's list and its segments' flags are under its mutex, and a segment keeps its place in
// the list (std::list) while others come and go.
struct SegmentPool {
    struct Segment {
        void* address = nullptr;
        std::size_t size = 0;
        xcb_shm_seg_t serverId = 0;
        bool mapped = false; // a file the X server made (munmap), or SysV (shmdt)
        bool inUse = false;
    };
    xcb_connection_t* connection = nullptr;
    std::mutex mutex;
    std::list<Segment> segments;
    bool atRest = false; // since releaseFree, until the next capture

    ~SegmentPool() { releaseFree(); }
    void release(Segment& s) {
        xcb_shm_detach(connection, s.serverId);
        if (s.mapped)
            munmap(s.address, s.size);
        else
            shmdt(s.address);
        s.address = nullptr;
    }
    void releaseFree() {
        const std::lock_guard lock(mutex);
        atRest = true;
        for (auto it = segments.begin(); it != segments.end();) {
            if (it->inUse) {
                ++it;
                continue;
            }
            release(*it);
            it = segments.erase(it);
        }
        xcb_flush(connection);
    }
    Segment* freeOfSize(std::size_t size) {
        const std::lock_guard lock(mutex);
        for (Segment& s : segments)
            if (!s.inUse && s.size == size) return &s;
        return nullptr;
    }
    Segment& add(const Segment& fresh) {
        const std::lock_guard lock(mutex);
        segments.push_back(fresh);
        return segments.back();
    }
    void use(Segment& s) {
        const std::lock_guard lock(mutex);
        s.inUse = true;
        atRest = false;
    }
    std::vector<std::uint32_t> serverIds() {
        const std::lock_guard lock(mutex);
        std::vector<std::uint32_t> ids;
        for (const Segment& s : segments)
            ids.push_back(s.serverId);
        return ids;
    }
    // A picture's last user let go, on whatever thread.
    void giveBack(void* address) {
        const std::lock_guard lock(mutex);
        for (auto it = segments.begin(); it != segments.end(); ++it) {
            if (it->address != address) continue;
            it->inUse = false;
            if (atRest) {
                release(*it);
                segments.erase(it);
                xcb_flush(connection);
            }
            return;
        }
    }
};

// Whether the X server makes segments and passes them as files (MIT-SHM 1.2).
bool serverMakesSegments(xcb_connection_t* c) {
    xcb_shm_query_version_reply_t* v =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool makes =
        v && (v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 2));
    std::free(v);
    return makes;
}

struct PictureRef {
    std::shared_ptr<SegmentPool> pool;
    void* address;
};

void returnSegment(void* info) {
    auto* ref = static_cast<PictureRef*>(info);
    ref->pool->giveBack(ref->address);
    delete ref;
}

class XcbShmCapture : public ImmediateCapture {
public:
    XcbShmCapture(xcb_connection_t* connection, xcb_screen_t* screen)
        : connection_(connection), screen_(screen), pool_(std::make_shared<SegmentPool>()) {
        pool_->connection = connection;
    }
    ~XcbShmCapture() override { xcb_flush(connection_); }

    void waitForWindowSystem() override { x11RoundTrip(); }
    PixelFormat pixelFormat() const override { return x11PixelFormat(connection_); }

    // The segment the grab will use, its pages had, then touched on both sides at once: the X
    // server reads every page while the program writes to every page, so that neither meets a
    // fresh page at the grab.
    void prepare(const QRect& r) override {
        if (r.isEmpty()) return;
        SegmentPool::Segment* segment = pool_->freeOfSize(sizeOf(r));
        if (!segment) segment = &newSegment(sizeOf(r));
        haveMemory(segment->address, segment->size);
        serverTouchSegment(segment->serverId, r.size());
        touchMemory(segment->address, segment->size);
    }

    // The window's new shared memory, not the capture's own.
    void prepareToShow(QSize devicePixels) override {
        serverTouchNewSegments(devicePixels, pool_->serverIds());
    }

    void release() override { pool_->releaseFree(); }

    QImage grab(const QRect& r) override {
        return grabThenShow(r, [] {});
    }

    QImage grabThenShow(const QRect& r, const std::function<void()>& sent) override {
        if (r.isEmpty())
            throw CaptureError(
                QCoreApplication::translate("ScreenCapture", "Out of system resources")
                    .toStdString());
        SegmentPool::Segment* segment = pool_->freeOfSize(sizeOf(r));
        if (!segment) segment = &newSegment(sizeOf(r));
        const xcb_shm_get_image_cookie_t cookie = requestImage(r, *segment);
        xcb_flush(connection_);
        sent();
        if (!imageArrived(cookie))
            throw CaptureError(
                QCoreApplication::translate("ScreenCapture", "Out of system resources")
                    .toStdString());
        pool_->use(*segment);
        auto* ref = new PictureRef{pool_, segment->address};
        return QImage(static_cast<uchar*>(segment->address), r.width(), r.height(),
                      qsizetype{r.width()} * 4, QImage::Format_RGB32, returnSegment, ref);
    }

private:
    static std::size_t sizeOf(const QRect& r) {
        return static_cast<std::size_t>(r.width()) * 4 * static_cast<std::size_t>(r.height());
    }

    SegmentPool::Segment& newSegment(std::size_t size) {
        SegmentPool::Segment fresh;
        fresh.size = size;
        fresh.serverId = xcb_generate_id(connection_);
        if (serverMakesSegments_ && size <= UINT32_MAX) {
            xcb_shm_create_segment_reply_t* reply = xcb_shm_create_segment_reply(
                connection_,
                xcb_shm_create_segment(connection_, fresh.serverId,
                                       static_cast<std::uint32_t>(size), 0),
                nullptr);
            if (reply && reply->nfd == 1) {
                const int fd = xcb_shm_create_segment_reply_fds(connection_, reply)[0];
                void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                close(fd);
                std::free(reply);
                if (address == MAP_FAILED) {
                    xcb_shm_detach(connection_, fresh.serverId);
                    throw CaptureError(std::strerror(errno));
                }
                fresh.address = address;
                fresh.mapped = true;
                return pool_->add(fresh);
            }
            std::free(reply);
            serverMakesSegments_ = false; // refused: the older kind from now on
            fresh.serverId = xcb_generate_id(connection_);
        }
        const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id < 0) throw CaptureError(std::strerror(errno));
        fresh.address = shmat(id, nullptr, 0);
        // Marked for removal at once: it goes away when the last mapping does.
        shmctl(id, IPC_RMID, nullptr);
        // shmat reports failure as the address -1.
        if (fresh.address == reinterpret_cast<void*>(-1)) // NOLINT(performance-no-int-to-ptr)
            throw CaptureError(std::strerror(errno));
        xcb_shm_attach(connection_, fresh.serverId, static_cast<std::uint32_t>(id), 0);
        return pool_->add(fresh);
    }

    xcb_shm_get_image_cookie_t requestImage(const QRect& r, const SegmentPool::Segment& segment) {
        return xcb_shm_get_image(connection_, screen_->root, static_cast<std::int16_t>(r.x()),
                                 static_cast<std::int16_t>(r.y()),
                                 static_cast<std::uint16_t>(r.width()),
                                 static_cast<std::uint16_t>(r.height()), ~0u,
                                 XCB_IMAGE_FORMAT_Z_PIXMAP, segment.serverId, 0);
    }

    // Whether the X server has written the root window's pixels into the segment.
    bool imageArrived(xcb_shm_get_image_cookie_t cookie) {
        xcb_generic_error_t* error = nullptr;
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(connection_, cookie, &error);
        std::free(error);
        if (!reply) return false;
        std::free(reply);
        return true;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    std::shared_ptr<SegmentPool> pool_;
    bool serverMakesSegments_ = serverMakesSegments(connection_);
};

} // namespace

std::unique_ptr<ImmediateCapture> makeXcbShmCapture() {
    xcb_connection_t* c = x11Connection();
    if (!c) return nullptr;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
    if (!ext || !ext->present) return nullptr;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return nullptr;
    // Pixels straight into a 32-bit picture need a true-colour root of 24 or 32 bits depth
    // stored 32 bits per pixel.
    if (screen->root_depth != 24 && screen->root_depth != 32) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(c);
    bool thirtyTwo = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == screen->root_depth) thirtyTwo = it.data->bits_per_pixel == 32;
    if (!thirtyTwo) return nullptr;
    return std::make_unique<XcbShmCapture>(c, screen);
}
