#!/usr/bin/env bash
# Live mode as a user of GNOME on Wayland meets it: headless GNOME Shell, the installed program
# on XWayland (the shell blends the ink) over a window of one colour (live-client), "存" through
# the desktop portal with the screenshot permission granted: ink over the client, a click
# passing through, the toolbar clickable both ways, --toggle twice ending.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
source "$(dirname "$0")/../../scripts/gnome-session.sh"
source "$(dirname "$0")/../../scripts/live-checks.sh"
install_for_desktop "$build" gnome-shell Xwayland display wmctrl /usr/libexec/xdg-desktop-portal-gnome
BUILD="$build"
gnome_session 1920x1080 "$WORK/known.png"
kill "$backdrop_PID"; wait "$backdrop_PID" 2>/dev/null || true # the client covers the screen
gnome_permission yes
start_live_client
start_program "$PREFIX/bin/tavrel-whiteboard"
live_desktop_checks "$PREFIX/bin/tavrel-whiteboard" "$PREFIX/bin/img"
echo "$PASSED passed, 0 failed"
