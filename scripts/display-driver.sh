# The display-test driver, sourced by the display tests and scripts/demo: starts the program on
# the X server in DISPLAY, finds its window, presses its controls by name, drags, and waits
# by polling the window's geometry or the screen. The program is stopped when the script ends.

[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdpyinfo | awk '/dimensions:/ {split($2, a, "x"); print a[1], a[2]}')
WORK="$(mktemp -d)"
APP=""
trap 'if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; fi; rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# ---- Where the controls lie, relative to the toolbar panel's top-left corner.
PANEL_WIDTH=468
declare -A BUTTON=(
  [start]="339 50" [save]="379 50" [close]="408 50" [label]="445 50" [bare]="300 75"
)
tool_offset() { echo "$((216 + 25 * ($1 - 1) + 12)) 17"; }      # tool button N (1 to 10)
thickness_offset() { echo "$((216 + 25 * ($1 - 1) + 12)) 49"; } # thickness button N (1 to 4)
palette_offset() { echo "$((12 * ($2 - 1) + 5)) $((12 * ($1 - 1) + 5))"; } # cell ROW COL

# The panel's corner: PX, PY. At rest the panel lies 5 pixels into the window; in whiteboard
# mode at the top right of the screen.
panel_at_rest() { window_geometry; PX=$((X + 5)); PY=$Y; }
panel_in_whiteboard() { PX=$((SCREEN_WIDTH - PANEL_WIDTH)); PY=0; }

# ---- The program and its window.

# start_program EXECUTABLE: starts it and waits for its window; sets APP, WID and the
# window's geometry (X, Y, WIDTH, HEIGHT), and the panel's corner.
start_program() {
  "$1" &
  APP=$!
  WID=""
  for _ in $(seq 100); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
    [ -n "$WID" ] && break; sleep 0.1
  done
  [ -n "$WID" ] || fail "the program's window did not appear"
  wait_for_geometry "" "" 478 89
  panel_at_rest
}

window_geometry() { eval "$(xdotool getwindowgeometry --shell "$WID")"; }

# wait_for_geometry X Y W H: polls until the window has that geometry (an empty value matches
# anything); fails after 10 s.
wait_for_geometry() {
  for _ in $(seq 100); do
    window_geometry
    if { [ -z "$1" ] || [ "$X" = "$1" ]; } && { [ -z "$2" ] || [ "$Y" = "$2" ]; } &&
       { [ -z "$3" ] || [ "$WIDTH" = "$3" ]; } && { [ -z "$4" ] || [ "$HEIGHT" = "$4" ]; }; then
      return 0
    fi
    sleep 0.1
  done
  fail "the window is at ($X,$Y) ${WIDTH}x${HEIGHT}, not (${1:-*},${2:-*}) ${3:-*}x${4:-*}"
}

# wait_for_stable_screen: polls a screenshot until two in a row are the same (the program has
# painted what it was asked to).
wait_for_stable_screen() {
  local before="" now
  for _ in $(seq 30); do
    now="$(import -window root rgb:- 2>/dev/null | md5sum)"
    [ "$now" = "$before" ] && return 0
    before=$now; sleep 0.05
  done
  fail "the screen did not settle"
}

# wait_for_exit: polls until the program has ended; fails after 5 s.
wait_for_exit() {
  for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program is still running"
}

# other_window: waits for a second visible window of the program (a dialog, a message box)
# and prints its id; prints nothing if none appears within 6 s.
other_window() {
  local w=""
  for _ in $(seq 60); do
    w="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -vx "$WID" | head -n1 || true)"
    [ -n "$w" ] && break; sleep 0.1
  done
  echo "$w"
}

# no_other_window: waits until only the main window is left.
no_other_window() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -vx "$WID" || true)" ] && return 0
    sleep 0.1
  done
  fail "a second window is still open"
}

# ---- Input, as a user gives it.

# The program takes a moment to handle a click; the pause keeps clicks apart as a user's are.
click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.15; }

# press NAME: clicks a control of the panel (start, save, close, label, bare).
press() { local o; read -r -a o <<< "${BUTTON[$1]}"; click $((PX + o[0])) $((PY + o[1])); }
choose_tool() { local o; read -r -a o <<< "$(tool_offset "$1")"; click $((PX + o[0])) $((PY + o[1])); }
choose_thickness() { local o; read -r -a o <<< "$(thickness_offset "$1")"; click $((PX + o[0])) $((PY + o[1])); }
pick_colour() { local o; read -r -a o <<< "$(palette_offset "$1" "$2")"; click $((PX + o[0])) $((PY + o[1])); }

# drag X0 Y0 X1 Y1: press, three moves on the way, release.
drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1; sleep 0.05
  for k in 1 2 3; do
    xdotool mousemove --sync $(( $1 + ($3 - $1) * k / 3 )) $(( $2 + ($4 - $2) * k / 3 )); sleep 0.05
  done
  xdotool mouseup 1; sleep 0.15
}

# start_whiteboard: "开始", then waits for the full-screen window and its picture.
start_whiteboard() {
  press start
  wait_for_geometry 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
  wait_for_stable_screen
  panel_in_whiteboard
}

# end_whiteboard RESTX RESTY: "退出", then waits for the toolbar at its place.
end_whiteboard() {
  press start
  wait_for_geometry "$1" "$2" 478 89
  panel_at_rest
}

# ---- Pictures.

# show_known_picture FILE: a gradient of the screen's size, set as the root window's picture.
show_known_picture() {
  convert -size "${SCREEN_WIDTH}x${SCREEN_HEIGHT}" gradient:'#e8f0ff'-'#8098b8' -depth 8 "$1"
  display -window root "$1" &
  local shower=$!
  for _ in $(seq 50); do
    # The corner pixel turns from the X server's default to the gradient's first colour.
    [ "$(import -window root -crop 1x1+0+0 txt:- 2>/dev/null | grep -o 'srgb(232,240,255)')" ] && break
    sleep 0.1
  done
  kill "$shower" 2>/dev/null || true; wait "$shower" 2>/dev/null || true
}

screenshot() { import -window root "$1"; }
