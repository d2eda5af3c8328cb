#!/usr/bin/env bash
# Smoothed ink and shapes under a finger, as a user of a touch screen meets them: headless GNOME
# Shell with a touch screen (mutter's remote desktop interface), the installed program on
# XWayland, which hands the fingers to it as touch points (XI2 touch events, which Qt makes
# QTouchEvents of). On a white page with the pen in red at the second thickness (keys W, P, 5,
# 2):
# - with the defaults a jittery finger stroke is saved ("存", Ctrl+S) with soft edges: colours
#   between white and red. The mouse draws the design's pixels by default (tests/display/ink.sh),
#   so a finger that reached the program as a pointer made from touch would leave none;
# - with smoothed ink off for pen and touch (kept in the options file, as the menu keeps it) the
#   same stroke is saved in white and red only;
# - a rough rectangle drawn by finger, held still for a moment before the finger lifts, becomes
#   a rectangle on the screen before the lift, and so it is saved.
# Mutter's interface has no pen: the pen is tested through Qt's own input path only
# (tst_pen_and_touch).
# The files are read back with Python's imaging library.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
source "$(dirname "$0")/../../scripts/gnome-session.sh"
install_for_desktop "$build" gnome-shell Xwayland display wmctrl pipewire \
  /usr/libexec/xdg-desktop-portal-gnome
work=$WORK
img="$PREFIX/bin/img"
conf="$WORK/home/.config/tavrel/tavrel-whiteboard.conf"
key() { xdotool key "$1"; sleep 0.3; }

gnome_session 1920x1080 "$WORK/known.png"
# Its first touch, which no window takes, in the known picture's bottom-left corner.
gnome_touchscreen 5 1075
gnome_permission yes

# jittery_stroke: a finger down at (200, 300), moved in small jittery steps down to the right,
# lifted.
jittery_stroke() {
  local -a steps=("down 200 300")
  for i in $(seq 1 40); do steps+=("wait 0.01" "move $((200 + 15 * i)) $((300 + 7 * i + (i % 3)))"); done
  finger "${steps[@]}" "wait 0.05" up
  sleep 0.3
}
# rough_rectangle HOLD: a rectangle from (700, 500) to (1100, 800) drawn with the finger shaking
# by up to 3 pixels, held HOLD seconds at the end (still) before it lifts; a screenshot just
# before the lift.
rough_rectangle() {
  local -a steps=("down 700 500")
  for i in $(seq 0 19); do steps+=("move $((700 + 20 * i)) $((500 + (i % 3) * 2 - 2))" "wait 0.01"); done
  for i in $(seq 0 14); do steps+=("move $((1100 + (i % 3) * 2 - 2)) $((500 + 20 * i))" "wait 0.01"); done
  for i in $(seq 0 19); do steps+=("move $((1100 - 20 * i)) $((800 - (i % 3) * 2 + 2))" "wait 0.01"); done
  for i in $(seq 0 14); do steps+=("move $((700 - (i % 3) * 2 + 2)) $((800 - 20 * i))" "wait 0.01"); done
  finger "${steps[@]}" "move 702 503"
  sleep "$1"
  wait_for_stable_screen
  screenshot "$work/held.png"
  finger up
  sleep 0.3
}
# begin_session: the program started, whiteboard mode, a white page, the pen, red at the
# second thickness.
begin_session() {
  start_program "$PREFIX/bin/tavrel-whiteboard"
  start_whiteboard
  key w
  key p
  key 5
  key 2
}
# end_session FILE: saved with Ctrl+S as FILE, the program stopped.
end_session() {
  key ctrl+s
  for _ in $(seq 150); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "Ctrl+S wrote no $1"
  kill -TERM "$APP"; wait_for_exit
  APP=""
}

# 1. The defaults: a finger draws smoothed ink.
begin_session
jittery_stroke
end_session "$img/0001.bmp"

# 2. Smoothed ink off for pen and touch.
mkdir -p "$(dirname "$conf")"
printf '[General]\npenSmoothInk=false\n' > "$conf"
chown -R "$SESSION_USER:" "$WORK/home/.config"
begin_session
jittery_stroke
end_session "$img/0002.bmp"

# 3. The defaults again: held still, the rough rectangle becomes a rectangle.
rm "$conf"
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
def count(picture, box, colour):
    p = picture.load()
    return sum(1 for y in range(box[1], box[3]) for x in range(box[0], box[2]) if p[x, y] == colour)
stroke = (180, 280, 840, 600)
red = (255, 0, 0)
smooth, plain = load(img + "/0001.bmp"), load(img + "/0002.bmp")
# The stroke runs some 660 pixels at the second thickness: well over a thousand red pixels.
check(f"the finger's strokes are there ({count(smooth, stroke, red)} and "
      f"{count(plain, stroke, red)} red pixels)",
      count(smooth, stroke, red) > 1000 and count(plain, stroke, red) > 1000)
between = [c for c in colours(smooth, stroke) if c not in ((255, 255, 255), red)]
check(f"the finger's stroke with the defaults: soft edges ({len(between)} colours between)",
      len(between) > 10 and all(c[0] == 255 and c[1] == c[2] for c in between))
check("the finger's stroke with smoothed ink off: white and red only",
      colours(plain, stroke) == {(255, 255, 255), red})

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
