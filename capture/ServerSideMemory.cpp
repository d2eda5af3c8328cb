// The X server's side of the program's shared-memory segments. On some machines, virtual ones
// above all, the X server's first touch of each page of a new segment costs it several
// microseconds (the machine maps the page for the X server then), whoever had the page: for a
// screen of 3840x2160 pixels 65 ms, against 2 to 3 ms for the same copy later. New segments
// are the capture's, and the one through which Qt's xcb platform sends the window's pixels to
// the X server, made anew whenever the window grows (whiteboard mode). Paid at the capture
// and at the first flush, the first touches fell between the press on "开始" and the frozen
// screen being shown; here they are paid in the wait before the capture.
//
// The X server reads a pixel of every page: columns one pixel wide, 1024 pixels apart (a page
// holds at most 1024 pixels), put into a pixmap of one column. Reading changes nothing in the
// segment; on memory the program has had already (haveMemory) the X server maps many pages a
// fault. Qt keeps its segment to itself, but the X-Resource extension lists the segments the X
// server holds for the program. A segment too small for the columns (another window's) refuses
// them, and the error goes with the discarded reply.

#include "ServerSideMemory.h"

#include "X11Connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/res.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t existingAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The shared segments the X server holds for this program, as X-Resource 1.2 lists them.
std::vector<std::uint32_t> programSegments(xcb_connection_t* c) {
    std::vector<std::uint32_t> found;
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
    if (!res || !res->present) return found;
    xcb_res_query_version_reply_t* version =
        xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr);
    const bool lists = version && (version->server_major > 1 ||
                                   (version->server_major == 1 && version->server_minor >= 2));
    std::free(version);
    if (!lists) return found;
    // Every resource of the program: the X server names the types only as it lists them.
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_res_resource_id_spec_t any{0, 0};
    xcb_res_query_resource_bytes_reply_t* reply = xcb_res_query_resource_bytes_reply(
        c, xcb_res_query_resource_bytes(c, setup->resource_id_base, 1, &any), nullptr);
    if (!reply) return found;
    const xcb_atom_t segment = existingAtom(c, "ShmSeg");
    for (auto it = xcb_res_query_resource_bytes_sizes_iterator(reply); it.rem;
         xcb_res_resource_size_value_next(&it)) {
        const xcb_res_resource_id_spec_t& id = it.data->size.spec;
        if (segment != XCB_ATOM_NONE && id.type == segment &&
            (id.resource & ~setup->resource_id_mask) == setup->resource_id_base)
            found.push_back(id.resource);
    }
    std::free(reply);
    return found;
}

} // namespace

void serverTouchSegment(std::uint32_t segment, const QSize& devicePixels) {
    serverTouchSegments({segment}, devicePixels);
}

void serverTouchSegments(const std::vector<std::uint32_t>& segments, const QSize& devicePixels) {
    xcb_connection_t* c = x11Connection();
    if (!c || devicePixels.isEmpty() || segments.empty()) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return;
    const auto w = static_cast<std::uint16_t>(devicePixels.width());
    const auto h = static_cast<std::uint16_t>(devicePixels.height());
    // The pictures' pixels are the root window's kind (its depth).
    const xcb_pixmap_t column = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, column, screen->root, 1, h);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, column, 0, nullptr);
    for (const std::uint32_t segment : segments)
        for (int x = 0; x < w; x += 1024) {
            const xcb_void_cookie_t put = xcb_shm_put_image_checked(
                c, column, gc, w, h, static_cast<std::uint16_t>(x), 0, 1, h, 0, 0,
                screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
            xcb_discard_reply(c, put.sequence);
        }
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, column);
    xcb_flush(c);
}

int serverTouchNewSegments(const QSize& devicePixels, const std::vector<std::uint32_t>& known) {
    xcb_connection_t* c = x11Connection();
    if (!c || devicePixels.isEmpty()) return 0;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return 0;
    std::vector<std::uint32_t> segments = programSegments(c);
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [&](std::uint32_t s) {
                                      return std::find(known.begin(), known.end(), s) !=
                                             known.end();
                                  }),
                   segments.end());
    serverTouchSegments(segments, devicePixels);
    return static_cast<int>(segments.size());
}
