#!/usr/bin/env bash
# The README's pictures of the program under a Chinese locale: an error box (a save that cannot
# create its file) and the options menu (a right click on the toolbar's bare surface), written
# to docs/zh_CN-error-box.png and docs/zh_CN-menu.png. Run on an X server with a window
# manager (scripts/common.sh: start_virtual_display), with the program built in BUILD.
set -euo pipefail
build="${1:?build folder}"
docs="$(cd "$(dirname "$0")/../docs" && pwd)"
source "$(dirname "$0")/../scripts/display-driver.sh"
export LANG=zh_CN.UTF-8 LANGUAGE=zh_CN
unset LC_ALL LC_MESSAGES
# The part of the screen the rectangle X Y W H covers, with a margin.
shot_of() {
  grab_screen | convert ppm:- -crop "$(($3 + 40))x$(($4 + 40))+$(($1 - 20))+$(($2 - 20))" +repage "$5"
}

# The error box: neither img beside the program nor the pictures folder can be made.
cp "$build/tavrel-whiteboard" "$WORK/"
echo "not a folder" > "$WORK/img"
mkdir "$WORK/home"; echo "not a folder" > "$WORK/home/Pictures"
export HOME="$WORK/home"
start_program "$WORK/tavrel-whiteboard"
pick_colour 1 5
press save
box="$(other_window)"
[ -n "$box" ] || fail "no error box"
wait_for_stable_screen
eval "$(xdotool getwindowgeometry --shell "$box")"
shot_of "$X" "$((Y - 30))" "$WIDTH" "$((HEIGHT + 30))" "$docs/zh_CN-error-box.png" # with its title
xdotool key Return
no_other_window

# The options menu, beside the toolbar.
bare=(${BUTTON[bare]})
xdotool mousemove --sync $((PX + $(scaled ${bare[0]}))) $((PY + $(scaled ${bare[1]}))) click 3
sleep 0.5
wait_for_stable_screen
window_geometry
shot_of $((X - 200)) "$Y" $((WIDTH + 200)) 380 "$docs/zh_CN-menu.png"
xdotool key Escape
press close
wait_for_exit
echo "written: $docs/zh_CN-error-box.png $docs/zh_CN-menu.png"
