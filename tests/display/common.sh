# Shared by the display tests (and scripts/demo): the program started on the X server in
# DISPLAY, found by its window, stopped again when the test ends.

[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdpyinfo | awk '/dimensions:/ {split($2, a, "x"); print a[1], a[2]}')
WORK="$(mktemp -d)"
APP=""
trap 'if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; fi; rm -rf "$WORK"' EXIT

# show_known_picture FILE: a gradient of the screen's size, set as the root window's picture.
show_known_picture() {
  convert -size "${SCREEN_WIDTH}x${SCREEN_HEIGHT}" gradient:'#e8f0ff'-'#8098b8' -depth 8 "$1"
  display -window root "$1" & sleep 1; kill $! 2>/dev/null || true
}

# start_program EXECUTABLE: starts it and waits for its window; sets APP, WID, X, Y, WIDTH, HEIGHT.
start_program() {
  "$1" &
  APP=$!
  WID=""
  for _ in $(seq 50); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
    [ -n "$WID" ] && break; sleep 0.2
  done
  [ -n "$WID" ] || { echo "FAIL: the program's window did not appear"; exit 1; }
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$WID")"
}

click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.3; }

# drag X0 Y0 X1 Y1: press, three moves on the way, release.
drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1; sleep 0.1
  for k in 1 2 3; do
    xdotool mousemove --sync $(( $1 + ($3 - $1) * k / 3 )) $(( $2 + ($4 - $2) * k / 3 )); sleep 0.05
  done
  xdotool mouseup 1; sleep 0.3
}

# other_window: waits for a second visible window of the program (a dialog, a message box)
# and prints its id; prints nothing if none appears.
other_window() {
  local w=""
  for _ in $(seq 30); do
    w="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -vx "$WID" | head -n1 || true)"
    [ -n "$w" ] && break; sleep 0.2
  done
  echo "$w"
}
