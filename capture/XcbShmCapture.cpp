// The X11 capture: the root window's pixels through the MIT shared-memory extension,
// fetched straight into the memory of the new picture (no copy). The picture frees the
// shared segment when its last user lets go of it.

#include "CaptureBackends.h"
#include "PopulateMemory.h"
#include "X11Connection.h"

#include <QCoreApplication>
#include <cstring>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

// Shared-memory segments attached to the X server. A picture keeps its segment until its last
// user lets go; the segment then waits, free, until the end of whiteboard mode lets go of it
// (nothing screen-sized is held at rest), or the next capture of the same size takes it.
struct SegmentPool {
    struct Segment {
        int id = -1;
        void* address = nullptr;
        std::size_t size = 0;
        xcb_shm_seg_t serverId = 0;
        bool inUse = false;
    };
    xcb_connection_t* connection = nullptr;
    std::vector<Segment> segments;

    ~SegmentPool() { releaseFree(); }
    void release(Segment& s) {
        xcb_shm_detach(connection, s.serverId);
        shmdt(s.address);
        s.address = nullptr;
    }
    void releaseFree() {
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
        for (Segment& s : segments)
            if (!s.inUse && s.size == size) return &s;
        return nullptr;
    }
};

struct PictureRef {
    std::shared_ptr<SegmentPool> pool;
    void* address;
};

void returnSegment(void* info) {
    auto* ref = static_cast<PictureRef*>(info);
    for (auto& s : ref->pool->segments)
        if (s.address == ref->address) s.inUse = false;
    delete ref;
}

class XcbShmCapture : public ScreenCapture {
public:
    XcbShmCapture(xcb_connection_t* connection, xcb_screen_t* screen)
        : connection_(connection), screen_(screen), pool_(std::make_shared<SegmentPool>()) {
        pool_->connection = connection;
    }
    ~XcbShmCapture() override { xcb_flush(connection_); }

    void waitForWindowSystem() override { x11RoundTrip(); }
    PixelFormat pixelFormat() const override { return x11PixelFormat(connection_); }

    // The segment the grab will use, its pages had at once (one call instead of a fault per
    // page), and a throwaway grab into it sent off: the X server writes every page of it while
    // the program gets on with other things, so that neither meets a fresh page at the grab.
    void prepare(const QRect& r) override {
        if (r.isEmpty()) return;
        SegmentPool::Segment* segment = pool_->freeOfSize(sizeOf(r));
        if (!segment) segment = &newSegment(sizeOf(r));
        populateMemory(segment->address, segment->size);
        const xcb_shm_get_image_cookie_t cookie = requestImage(r, *segment);
        xcb_discard_reply(connection_, cookie.sequence);
        xcb_flush(connection_);
    }

    void release() override { pool_->releaseFree(); }

    QImage grab(const QRect& r) override {
        if (r.isEmpty())
            throw CaptureError(
                QCoreApplication::translate("ScreenCapture", "Out of system resources")
                    .toStdString());
        SegmentPool::Segment* segment = pool_->freeOfSize(sizeOf(r));
        if (!segment) segment = &newSegment(sizeOf(r));
        if (!getImage(r, *segment))
            throw CaptureError(
                QCoreApplication::translate("ScreenCapture", "Out of system resources")
                    .toStdString());
        segment->inUse = true;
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
        fresh.id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (fresh.id < 0) throw CaptureError(std::strerror(errno));
        fresh.address = shmat(fresh.id, nullptr, 0);
        // Marked for removal at once: it goes away when the last mapping does.
        shmctl(fresh.id, IPC_RMID, nullptr);
        // shmat reports failure as the address -1.
        if (fresh.address == reinterpret_cast<void*>(-1)) // NOLINT(performance-no-int-to-ptr)
            throw CaptureError(std::strerror(errno));
        fresh.serverId = xcb_generate_id(connection_);
        xcb_shm_attach(connection_, fresh.serverId, static_cast<std::uint32_t>(fresh.id), 0);
        pool_->segments.push_back(fresh);
        return pool_->segments.back();
    }

    xcb_shm_get_image_cookie_t requestImage(const QRect& r, const SegmentPool::Segment& segment) {
        return xcb_shm_get_image(connection_, screen_->root, static_cast<std::int16_t>(r.x()),
                                 static_cast<std::int16_t>(r.y()),
                                 static_cast<std::uint16_t>(r.width()),
                                 static_cast<std::uint16_t>(r.height()), ~0u,
                                 XCB_IMAGE_FORMAT_Z_PIXMAP, segment.serverId, 0);
    }

    // The root window's pixels of r, written by the X server into the segment.
    bool getImage(const QRect& r, const SegmentPool::Segment& segment) {
        xcb_generic_error_t* error = nullptr;
        xcb_shm_get_image_reply_t* reply =
            xcb_shm_get_image_reply(connection_, requestImage(r, segment), &error);
        std::free(error);
        if (!reply) return false;
        std::free(reply);
        return true;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    std::shared_ptr<SegmentPool> pool_;
};

} // namespace

std::unique_ptr<ScreenCapture> makeXcbShmCapture() {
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
