#!/usr/bin/env bash
# What the screen shows is what "存" saves, and the eraser erases where it is dragged, as a
# user would find it on a real X server: a white stroke after the bottom-left pixel turned
# white, text committed after an eraser press, an eraser drag that starts on its own marker,
# and one quick eraser jump across a stroke. The screen and the saved file are read back with
# Python's imaging library.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
work=$WORK; sw=$SCREEN_WIDTH; sh=$SCREEN_HEIGHT
cp "$build/tavrel-whiteboard" "$work/"
show_known_picture "$work/known.png"
start_program "$work/tavrel-whiteboard"
start_whiteboard
# The bottom-left pixel white (a line along the bottom edge), then a white pen stroke.
pick_colour 1 7                                          # white
choose_tool 3; drag 0 $((sh - 1)) 60 $((sh - 1))         # line
choose_tool 2; drag 100 300 400 300                      # pen
# Text typed at (400, 400); the eraser chosen and pressed at (800, 600) before Enter.
pick_colour 1 1                                          # red
choose_tool 10; click 400 400
xdotool type --delay 50 "Hello"
choose_tool 1; click 800 600
xdotool key Return; sleep 0.2
# Two blue strokes for the eraser.
pick_colour 1 5                                          # blue
choose_tool 2; drag 600 700 600 900; drag 1000 700 1000 900
choose_tool 1
# The marker follows to (603, 803); the drag starts on it.
xdotool mousemove --sync 640 803; sleep 0.05; xdotool mousemove --sync 603 803; sleep 0.1
drag 600 800 640 800
# One jump across the second stroke.
xdotool mousemove --sync 960 820 mousedown 1; sleep 0.05
xdotool mousemove --sync 1060 820; sleep 0.05; xdotool mouseup 1; sleep 0.15
xdotool mousemove --sync 1500 150; sleep 0.1              # the marker out of the checked areas
wait_for_stable_screen
screenshot "$work/screen.png"
save_picture "$work/img/0001.bmp"

/usr/bin/python3 - "$work" "$sw" <<'PY'
import sys
from PIL import Image
work, sw = sys.argv[1], int(sys.argv[2])
known = Image.open(work + "/known.png").convert("RGB").load()
screen = Image.open(work + "/screen.png").convert("RGB")
s = screen.load()
f = Image.open(work + "/img/0001.bmp").convert("RGB").load()
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
white, red, blue = (255, 255, 255), (255, 0, 0), (0, 0, 255)
panel = lambda x, y: x >= sw - 468 and y < 84
marker = lambda x, y: 1480 <= x <= 1500 and 130 <= y <= 150
diff = [(x, y) for y in range(screen.size[1]) for x in range(0, screen.size[0])
        if not panel(x, y) and not marker(x, y) and f[x, y] != s[x, y]]
check("the screen equals the saved picture (%d pixels differ, first %s)" % (len(diff), diff[:3]), not diff)
check("the bottom-left pixel is white", f[0, screen.size[1] - 1] == white)
check("the white pen stroke shows", all(s[x, 300] == white for x in range(110, 390, 10)))
text = [(x, y) for y in range(395, 440) for x in range(395, 500) if s[x, y] == red]
check("the text is painted where its box opened (%d red pixels)" % len(text), len(text) > 30)
if text:
    x0, x1 = min(p[0] for p in text), max(p[0] for p in text)
    y0, y1 = min(p[1] for p in text), max(p[1] for p in text)
    box = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
    kept = sum(1 for x, y in box if s[x, y] == known[x, y])
    check("the text has a clear background (%d of %d pixels kept)" % (kept, len(box)), kept * 2 > len(box))
check("nothing painted at the eraser's press", all(s[x, y] == known[x, y] for y in range(580, 640) for x in range(790, 900)))
check("a drag that starts on the marker erases", all(s[600, y] == known[600, y] for y in range(790, 800)))
check("the stroke stands outside the drag", s[600, 750] == blue)
check("a quick jump erases the way between", all(s[1000, y] == known[1000, y] for y in range(810, 820)))
check("the second stroke stands outside the jump", s[1000, 750] == blue)
sys.exit(1 if fails else 0)
PY
echo "1 passed, 0 failed"
