/*
 * Takes the X connection from Qt and asks the X server about its root window through it.
 * x11RoundTrip() copes with a null connection, while x11PixelFormat() needs a real one. Masks are
 * read above 8 bits per pixel, the palette at 8 or fewer, so a format never gets both here.
 */
#include "X11Connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <vector>

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void x11RoundTrip() {
    xcb_connection_t* c = x11Connection();
    if (!c) return;
    // The X server answers in order, so this reply, freed unread, proves the earlier requests
    // done.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

PixelFormat x11PixelFormat(xcb_connection_t* c) {
    PixelFormat f;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen) return f;
    // Depth is not storage size: pixels of depth 24 commonly take 32 bits.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == screen->root_depth) f.bitsPerPixel = it.data->bits_per_pixel;
    // Runs after bitsPerPixel is found, which decides whether masks are read.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual && f.bitsPerPixel > 8) {
                f.redMask = v.data->red_mask;
                f.greenMask = v.data->green_mask;
                f.blueMask = v.data->blue_mask;
            }
    if (f.bitsPerPixel <= 8) {
        // The screen's palette: one colour for every pixel value.
        const int entries = 1 << f.bitsPerPixel;
        // Values 0 to 255 at 8 bits, in order, so that a palette index equals its pixel value.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i)
            pixels[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        xcb_query_colors_reply_t* reply = xcb_query_colors_reply(
            c,
            xcb_query_colors(c, screen->default_colormap, static_cast<std::uint32_t>(entries),
                             pixels.data()),
            nullptr);
        // Without a reply the palette gets no colours.
        if (reply) {
            const xcb_rgb_t* rgb = xcb_query_colors_colors(reply);
            // X gives 16 bits a channel; the high byte is kept, 0xffff becoming 255.
            for (int i = 0; i < xcb_query_colors_colors_length(reply); ++i)
                f.palette << qRgb(rgb[i].red >> 8, rgb[i].green >> 8, rgb[i].blue >> 8);
            std::free(reply);
        }
    }
    return f;
}
