#pragma once
// The keyboard given back on sway. sway's X11 window manager takes a client's
// _NET_ACTIVE_WINDOW request as a wish: by its default focus_on_window_activation ("urgent") it
// only marks the window urgent, and the keyboard stays where it was. Its IPC socket's command
// "[id=N] focus", N the X11 window's id, moves the keyboard there as the user's own focus
// command does (the i3 IPC protocol: "i3-ipc", the payload's length and the message type as
// 32-bit numbers in the machine's order, then the payload; the reply alike, its payload JSON).

#include <QString>
#include <cstdint>

namespace swayFocus {

// The IPC socket of the sway this session runs in: $SWAYSOCK, or else the one sway keeps in
// $XDG_RUNTIME_DIR (sway-ipc.UID.PID.sock) while it runs; empty when there is none.
QString socketPath();
// The X11 window sway gives the keyboard to, 0 when it is none (or a Wayland window).
std::uint32_t focusedX11Window(const QString& socket);
// Asks the sway at socket to focus the X11 window; true when it says that it did.
bool focusX11Window(const QString& socket, std::uint32_t window);

} // namespace swayFocus
