// The X11 capture: the root window's pixels through the MIT shared-memory extension,
// fetched straight into the memory of the new picture (no copy). The picture frees the
// shared segment when its last user lets go of it.

#include "ScreenCapture.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

void detachSegment(void* address) { shmdt(address); }

class XcbShmCapture : public ScreenCapture {
public:
    XcbShmCapture(xcb_connection_t* connection, xcb_screen_t* screen)
        : connection_(connection), screen_(screen) {}

    QImage grab(const QRect& r) override {
        if (r.isEmpty()) throw CaptureError("Out of system resources");
        const qsizetype stride = qsizetype{r.width()} * 4;
        const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(r.height());
        const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id < 0) throw CaptureError(std::strerror(errno));
        void* address = shmat(id, nullptr, 0);
        // Marked for removal at once: it goes away when the last mapping does.
        shmctl(id, IPC_RMID, nullptr);
        if (address == reinterpret_cast<void*>(-1)) throw CaptureError(std::strerror(errno));

        const xcb_shm_seg_t segment = xcb_generate_id(connection_);
        xcb_shm_attach(connection_, segment, static_cast<std::uint32_t>(id), 0);
        xcb_generic_error_t* error = nullptr;
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            connection_,
            xcb_shm_get_image(connection_, screen_->root, static_cast<std::int16_t>(r.x()),
                              static_cast<std::int16_t>(r.y()), static_cast<std::uint16_t>(r.width()),
                              static_cast<std::uint16_t>(r.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              segment, 0),
            &error);
        xcb_shm_detach(connection_, segment);
        xcb_flush(connection_);
        if (!reply) {
            std::free(error);
            shmdt(address);
            throw CaptureError("Out of system resources");
        }
        std::free(reply);
        return QImage(static_cast<uchar*>(address), r.width(), r.height(), stride,
                      QImage::Format_RGB32, detachSegment, address);
    }
    const char* name() const override { return "X11 shared memory"; }

private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
};

} // namespace

std::unique_ptr<ScreenCapture> makeXcbShmCapture() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    xcb_connection_t* c = x11->connection();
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

void waitForWindowSystem() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
