#!/usr/bin/env bash
# As a user sees it on a real X server: the toolbar window appears at the top right of the
# primary screen, 478 x 89, 30 pixels down, titled "Tavrel白板 v1.0"; a click on "关" ends
# the program.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
start_program "$build/tavrel-whiteboard"
echo "window at ($X, $Y) ${WIDTH}x${HEIGHT}, screen width $SCREEN_WIDTH"
[ "$X" = $((SCREEN_WIDTH - 478)) ] && [ "$Y" = 30 ] || fail "place"
title="$(xdotool getwindowname "$WID")"
echo "title: '$title'"
[ "$title" = "Tavrel白板 v1.0" ] || fail "the window's title is '$title'"
press close
wait_for_exit
wait "$APP" || fail "exit status $?"
echo "1 passed, 0 failed"
