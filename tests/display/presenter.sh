#!/usr/bin/env bash
# As a user would, the presenter's keys on the real program, in whiteboard mode (Xvfb and
# openbox) and in live mode (with the compositing manager picom, over a client window): H
# highlights text that stays dark, N numbers marks that undo counts back, Shift+P's laser and S's
# spotlight show on the screen and never in the saved file, Shift snaps a line, Delete clears
# the page. Saved files and screenshots are read back with Python's imaging library.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
check_py() { /usr/bin/python3 - "$@"; }
key() { xdotool key "$1"; sleep 0.3; }
# look NAME [here]: the screen once settled, the pointer on the toolbar's bare surface (where no dot
# of the laser shows, and no tooltip), the note that "存" saved gone.
look() {
  if [ -z "${2:-}" ]; then panel_in_whiteboard; xdotool mousemove --sync $((PX + $(scaled 300))) $((PY + $(scaled 75))); fi
  sleep 0.2; wait_for_no_note; wait_for_stable_screen; screenshot "$work/$1.png"
}
# stroke X0 Y0 X1 Y1 ...: the button held through every point.
stroke() {
  xdotool mousemove --sync "$1" "$2" mousedown 1; sleep 0.05; shift 2
  while [ $# -ge 2 ]; do xdotool mousemove --sync "$1" "$2"; sleep 0.05; shift 2; done
  xdotool mouseup 1; sleep 0.2
}
wait_file() { for _ in $(seq 150); do [ -s "$1" ] && return 0; sleep 0.1; done; fail "no $1"; }

echo "--- whiteboard mode"
own_display 1920x1080x24
# White with lines of "text" (black columns two pixels apart) where the highlighter goes.
check_py "$work/known.png" <<'PY'
import sys
from PIL import Image
img = Image.new("RGB", (1920, 1080), (255, 255, 255))
p = img.load()
for y in range(290, 311):
    for x in range(200, 1001, 2):
        p[x, y] = (0, 0, 0)
img.save(sys.argv[1])
PY
display -window root "$work/known.png" & shower=$!
for _ in $(seq 150); do
  [ "$(import -window root -crop 1x1+200+290 txt:- 2>/dev/null | grep -o 'srgb(0,0,0)')" ] && break
  sleep 0.1
done
kill "$shower" 2>/dev/null || true; wait "$shower" 2>/dev/null || true
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
img="$work/prog/img"
start_program "$work/prog/tavrel-whiteboard"
start_whiteboard
key 6; key h; key 3                                     # yellow highlighter, 24 pixels broad
stroke 150 300 1100 300 600 150 600 450                # through the text, crossing itself
key 5; key n; key 2                                     # red numbered marks, 36 across
click 200 600; click 300 600; click 400 600
look three-marks
key ctrl+z; click 500 600                               # the 3 again, at 500
key l; xdotool keydown shift; stroke 200 800 350 815 500 830; xdotool keyup shift; sleep 0.2
key shift+p                                             # the laser: a trail over the page
for x in $(seq 700 20 1300); do xdotool mousemove --sync "$x" 900; sleep 0.01; done
key s                                                   # and the spotlight around it
look overlays here
key ctrl+s; wait_file "$img/0001.bmp"
key Escape                                              # the spotlight goes, the mode stays
wait_for_row FFFFFF 900 700 1250                        # the trail fades
look page
window_geometry; [ "$WIDTH" = "$PRIMARY_W" ] || fail "Esc with the spotlight on ended the mode"
key Delete
look cleared
key ctrl+s; wait_file "$img/0002.bmp"
key ctrl+z
look undone
check_py "$work" "$img" "$SCREEN_WIDTH" <<'PY'
import sys
from PIL import Image
work, img, sw = sys.argv[1], sys.argv[2], int(sys.argv[3])
def load(path): return Image.open(path).convert("RGB")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
panel = lambda x, y: x >= sw - 468 and y < 84
saved, page, overlays = load(f"{img}/0001.bmp"), load(f"{work}/page.png"), load(f"{work}/overlays.png")
known, three = load(f"{work}/known.png"), load(f"{work}/three-marks.png")
s = saved.load()
yellow, black, white, red = (255, 255, 0), (0, 0, 0), (255, 255, 255), (255, 0, 0)
# The highlighter: text under it black, white under it yellow, even where the stroke crosses.
band = [(x, y) for y in range(290, 311) for x in range(200, 1001)]
text_kept = all(s[x, y] == black for (x, y) in band if x % 2 == 0)
ground = [s[x, y] for (x, y) in band if x % 2 == 1]
check("highlighted text stays black", text_kept)
check("highlighted white turns yellow, one even colour", all(c == yellow for c in ground))
check("where the stroke crosses itself it is no darker", s[601, 300] == yellow and s[601, 200] == yellow)
# Numbered marks: a red disc each; the 3 placed after undo is the 3 undone.
def disc(im, cx, cy, r=15):
    p = im.load()
    return [p[cx + dx, cy + dy] for dy in range(-r, r + 1) for dx in range(-r, r + 1) if dx * dx + dy * dy <= r * r]
check("the marks are red discs", all(s[x - 16, 600] == red for x in (200, 300, 500)))
one, two, three_again = disc(saved, 200, 600), disc(saved, 300, 600), disc(saved, 500, 600)
check("marks 1 and 2 differ, and differ from 3", one != two and one != three_again and two != three_again)
check("undo took the 3 and the next click placed a 3 again", three_again == disc(three, 400, 600) and s[400, 600] == white)
check("marks have digits in contrast (white on red)", white in one and white in two)
# Shift: the line snapped from 5.7 degrees to level.
check("Shift snaps the line level", all(s[x, 800] == red for x in range(210, 490)) and s[495, 829] == white)
# The laser and the spotlight: on the screen, never in the file.
def diff(a, b):
    pa, pb = a.load(), b.load()
    where = [(x, y) for y in range(0, a.size[1], 2) for x in range(0, a.size[0], 2) if not panel(x, y) and pa[x, y] != pb[x, y]]
    if where and len(where) < 10000: print("  differ at", where[:3], [pa[where[0]], pb[where[0]]], "...", len(where))
    return len(where)
check("the spotlight and the laser showed on the screen", diff(overlays, page) > 10000)
check("the saved file equals the page without them", diff(saved, page) == 0)
check("Delete: the frozen screen again, saved as such", diff(load(f"{img}/0002.bmp"), known) == 0 and diff(load(f"{work}/cleared.png"), known) == 0)
check("Ctrl+Z brings the cleared page back", diff(load(f"{work}/undone.png"), page) == 0)
sys.exit(1 if fails else 0)
PY
stop_own_display

echo "--- live mode"
command -v picom >/dev/null || { echo "no picom: live mode skipped"; exit 0; }
own_display 1920x1080x24
source "$(dirname "$0")/../../scripts/live-checks.sh"
BUILD="$build"
start_live_client                                       # orange beneath everything
picom --backend xrender >/dev/null 2>&1 & DRIVER_PIDS+=($!)
compositor_ready
rm -rf "$img"
start_program "$work/prog/tavrel-whiteboard"
live "$work/prog/tavrel-whiteboard"
find_window "$PRIMARY_W"
panel_in_whiteboard
for _ in $(seq 150); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ] || fail "live mode has not the keyboard"
key 6; key h; key 3
stroke 150 300 1100 300 600 150 600 450
key 5; key n; key 2
click 200 600; click 300 600
key l; xdotool keydown shift; stroke 200 800 350 815 500 830; xdotool keyup shift; sleep 0.2
key shift+p
for x in $(seq 700 20 1300); do xdotool mousemove --sync "$x" 900; sleep 0.01; done
key s
look live-overlays here
key ctrl+s; wait_file "$img/0001.bmp"
key Escape
wait_for_row FF8000 900 700 1250                        # the trail fades
look live-page
[ "$(xdotool search --pid "$APP" --onlyvisible | wc -l)" -ge 1 ] || fail "Esc with the spotlight on ended live mode"
key Delete
look live-cleared
check_py "$work" "$img" "$SCREEN_WIDTH" <<'PY'
import sys
from PIL import Image
work, img, sw = sys.argv[1], sys.argv[2], int(sys.argv[3])
def load(path): return Image.open(path).convert("RGB")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
panel = lambda x, y: x >= sw - 468 and y < 84
saved, page, overlays = load(f"{img}/0001.bmp"), load(f"{work}/live-page.png"), load(f"{work}/live-overlays.png")
cleared = load(f"{work}/live-cleared.png")
s = saved.load()
orange, red, white = (255, 128, 0), (255, 0, 0), (255, 255, 255)
hl = s[400, 300]
check(f"the highlighter is translucent over the client: {hl}", hl != orange and hl != (255, 255, 0) and hl[0] >= 250 and 128 < hl[1] < 255 and hl[2] < 40)
check("the highlighter is even where it crosses itself", s[601, 300] == hl and s[601, 200] == hl)
ink_white = (254, 255, 255) # white kept out of the key: its red's lowest bit cleared
check("the marks are red discs with white digits", s[184, 600] == red and s[284, 600] == red and ink_white in [s[x, y] for y in range(590, 611) for x in range(190, 211)])
check("Shift snaps the line level", all(s[x, 800] == red for x in range(210, 490)) and s[495, 829] == orange)
def diff(a, b):
    pa, pb = a.load(), b.load()
    where = [(x, y) for y in range(0, a.size[1], 2) for x in range(0, a.size[0], 2) if not panel(x, y) and pa[x, y] != pb[x, y]]
    if where and len(where) < 10000: print("  differ at", where[:3], [pa[where[0]], pb[where[0]]], "...", len(where))
    return len(where)
check("the spotlight and the laser showed on the screen", diff(overlays, page) > 10000)
check("the saved screen equals the page without them", diff(saved, page) == 0)
check("Delete: only the client again", all(cleared.getpixel((x, y)) == orange for (x, y) in [(400, 300), (200, 600), (350, 800), (600, 200)]))
sys.exit(1 if fails else 0)
PY
echo "passed"
