#!/usr/bin/env bash
# Zoom as a user would use it, on a real X server: over a picture whose every pixel differs
# from its neighbours, two wheel notches at a point zoom to 2x around it (each picture pixel a
# 2x2 square, the point under the pointer kept); a line drawn while zoomed lands in the picture
# between the picture points under its ends; "存" saves the picture, never the view; 0 goes back
# to 1x. Screens and the file are read back with Python's imaging library.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
work=$WORK; sw=$SCREEN_WIDTH; sh=$SCREEN_HEIGHT
/usr/bin/python3 - "$work/known.png" "$sw" "$sh" <<'PY'
import sys
from PIL import Image
w, h = int(sys.argv[2]), int(sys.argv[3])
img = Image.new("RGB", (w, h))
img.putdata([((x * 7) & 255, (y * 13) & 255, ((x + 2 * y) * 3) & 255) for y in range(h) for x in range(w)])
img.save(sys.argv[1])
PY
display -window root "$work/known.png" &
shower=$!
for _ in $(seq 150); do
  [ "$(import -window root -crop 1x1+1+0 txt:- 2>/dev/null | grep -o 'srgb(7,0,3)')" ] && break; sleep 0.1
done
kill "$shower" 2>/dev/null || true; wait "$shower" 2>/dev/null || true
cp "$build/tavrel-whiteboard" "$work/"
start_program "$work/tavrel-whiteboard"
start_whiteboard
xdotool mousemove --sync 600 400; sleep 0.1
xdotool click 4; sleep 0.2; xdotool click 4; sleep 0.3     # two notches: 1.5x, then 2x
xdotool mousemove 1890 1070; sleep 0.1; wait_for_stable_screen
screenshot "$work/zoomed.png"
pick_colour 1 5                                           # blue
choose_tool 3; drag 500 600 900 600                       # a line while zoomed
save_picture "$work/img/0001.bmp"
xdotool mousemove 1890 1070; sleep 0.1
xdotool key 0; sleep 0.3; wait_for_stable_screen           # back to 1x
wait_for_no_note                                          # "存"'s note: on the screen only
screenshot "$work/unzoomed.png"

/usr/bin/python3 - "$work" "$sw" <<'PY'
import sys, math
from PIL import Image
work, sw = sys.argv[1], int(sys.argv[2])
known = Image.open(work + "/known.png").convert("RGB").load()
zoomed = Image.open(work + "/zoomed.png").convert("RGB").load()
unzoomed = Image.open(work + "/unzoomed.png").convert("RGB")
u = unzoomed.load()
saved = Image.open(work + "/img/0001.bmp").convert("RGB")
f = saved.load()
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
panel = lambda x, y: x >= sw - 468 and y < 84
# 2x around device (600, 400): the picture point under the pointer's centre stays there.
ox, oy = 600.5 - 600.5 / 2, 400.5 - 400.5 / 2
pic = lambda d, o: math.floor(o + (d + 0.5) / 2)
bad = [(x, y) for y in range(90, 1000, 7) for x in range(3, 1880, 11)
       if not panel(x, y) and zoomed[x, y] != known[pic(x, ox), pic(y, oy)]]
check("zoomed 2x around the pointer, picture pixels as 2x2 squares (%d of the probes differ, first %s)"
      % (len(bad), bad[:3]), not bad)
check("the saved file is the picture's size", saved.size == unzoomed.size)
y0 = pic(600, oy); x0, x1 = pic(500, ox), pic(900, ox)
check("the line lands between the picture points under its ends (row %d, %d to %d)" % (y0, x0, x1),
      all(f[x, y0] == (0, 0, 255) for x in range(x0 + 1, x1 - 1)) and f[x0 - 3, y0] != (0, 0, 255)
      and f[x1 + 3, y0] != (0, 0, 255))
outside = [(x, y) for y in range(0, saved.size[1], 5) for x in range(0, saved.size[0], 5)
           if not (x0 - 3 <= x <= x1 + 3 and y0 - 3 <= y <= y0 + 3) and f[x, y] != known[x, y]]
check("the file is the picture, not the view (%d pixels off, first %s)" % (len(outside), outside[:3]), not outside)
diff = [(x, y) for y in range(0, saved.size[1], 3) for x in range(0, saved.size[0], 3)
        if not panel(x, y) and u[x, y] != f[x, y]]
check("0: back to 1x, the screen equals the file (%d differ)" % len(diff), not diff)
sys.exit(1 if fails else 0)
PY
echo "1 passed, 0 failed"
