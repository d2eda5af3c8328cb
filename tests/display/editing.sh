#!/usr/bin/env bash
# As a user would, on a real X server: editing what was drawn. Over a known picture a red pen
# stroke is drawn; V, a click on it, a drag moves it 200 pixels down; 9 makes it blue; "存"
# saves it there, in blue, with the frozen picture exactly as it was everywhere else. Delete
# (with it selected) takes it away: "存" saves the frozen picture alone. A long press on the
# toolbar opens its menu. Then the same in live mode over a running window (with picom): the
# stroke picked up, moved and recoloured, saved over the client. Saved files are read back by
# an independent reader (Python's imaging library).
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
command -v picom >/dev/null || { echo "no picom: skipped"; exit 77; }
own_display 1920x1080x24
cp "$build/tavrel-whiteboard" "$WORK/"
program="$WORK/tavrel-whiteboard"
img="$WORK/img"
show_known_picture "$WORK/known.png"
start_program "$program"
restX=$X; restY=$Y

# ---- Whiteboard mode
start_whiteboard
pick_colour 1 1 # red
choose_tool 2   # pen
drag 400 300 800 300
xdotool key v
click 600 300   # on the stroke: selected
drag 600 300 600 500
xdotool key 9   # blue: the stroke takes it
sleep 0.3
save_picture "$img/0001.bmp"
xdotool key Delete # the stroke selected goes, the page is not cleared
sleep 0.3
save_picture "$img/0002.bmp"

# A long press on the toolbar's bare surface (below the thickness buttons) opens the menu.
xdotool mousemove $((PX + $(scaled 350))) $((PY + $(scaled 75))) mousedown 1
menu=""
for _ in $(seq 30); do
  menu="$(xdotool search --onlyvisible --pid "$APP" --class '' 2>/dev/null | grep -vx "$WID" | head -n1 || true)"
  [ -n "$menu" ] && break
  sleep 0.1
done
xdotool mouseup 1
[ -n "$menu" ] || fail "a long press on the toolbar opened no menu"
xdotool key Escape
echo "ok   a long press on the toolbar opens its menu"
end_whiteboard "$restX" "$restY"

/usr/bin/python3 - "$WORK" "$SCREEN_WIDTH" <<'PY'
import sys
from PIL import Image
work, sw = sys.argv[1], int(sys.argv[2])
known = Image.open(work + "/known.png").convert("RGB")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
def differing(img, box):
    """Pixels that differ from the known picture inside box (x0, y0, x1, y1)."""
    a, k = img.load(), known.load()
    return sum(1 for y in range(box[1], box[3]) for x in range(box[0], box[2]) if a[x, y] != k[x, y])
moved = Image.open(work + "/img/0001.bmp").convert("RGB")
p = moved.load()
check("the stroke is where it was moved to, in its new colour (%s at (600, 500))" % (p[600, 500],),
      p[600, 500] == (0, 0, 255) and p[450, 500] == (0, 0, 255))
check("nothing of it where it was drawn", differing(moved, (380, 280, 820, 320)) == 0)
everywhere = differing(moved, (0, 0, sw, 1080))
stroke = differing(moved, (380, 490, 820, 510))
check("the frozen picture exactly as it was outside the stroke (%d other pixels differ)" % (everywhere - stroke),
      everywhere == stroke and stroke > 0)
deleted = Image.open(work + "/img/0002.bmp").convert("RGB")
check("Delete took the stroke away: the frozen picture alone", differing(deleted, (0, 0, sw, 1080)) == 0)
sys.exit(1 if fails else 0)
PY

# ---- Live mode, over a running window
source "$(dirname "$0")/../../scripts/live-checks.sh"
BUILD="$build"
start_live_client
picom --backend xrender >/dev/null 2>&1 &
DRIVER_PIDS+=($!)
sleep 1.5 # picom has taken the screen over
live "$program"
find_window "$PRIMARY_W"
panel_in_whiteboard
pick_colour 1 1
choose_tool 2
drag 400 300 800 300
xdotool key v
click 600 300
drag 600 300 600 500
xdotool key 9
sleep 0.3
save_picture "$img/0003.bmp"
convert "$img/0003.bmp" "$WORK/live.png"
[ "$(at live 600 500)" = 0000FF ] || fail "live mode: the stroke is not moved and blue ($(at live 600 500))"
[ "$(at live 600 300)" = FF8000 ] || fail "live mode: the stroke stays where it was drawn ($(at live 600 300))"
ok "live mode: the stroke picked up, moved and recoloured, saved over the running window"
echo "all passed"
