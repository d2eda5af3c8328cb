#!/usr/bin/env bash
# As a user would, live mode over a running window (a client that paints one colour, changes
# it on a signal and prints the presses it gets) on X11 with the compositing manager picom:
# ink over the client, the client's colour changing under the ink, a drag that reaches the ink
# and not the client, a click passing through to the client while the ink stays, the toolbar
# clickable both ways, "存" writing the screen with the ink and without the toolbar, Esc twice
# ending with the client alone on the screen. Without a compositing manager live mode is
# refused with an error box and nothing changes. The checks run under openbox and again with
# no window manager (focus and stacking are then the program's own).
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
command -v picom >/dev/null || { echo "no picom: skipped"; exit 77; }
own_display 1920x1080x24
cp "$build/tavrel-whiteboard" "$WORK/"
program="$WORK/tavrel-whiteboard"
source "$(dirname "$0")/../../scripts/live-checks.sh"
BUILD="$build"
start_live_client

# Without a compositing manager: an error box, and the toolbar stays at rest.
start_program "$program"
"$program" --live
box="$(other_window)"
[ -n "$box" ] || fail "no error box without a compositing manager"
xdotool key Return
no_other_window
window_geometry
[ "$WIDTH" = "$(scaled 478)" ] || fail "the window changed without a compositing manager"
ok "without a compositing manager: an error box, nothing changed"

picom --backend xrender >/dev/null 2>&1 &
DRIVER_PIDS+=($!)
compositor_ready
live_checks "$program" "$WORK/img"

echo "-- again with no window manager"
stop_own_display
mv "$WORK/img" "$WORK/img-openbox" # the next round's pictures are numbered from 0001 again
own_display 1920x1080x24 "" none
start_live_client
picom --backend xrender >/dev/null 2>&1 &
DRIVER_PIDS+=($!)
compositor_ready
start_program "$program"
live_checks "$program" "$WORK/img"
echo "$PASSED passed, 0 failed"
