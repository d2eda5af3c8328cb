#!/usr/bin/env bash
# The keyboard way in, as a user would use it on a real X server, with openbox and without a
# window manager: a second start hands over to the running copy; --toggle starts and ends
# whiteboard mode; Ctrl+Alt+B does the same while the root window holds the keyboard; keys
# choose the tool, thickness and colour of the next stroke; Ctrl+S writes the next file; Esc
# after a stroke shows a note and only the second Esc ends; --quit closes the copy. A key held
# by another program is reported, and bad options are refused.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
cp "$build/tavrel-whiteboard" "$work/"
prog="$work/tavrel-whiteboard"

# in_whiteboard / at_rest: waits for the window's geometry of either mode.
in_whiteboard() { wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"; wait_for_stable_screen; panel_in_whiteboard; }
at_rest() { wait_for_geometry "$restX" "$restY" "$(scaled 478)" "$(scaled 89)"; panel_at_rest; }
# run_for STATUS SECONDS COMMAND...: the command ends within the time with that status.
run_for() {
  local want=$1 secs=$2 got=0; shift 2
  timeout "$secs" "$@" >"$work/out.txt" 2>&1 || got=$?
  [ "$got" = "$want" ] || fail "$* ended with $got, not $want: $(cat "$work/out.txt")"
}
blue_run() { # the length of the blue run down the column X from row Y0 to Y1 on the screen
  screenshot "$work/shot.png"
  /usr/bin/python3 -c "
from PIL import Image
s = Image.open('$work/shot.png').convert('RGB').load()
print(sum(1 for y in range($2, $3) if s[$1, y] == (0, 0, 255)))"
}

session() {
  local wm=$1
  echo "--- window manager: $wm"
  own_display 1920x1080x24 "" "$wm"
  export XDG_RUNTIME_DIR="$work/run-$wm"; mkdir -m 700 "$XDG_RUNTIME_DIR"
  show_known_picture "$work/known.png"
  rm -rf "$work/img"
  start_program "$prog"
  restX=$X; restY=$Y

  # A second start hands over and ends at once, with no second window.
  run_for 0 5 "$prog"
  [ "$(xdotool search --onlyvisible --name 'Tavrel' 2>/dev/null | wc -l)" = 1 ] || fail "a second toolbar"
  kill -0 "$APP" || fail "the first copy ended"

  # --toggle in and out (nothing drawn: out at once).
  run_for 0 5 "$prog" --toggle
  in_whiteboard
  run_for 0 5 "$prog" --toggle
  at_rest

  # Ctrl+Alt+B with the root window holding the keyboard.
  xdotool mousemove --sync 100 600; xdotool click 1; sleep 0.2
  xdotool key --clearmodifiers ctrl+alt+b
  in_whiteboard
  # Keys: line, thickest, blue; the next stroke is a 9-pixel blue line.
  xdotool key l 4 9; sleep 0.2
  drag 200 500 600 500
  xdotool mousemove 5 5; sleep 0.1; wait_for_stable_screen
  local run; run="$(blue_run 400 480 520)"
  [ "$run" = 9 ] || fail "the keyed line is $run pixels of blue across, not 9"
  # Ctrl+S writes the next file; then one Esc ends (nothing unsaved).
  xdotool key ctrl+s
  for _ in $(seq 150); do [ -s "$work/img/0001.bmp" ] && break; sleep 0.1; done
  [ -s "$work/img/0001.bmp" ] || fail "Ctrl+S wrote no 0001.bmp"
  xdotool key Escape
  at_rest

  # After a stroke: the first Esc shows the note and stays, the second ends.
  xdotool key ctrl+alt+b
  in_whiteboard
  drag 300 700 700 700
  xdotool mousemove 5 5; sleep 0.1
  xdotool key Escape; sleep 0.5
  window_geometry
  [ "$WIDTH" = "$PRIMARY_W" ] || fail "one Esc after a stroke ended whiteboard mode"
  screenshot "$work/note-$wm.png"
  [ -z "${SHOTS_DIR:-}" ] || cp "$work/note-$wm.png" "$SHOTS_DIR/"
  /usr/bin/python3 - "$work/note-$wm.png" "$work/known.png" <<'PY' || fail "no note in the bottom-left corner"
import sys
from PIL import Image
s = Image.open(sys.argv[1]).convert("RGB").load()
k = Image.open(sys.argv[2]).convert("RGB").load()
dark = sum(1 for y in range(1000, 1070) for x in range(10, 300) if s[x, y] == (32, 32, 32))
sys.exit(0 if dark > 2000 else 1)
PY
  xdotool key Escape
  at_rest
  [ "$(ls "$work/img")" = 0001.bmp ] || fail "ending wrote a file"

  # A key held by another program: a copy of its own (another runtime folder) is told so.
  XDG_RUNTIME_DIR="$work/run-$wm-other" "$prog" >"$work/other.txt" 2>&1 &
  local other=$!
  for _ in $(seq 150); do grep -q "not available" "$work/other.txt" && break; sleep 0.1; done
  kill "$other" 2>/dev/null || true; wait "$other" 2>/dev/null || true
  grep -q "Ctrl+Alt+B is not available" "$work/other.txt" || fail "a held key was not reported: $(cat "$work/other.txt")"

  # --quit closes it.
  run_for 0 5 "$prog" --quit
  wait_for_exit
  APP=""
  run_for 1 5 "$prog" --quit
  stop_own_display
}

# Bad input: refused with status 2, nothing started.
own_display 1920x1080x24
run_for 2 5 "$prog" --no-such-option
run_for 2 5 "$prog" --shortcut Ctrl+Alt+Space
run_for 2 5 "$prog" --shortcut b
run_for 2 5 "$prog" --toggle --quit
[ -z "$(xdotool search --onlyvisible --name 'Tavrel' 2>/dev/null)" ] || fail "bad input started the program"
stop_own_display

session openbox
session none
echo "1 passed, 0 failed"
