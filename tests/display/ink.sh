#!/usr/bin/env bash
# As a user would, smoothed ink and shapes with the mouse (Xvfb and openbox; a tablet's pen and
# touch, on by default, are tested through Qt's own input path in tst_pen_and_touch): with the
# defaults a jittery mouse stroke on a white page is saved in the design's pixels only (white
# and the pen's red); with smoothed ink chosen for the mouse (kept in the options file, as the
# menu keeps it) the same stroke is saved with soft edges; with shapes chosen too, a rough
# rectangle held still for a moment before the release becomes a rectangle on the screen at
# once, before the release, and so it is saved. The files are read back with Python's imaging
# library.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
key() { xdotool key "$1"; sleep 0.3; }
conf="$XDG_CONFIG_HOME/tavrel/tavrel-whiteboard.conf"

# jittery_stroke: the mouse pressed at (200, 300), moved in small jittery steps down to the
# right, released.
jittery_stroke() {
  xdotool mousemove --sync 200 300 mousedown 1
  for i in $(seq 1 40); do
    xdotool mousemove $((200 + 15 * i)) $((300 + 7 * i + (i % 3)))
    sleep 0.01
  done
  xdotool mouseup 1; sleep 0.3
}
# rough_rectangle HOLD: a rectangle from (700, 500) to (1100, 800) drawn with the hand shaking
# by up to 3 pixels, the button held HOLD seconds at the end (still) before the release; a
# screenshot just before the release.
rough_rectangle() {
  local -a xs=() ys=()
  for i in $(seq 0 19); do xs+=($((700 + 20 * i))); ys+=($((500 + (i % 3) * 2 - 2))); done
  for i in $(seq 0 14); do xs+=($((1100 + (i % 3) * 2 - 2))); ys+=($((500 + 20 * i))); done
  for i in $(seq 0 19); do xs+=($((1100 - 20 * i))); ys+=($((800 - (i % 3) * 2 + 2))); done
  for i in $(seq 0 14); do xs+=($((700 - (i % 3) * 2 + 2))); ys+=($((800 - 20 * i))); done
  xdotool mousemove --sync 700 500 mousedown 1
  for i in "${!xs[@]}"; do xdotool mousemove "${xs[$i]}" "${ys[$i]}"; sleep 0.01; done
  xdotool mousemove --sync 702 503
  sleep "$1"
  wait_for_stable_screen
  screenshot "$work/held.png"
  xdotool mouseup 1; sleep 0.3
}
# a_session FILE: whiteboard mode, a white page, red at the second thickness, the pen; what
# the caller draws; saved as FILE; whiteboard mode ended and the program stopped.
begin_session() {
  start_program "$work/prog/tavrel-whiteboard"
  start_whiteboard
  key w
  pick_colour 1 1
  choose_thickness 2
  choose_tool 2
}
end_session() {
  save_picture "$1"
  kill -TERM "$APP"; wait_for_exit
  APP=""
}

own_display 1920x1080x24
show_known_picture "$work/known.png"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
img="$work/prog/img"

# 1. The defaults: the mouse draws the design's pixels.
begin_session
jittery_stroke
end_session "$img/0001.bmp"

# 2. Smoothed ink chosen for the mouse.
mkdir -p "$(dirname "$conf")"
printf '[General]\nmouseSmoothInk=true\n' > "$conf"
begin_session
jittery_stroke
end_session "$img/0002.bmp"

# 3. Shapes too: held still, the rough rectangle becomes a rectangle.
printf '[General]\nmouseSmoothInk=true\nmouseRecogniseShapes=true\n' > "$conf"
begin_session
rough_rectangle 0.9
end_session "$img/0003.bmp"

/usr/bin/python3 - "$work" "$img" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from picture_checks import check, load, finish
work, img = sys.argv[1], sys.argv[2]
def colours(picture, box):
    p = picture.load()
    return {p[x, y] for y in range(box[1], box[3]) for x in range(box[0], box[2])}
stroke = (180, 280, 840, 600)
plain, smooth = load(img + "/0001.bmp"), load(img + "/0002.bmp")
check("the mouse's stroke with the defaults: white and red only",
      colours(plain, stroke) == {(255, 255, 255), (255, 0, 0)})
between = [c for c in colours(smooth, stroke) if c not in ((255, 255, 255), (255, 0, 0))]
check(f"the mouse's stroke with smoothed ink: soft edges ({len(between)} colours between)",
      len(between) > 10 and all(c[0] == 255 and c[1] == c[2] for c in between))

def inked(picture, x, y):  # half red or more
    return picture.getpixel((x, y))[1] < 128
def rows_in_column(picture, x, y0, y1):
    return tuple(y for y in range(y0, y1) if inked(picture, x, y))
def columns_in_row(picture, y, x0, x1):
    return tuple(x for x in range(x0, x1) if inked(picture, x, y))
for name in ("held", "saved"):
    shot = load(work + "/held.png") if name == "held" else load(img + "/0003.bmp")
    top = {rows_in_column(shot, x, 485, 515) for x in range(760, 1040, 7)}
    left = {columns_in_row(shot, y, 685, 715) for y in range(560, 740, 7)}
    check(f"{name}: the top edge is one straight row (every column alike: {len(top)})",
          len(top) == 1 and len(next(iter(top))) > 0)
    check(f"{name}: the left edge is one straight column (every row alike: {len(left)})",
          len(left) == 1 and len(next(iter(left))) > 0)
    check(f"{name}: nothing inside the rectangle",
          not any(inked(shot, x, y) for x in range(760, 1040, 5) for y in range(540, 760, 5)))
finish()
PY
