#!/usr/bin/env bash
# As a user would, on a real X server with openbox: pick palette colours and tools, open and
# confirm the font dialog, drag the toolbar by its bare surface; the label "字", the buttons
# and the window's place show the result.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/common.sh"
work=$WORK
start_program "$build/tavrel-whiteboard"
app=$APP; wid=$WID
shot() { import -window root "$work/$1.png"; }
px=$((X + 5)); py=$Y

click $((px + 53)) $((py + 5))                 # palette: blue
click $((px + 216 + 25 * 5 + 12)) $((py + 17)) # ellipse tool (position 6)
click $((px + 216 + 25 * 3 + 12)) $((py + 32 + 17)) # thickness 4
xdotool mousemove $((px + 300)) $((py + 75)); sleep 0.3
shot picked

# The font dialog: open it on "字" and confirm it unchanged with Enter.
click $((px + 445)) $((py + 50))
dialog="$(other_window)"
[ -n "$dialog" ] || { echo "FAIL: the font dialog did not open"; exit 1; }
shot dialog
xdotool key Return; sleep 0.5
[ -z "$(xdotool search --pid "$app" --onlyvisible 2>/dev/null | grep -vx "$wid" || true)" ] || { echo "FAIL: dialog still open"; exit 1; }
shot confirmed

# Drag the toolbar by its bare band below the buttons.
xdotool mousemove --sync $((px + 300)) $((py + 75)) mousedown 1; sleep 0.2
xdotool mousemove --sync $((px + 200)) $((py + 175)); sleep 0.2
xdotool mousemove --sync $((px + 100)) $((py + 275)); sleep 0.2
xdotool mouseup 1; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "after the drag: ($X, $Y)"
[ "$X" = $((px - 5 - 200)) ] && [ "$Y" = $((py + 200)) ] || { echo "FAIL: the window did not follow the drag"; exit 1; }
movedX=$X; movedY=$Y
# The next whiteboard mode starts from there and returns there.
click $((X + 5 + 319 + 20)) $((Y + 35 + 15)); sleep 1.2
sw=$SCREEN_WIDTH
click $((sw - 468 + 319 + 20)) 50; sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$movedX,$movedY,478,89" ] || { echo "FAIL: not back at the dragged place ($X,$Y)"; exit 1; }

/usr/bin/python3 - "$work" "$px" "$py" <<'PY'
import sys
from PIL import Image
work, px, py = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
def label_colours(name):
    im = Image.open("%s/%s.png" % (work, name)).convert("RGB")
    return {im.getpixel((x, y)) for y in range(py + 37, py + 64) for x in range(px + 431, px + 459)}
check("label turned blue", (0, 0, 255) in label_colours("picked") and (255, 0, 0) not in label_colours("picked"))
check("confirmed dialog kept the colour", (0, 0, 255) in label_colours("confirmed"))
im = Image.open(work + "/picked.png").convert("RGB")
def button(x, y):  # mean brightness of a button face
    pts = [im.getpixel((x + dx, y + dy)) for dx in (3, 21) for dy in (4, 26)]
    return sum(sum(p) for p in pts)
down = button(px + 216 + 25 * 5, py + 2); up = button(px + 216 + 25 * 1, py + 2)
check("ellipse button shows down, pen button up", down != up)
sys.exit(1 if fails else 0)
PY
echo "1 passed, 0 failed"
