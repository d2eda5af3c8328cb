#!/usr/bin/env bash
# As a user would, on a real X server with openbox: pick palette colours and tools, open and
# confirm the font dialog, drag the toolbar by its bare surface; the label "字", the buttons
# and the window's place show the result.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
start_program "$build/tavrel-whiteboard"
px=$PX; py=$PY

pick_colour 1 5      # blue
choose_tool 6        # ellipse
choose_thickness 4
xdotool mousemove $((PX + 300)) $((PY + 75))
wait_for_stable_screen
screenshot "$WORK/picked.png"

# The font dialog: open it on "字" and confirm it unchanged with Enter.
press label
dialog="$(other_window)"
[ -n "$dialog" ] || fail "the font dialog did not open"
xdotool key Return
no_other_window
wait_for_stable_screen
screenshot "$WORK/confirmed.png"

# Drag the toolbar by its bare band below the buttons.
xdotool mousemove --sync $((PX + 300)) $((PY + 75)) mousedown 1; sleep 0.1
xdotool mousemove --sync $((PX + 200)) $((PY + 175)); sleep 0.1
xdotool mousemove --sync $((PX + 100)) $((PY + 275)); sleep 0.1
xdotool mouseup 1
wait_for_geometry $((px - 5 - 200)) $((py + 200)) 478 89
echo "after the drag: ($X, $Y)"
movedX=$X; movedY=$Y
panel_at_rest
# The next whiteboard mode starts from there and returns there.
start_whiteboard
end_whiteboard "$movedX" "$movedY"

/usr/bin/python3 - "$WORK" "$px" "$py" <<'PY'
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
