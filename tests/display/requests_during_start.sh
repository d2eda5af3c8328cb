#!/usr/bin/env bash
# As a user would, with openbox: Ctrl+Alt+B and --toggle that come while whiteboard mode is
# still starting (the program stopped with SIGSTOP while they come, then let go on) wait for the
# start and are carried out after it, in order: two presses start whiteboard mode and end it
# again, three leave it started. The screen and the toolbar then agree: at rest the window is
# the toolbar in its place saying "开始"; whiteboard mode covers the screen, Esc ends it, and the
# toolbar rests where it rested before.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
show_known_picture "$WORK/known.png"
mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
prog="$WORK/prog/tavrel-whiteboard"
start_program "$prog"
rest_place
restX=$X; restY=$Y
# The start button as it reads at rest ("开始"), to compare with later.
button() { screenshot "$WORK/$1.png"; convert "$WORK/$1.png" -crop "$(scaled 50)x$(scaled 20)+$((PX + $(scaled 314)))+$((PY + $(scaled 40)))" +repage "$WORK/$1-button.png"; }
button rest
PASSED=0
ok() { echo "ok   $*"; PASSED=$((PASSED + 1)); }

# settled: waits until the window has kept one geometry for a second (the requests done).
settled() {
  local before="" now same=0
  for _ in $(seq 100); do
    window_geometry; now="$X,$Y,$WIDTH,$HEIGHT"
    if [ "$now" = "$before" ]; then same=$((same + 1)); else same=0; fi
    [ "$same" -ge 10 ] && return 0
    before=$now; sleep 0.1
  done
  fail "the window does not settle ($now)"
}
at_rest() {
  settled
  [ "$X,$Y,$WIDTH,$HEIGHT" = "$restX,$restY,$(scaled 478),$(scaled 89)" ] ||
    fail "$1: the window is at ($X,$Y) ${WIDTH}x${HEIGHT}, not the toolbar at rest"
  panel_at_rest
  button "$2"
  [ "$(compare -metric AE "$WORK/rest-button.png" "$WORK/$2-button.png" null: 2>&1)" = 0 ] ||
    fail "$1: the start button does not say 开始"
}
covering() {
  settled
  [ "$X,$Y,$WIDTH,$HEIGHT" = "$PRIMARY_X,$PRIMARY_Y,$PRIMARY_W,$PRIMARY_H" ] ||
    fail "$1: the window is at ($X,$Y) ${WIDTH}x${HEIGHT}, not over the screen"
}
# esc_ends WHAT: Esc (nothing drawn) ends whiteboard mode; the toolbar rests in its place.
esc_ends() {
  xdotool key Escape
  at_rest "$1, then Esc" "$1-esc"
}

# Two presses while the program is stopped: it starts whiteboard mode, then ends it again.
kill -STOP "$APP"
xdotool key --clearmodifiers ctrl+alt+b; xdotool key --clearmodifiers ctrl+alt+b
kill -CONT "$APP"
sleep 0.5
at_rest "two presses during the start" pressed-twice
ok "two presses that came during the start: started, then ended; the toolbar at rest, 开始"
xdotool key --clearmodifiers ctrl+alt+b
covering "one press after them"
panel_in_whiteboard
esc_ends "one press after them"
ok "the next press starts whiteboard mode, Esc ends it, the toolbar rests in its place"

# Three in a row, as fast as the keyboard gives them: whiteboard mode stays started.
xdotool key --delay 0 --clearmodifiers ctrl+alt+b ctrl+alt+b ctrl+alt+b
sleep 0.5
covering "three quick presses"
esc_ends "three quick presses"
ok "three quick presses: started, ended, started; Esc ends it"

# Two --toggle while the program is stopped: the same.
kill -STOP "$APP"
timeout 20 "$prog" --toggle & first=$!
sleep 0.3
timeout 20 "$prog" --toggle & second=$!
sleep 0.3
kill -CONT "$APP"
wait "$first" "$second" || fail "a --toggle did not get its answer"
sleep 0.5
at_rest "two --toggle during the start" toggled-twice
ok "two --toggle that came during the start: started, then ended"
echo "$PASSED passed, 0 failed"
