#!/usr/bin/env bash
# As a user would, on X servers of this test's own: W and K show a white and a black page and
# bring the frozen screen back as it was, each page with its own drawing and undo; "存" saves
# the page shown. A PNG saved into a chosen folder equals the screen. Then --screen pointer on two monitors, at 100 % and 200 %: the shortcut
# freezes the monitor under the pointer, with the toolbar in its top-right corner, and "存"
# writes that monitor's device pixels. Screens and files are read back with Python's imaging
# library.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
check_py() { /usr/bin/python3 - "$@"; }

# shot NAME: the screen once it has settled, the pointer out of the way.
shot() { xdotool mousemove 5 5; sleep 0.1; wait_for_stable_screen; screenshot "$work/$1.png"; }
key() { xdotool key "$1"; sleep 0.3; }

echo "--- pages"
own_display 1920x1080x24
show_known_picture "$work/known.png"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
start_program "$work/prog/tavrel-whiteboard"
start_whiteboard
pick_colour 1 5                               # blue
choose_tool 3; drag 100 300 600 300           # a line on the frozen screen
shot screen-line
key w; shot white-empty
drag 100 500 600 500                          # a line on the white page
shot white-line
key w; shot screen-back                       # the same key: the screen again
key ctrl+z; shot screen-undone                # the screen's own history
key k; shot black-empty
key w; shot screen-from-black                 # the other key goes back too
key w; shot white-again                       # the white page kept its line
save_picture "$work/prog/img/0001.bmp"
check_py "$work" "$SCREEN_WIDTH" <<'PY'
import sys
from PIL import Image
work, sw = sys.argv[1], int(sys.argv[2])
def load(n): return Image.open(f"{work}/{n}.png").convert("RGB")
known = load("known")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
panel = lambda x, y: x >= sw - 468 and y < 84
def same(a, b):
    pa, pb = a.load(), b.load()
    return all(pa[x, y] == pb[x, y] for y in range(0, a.size[1], 3) for x in range(0, a.size[0], 3) if not panel(x, y))
def plain(a, colour):
    p = a.load()
    return all(p[x, y] == colour for y in range(0, a.size[1], 3) for x in range(0, a.size[0], 3) if not panel(x, y))
blue = (0, 0, 255)
sl = load("screen-line")
check("a line on the frozen screen", sl.getpixel((300, 300)) == blue)
check("W shows a plain white page", plain(load("white-empty"), (255, 255, 255)))
wl = load("white-line")
check("a line on the white page", wl.getpixel((300, 500)) == blue and wl.getpixel((300, 300)) == (255, 255, 255))
check("W again: the frozen screen as it was", same(load("screen-back"), sl))
check("Ctrl+Z undoes the screen's own line", same(load("screen-undone"), known))
check("K shows a plain black page", plain(load("black-empty"), (0, 0, 0)))
check("W from the black page: the frozen screen", same(load("screen-from-black"), known))
check("the white page kept its line", same(load("white-again"), wl))
saved = Image.open(f"{work}/prog/img/0001.bmp").convert("RGB")
check("存 saves the page shown", same(saved, wl))
sys.exit(1 if fails else 0)
PY
stop_own_display

echo "--- PNG into a chosen folder"
own_display 1920x1080x24
show_known_picture "$work/known.png"
folder="$work/chosen pictures/白板"
start_program "$work/prog/tavrel-whiteboard" --format png --folder "$folder"
start_whiteboard
pick_colour 1 5
choose_tool 8; drag 200 700 900 600                      # an arrow
shot png-screen
xdotool key ctrl+s
for _ in $(seq 150); do [ -s "$folder/0001.png" ] && break; sleep 0.1; done
check_py "$work" "$SCREEN_WIDTH" "$folder" <<'PY'
import sys, os
from PIL import Image
work, sw, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
check("Ctrl+S wrote 0001.png into the chosen folder, and nothing else",
      sorted(os.listdir(folder)) == ["0001.png"])
png = Image.open(folder + "/0001.png")
check("a real PNG without alpha", png.format == "PNG" and png.mode == "RGB")
s = Image.open(work + "/png-screen.png").convert("RGB").load()
p = png.convert("RGB").load()
diff = [(x, y) for y in range(png.size[1]) for x in range(png.size[0])
        if not (x >= sw - 468 and y < 84) and p[x, y] != s[x, y]]
check("the PNG equals the screen outside the toolbar (%d differ)" % len(diff), not diff)
sys.exit(1 if fails else 0)
PY
stop_own_display

# pointer_monitor DPI: two monitors side by side, the primary left; the pointer on the right
# one when the shortcut is pressed.
pointer_monitor() {
  local dpi=$1
  echo "--- --screen pointer at Xft.dpi ${dpi:-96}"
  own_display 3840x1080x24 "$dpi"
  set_monitors "*LEFT 1920x1080+0+0" "RIGHT 1920x1080+1920+0"
  show_known_picture "$work/known.png"
  rm -rf "$work/prog"; mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
  start_program "$work/prog/tavrel-whiteboard" --screen pointer
  xdotool mousemove --sync 2900 600; sleep 0.2
  xdotool key ctrl+alt+b
  wait_for_geometry 1920 0 1920 1080
  wait_for_stable_screen
  # The panel in the right monitor's top-right corner.
  PX=$((1920 + 1920 - $(scaled 468))); PY=0
  pick_colour 1 5
  choose_tool 3; drag 2100 400 2700 400
  xdotool mousemove 2000 900; sleep 0.1; wait_for_stable_screen
  screenshot "$work/right.png"
  save_picture "$work/prog/img/0001.bmp"
  check_py "$work" "$(scaled 468)" "$(scaled 84)" <<'PY'
import sys
from PIL import Image
work, panw, panh = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
known = Image.open(work + "/known.png").convert("RGB").load()
screen = Image.open(work + "/right.png").convert("RGB").load()
saved = Image.open(work + "/prog/img/0001.bmp")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
check("the file has the right monitor's device size (%dx%d)" % saved.size, saved.size == (1920, 1080))
s = saved.convert("RGB").load()
check("the file holds the right monitor's picture", all(s[x, 700] == known[1920 + x, 700] for x in range(0, 1900, 50)))
check("the line lands under the pointer", s[400, 400] == (0, 0, 255) and s[180, 400] == (0, 0, 255))
check("the toolbar sits in the right monitor's corner", screen[3840 - panw + 5, 5] != known[3840 - panw + 5, 5])
check("the left monitor is not covered", all(screen[x, 600] == known[x, 600] for x in range(0, 1900, 50)))
sys.exit(1 if fails else 0)
PY
  stop_own_display
}
pointer_monitor ""
pointer_monitor 192
echo "1 passed, 0 failed"
