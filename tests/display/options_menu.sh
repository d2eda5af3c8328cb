#!/usr/bin/env bash
# As a user would, with openbox and without a window manager: a right click on the toolbar's
# bare surface opens the options menu, and the toolbar stays where it is (the right button does
# not move it); Escape closes the menu. In whiteboard mode the menu's first entry, White page, chosen with the keyboard,
# turns the screen white and "存" saves the white page. The left button still moves the toolbar.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"

# menu_window: the menu's window (a second visible window of the program), or nothing.
menu_window() { other_window; }

for wm in openbox none; do
  echo "--- with ${wm/none/no window manager}"
  own_display 1920x1080x24 "" "$wm"
  show_known_picture "$WORK/known.png"

  # The program saves beside its own file: a copy in a fresh folder.
  cp "$build/tavrel-whiteboard" "$WORK/"
  start_program "$WORK/tavrel-whiteboard"
  restX=$X; restY=$Y
  bareX=$((PX + 300)); bareY=$((PY + 75))
  xdotool mousemove --sync "$bareX" "$bareY" mousedown 3; sleep 0.1
  xdotool mousemove --sync $((bareX - 200)) $((bareY + 200)); sleep 0.1
  xdotool mouseup 3; sleep 0.3
  menu="$(menu_window)"
  [ -n "$menu" ] || fail "a right click on the bare surface opened no menu"
  window_geometry
  [ "$X,$Y" = "$restX,$restY" ] || fail "the right button moved the toolbar to ($X, $Y)"
  xdotool key Escape
  no_other_window
  echo "at rest: the menu opened, the toolbar stayed, Escape closed it"

  start_whiteboard
  xdotool mousemove --sync $((PX + 300)) $((PY + 75)) click 3; sleep 0.3
  [ -n "$(menu_window)" ] || fail "no menu in whiteboard mode"
  xdotool key Down Return
  no_other_window
  wait_for_stable_screen
  xdotool mousemove 5 5 # the pointer out of the picture
  wait_for_stable_screen
  screenshot "$WORK/white.png"
  save_picture "$WORK/img/0001.bmp"
  end_whiteboard "$restX" "$restY"
  /usr/bin/python3 - "$WORK" "$PX" "$PY" <<'PY' || fail "the white page"
import sys
from PIL import Image
work, px, py = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
screen = Image.open(work + "/white.png").convert("RGB")
saved = Image.open(work + "/img/0001.bmp").convert("RGB")
white = (255, 255, 255)
points = [(x, y) for x in range(0, 1920, 97) for y in range(100, 1080, 89)]
bad = [p for p in points if screen.getpixel(p) != white or saved.getpixel(p) != white]
print("white page: %d of %d points not white on the screen or in the file" % (len(bad), len(points)))
sys.exit(1 if bad else 0)
PY

  # The left button on the bare surface still moves the toolbar (the window manager's move).
  panel_at_rest
  xdotool mousemove --sync $((PX + 300)) $((PY + 75)) mousedown 1; sleep 0.1
  for k in 1 2 3 4; do xdotool mousemove --sync $((PX + 300 - 100 * k)) $((PY + 75 + 60 * k)); sleep 0.05; done
  xdotool mouseup 1; sleep 0.5
  window_geometry
  [ "$X,$Y" != "$restX,$restY" ] || fail "the left button did not move the toolbar"
  echo "the left button moved the toolbar to ($X, $Y)"
  stop_own_display
  rm -rf "$WORK/img"
done
echo "1 passed, 0 failed"
