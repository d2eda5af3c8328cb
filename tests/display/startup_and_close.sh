#!/usr/bin/env bash
# As a user sees it on a real X server: the toolbar window appears at the top right of the
# primary screen, 478 x 89, 30 pixels down; a click on "关" ends the program.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/common.sh"
start_program "$build/tavrel-whiteboard"
app=$APP
screen_width=$SCREEN_WIDTH
echo "window at ($X, $Y) ${WIDTH}x${HEIGHT}, screen width $screen_width"
[ "$WIDTH" = 478 ] && [ "$HEIGHT" = 89 ] || { echo "FAIL: size"; exit 1; }
[ "$X" = $((screen_width - 478)) ] && [ "$Y" = 30 ] || { echo "FAIL: place"; exit 1; }

# "关" lies at (396, 35) of the panel, which lies at (5, 0) of the window.
xdotool mousemove --sync $((X + 5 + 396 + 12)) $((Y + 35 + 15)) click 1
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "FAIL: still running after 关"; exit 1; fi
wait "$app" || { echo "FAIL: exit status $?"; exit 1; }
echo "1 passed, 0 failed"
