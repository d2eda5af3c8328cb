#!/usr/bin/env bash
# As a user would, on a real X server: over a known picture, start whiteboard mode, pick a
# colour, drag a pen stroke, a line, an arrow and a filled rectangle, type Latin and
# Chinese text, press "存" twice; then read the screen and the two saved files back with an
# independent reader (Python's imaging library).
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
work=$WORK; sw=$SCREEN_WIDTH
# The program saves beside its own file: run a copy from a fresh folder.
cp "$build/tavrel-whiteboard" "$work/"
show_known_picture "$work/known.png"
start_program "$work/tavrel-whiteboard"
start_whiteboard
pick_colour 1 5                                          # blue 0000FF
choose_tool 2; drag 100 200 300 200                      # pen
choose_tool 3; drag 100 300 400 360                      # line
choose_tool 8; drag 100 450 400 450                      # arrow
choose_tool 5; drag 500 200 700 300                      # filled rectangle
choose_tool 10; click 100 600                            # text
xdotool type --delay 50 "Hello"; xdotool key Return
click 100 700
xdotool type --delay 80 "白板"; xdotool key Return
click 100 800                                            # a pasted line
printf '%s' "粘贴的文字" > "$work/paste.txt"
xclip -quiet -selection clipboard -i "$work/paste.txt" >/dev/null 2>&1 &
clip=$!
# xclip holds the clipboard once it hands the text out.
held=""
for _ in $(seq 300); do
  xclip -selection clipboard -o 2>/dev/null | grep -q "粘贴" && { held=1; break; }
  sleep 0.1
done
[ -n "$held" ] || fail "xclip did not take the clipboard"
# The box shows (white), as a user sees it before pasting.
for _ in $(seq 300); do
  [ "$(grab_screen | convert ppm:- -crop 120x20+110+806 -depth 8 txt:- 2>/dev/null | grep -c '#FFFFFF ')" -gt 2000 ] && break
  sleep 0.1
done
xdotool key ctrl+v
# The program asks xclip for the text and shows it in the box (in blue, smoothed: some 70 pixels
# of pure blue), then Return.
shown=""
for _ in $(seq 300); do
  [ "$(grab_screen | convert ppm:- -crop 160x40+100+800 -depth 8 txt:- 2>/dev/null | grep -c '#0000FF ')" -gt 40 ] &&
    { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "the pasted text did not show in the box"
xdotool key Return
kill "$clip" 2>/dev/null || true; wait "$clip" 2>/dev/null || true
xdotool mousemove 5 5                                    # pointer out of the way
wait_for_stable_screen
screenshot "$work/screen.png"
save_picture "$work/img/0001.bmp"
save_picture "$work/img/0002.bmp"
ls -l "$work/img"
cp "$work/screen.png" "${DEMO_SCREENSHOT:-/dev/null}" 2>/dev/null || true

/usr/bin/python3 - "$work" "$sw" <<'PY'
import sys
from PIL import Image
work, sw = sys.argv[1], int(sys.argv[2])
known = Image.open(work + "/known.png").convert("RGB").load()
screen = Image.open(work + "/screen.png").convert("RGB")
s = screen.load()
first = Image.open(work + "/img/0001.bmp")
second = Image.open(work + "/img/0002.bmp")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
blue = (0, 0, 255)
check("saved files are screen-sized BMPs", first.format == "BMP" and first.size == screen.size)
check("0001.bmp and 0002.bmp identical", list(first.convert("RGB").getdata()) == list(second.convert("RGB").getdata()))
f = first.convert("RGB").load()
panel = lambda x, y: x >= sw - 468 and y < 84
diff = [(x, y) for y in range(0, screen.size[1], 2) for x in range(0, screen.size[0], 2)
        if not panel(x, y) and f[x, y] != s[x, y]]
check("saved picture equals the screen outside the toolbar (%d differ)" % len(diff), not diff)
check("pen stroke in blue", all(s[x, 200] == blue for x in range(110, 290, 10)))
check("line in blue", s[250, 330] == blue or s[250, 329] == blue or s[250, 331] == blue)
check("arrow shaft in blue", all(s[x, 450] == blue for x in range(110, 390, 20)))
check("arrow head barbs", s[395, 448] == blue or s[395, 447] == blue)
k = known[600, 250]
check("filled rectangle filters the picture (pmMask)", s[600, 250] == (0, 0, k[2]))
check("nothing outside the figures", s[900, 900] == known[900, 900])
def glyphs(x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if s[x, y] == blue)
def holes(x0, y0, x1, y1):
    # Share of the blue pixels' bounding box where the picture still shows: text has holes,
    # a block painted with a solid brush has none.
    pts = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if s[x, y] == blue]
    if not pts: return 0.0
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    box = [(x, y) for y in range(min(ys), max(ys) + 1) for x in range(min(xs), max(xs) + 1)]
    return sum(1 for x, y in box if s[x, y] == known[x, y]) / len(box)
for what, area, least in (("Latin text", (100, 600, 200, 640), 30),
                          ("Chinese text", (100, 700, 180, 740), 60),
                          ("pasted Chinese text", (100, 800, 260, 840), 150)):
    check(what + " painted", glyphs(*area) > least)
    check(what + " is text, not a block (%.2f of its box shows the picture)" % holes(*area),
          holes(*area) > 0.33)
sys.exit(1 if fails else 0)
PY
echo "1 passed, 0 failed"
