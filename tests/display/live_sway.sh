#!/usr/bin/env bash
# Live mode as a user of a Wayland desktop meets it: headless sway, the program on XWayland
# (sway's compositor blends the ink), the desktop portal for "存". The checks of the X11 test
# over a window of one colour (live-client, an XWayland window sway tiles over the output): ink
# over it, its colour changing under the ink, a drag reaching the ink and not the client, a
# click passing through while the ink stays, the toolbar clickable both ways, "存" writing the
# screen with the ink and without the toolbar, Esc twice ending.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
source "$(dirname "$0")/../../scripts/wayland-session.sh"
source "$(dirname "$0")/../../scripts/live-checks.sh"
for tool in sway Xwayland grim pipewire /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
BUILD="$build"

convert -size 1920x1080 gradient:'#e8f0ff'-'#8098b8' -depth 8 "$WORK/known.png"
wayland_session 1920x1080 "$WORK/known.png"
mkdir "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"; chown -R "$SESSION_USER:" "$WORK/prog"
start_live_client
start_program "$WORK/prog/tavrel-whiteboard"
live_checks "$WORK/prog/tavrel-whiteboard" "$WORK/prog/img"
echo "$PASSED passed, 0 failed"
