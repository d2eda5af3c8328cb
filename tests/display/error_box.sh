#!/usr/bin/env bash
# As a user would: a save that cannot create its file shows the error box (caption
# "Tavrel白板"), and after OK the program goes on.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
# A file named img beside the program: that folder cannot be made; and a file where the user's
# pictures folder would be: nor can that one, and no picture can be created.
cp "$build/tavrel-whiteboard" "$WORK/"
echo "not a folder" > "$WORK/img"
mkdir "$WORK/home"; echo "not a folder" > "$WORK/home/Pictures"
export HOME="$WORK/home"; unset XDG_CONFIG_HOME
start_program "$WORK/tavrel-whiteboard"
pick_colour 1 5 # a palette pick gives the edit layer a picture
press save
box="$(other_window)"
[ -n "$box" ] || fail "no error box"
title="$(xdotool getwindowname "$box")"
echo "error box: '$title'"
[ "$title" = "Tavrel白板" ] || fail "caption"
wait_for_stable_screen
screenshot "$WORK/box.png"
cp "$WORK/box.png" "${ERROR_BOX_SCREENSHOT:-/dev/null}" 2>/dev/null || true
xdotool key Return
no_other_window
kill -0 "$APP" || fail "the program ended"
[ ! -e "$WORK/img/0001.bmp" ] || fail "something was written"
press close # still works
wait_for_exit
echo "1 passed, 0 failed"
