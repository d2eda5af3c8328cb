#!/usr/bin/env bash
# As a user would, on X servers of this test's own: monitor layouts with the primary anywhere
# on the desktop (RandR monitors; '*' marks the primary) and screens at 125 %, 150 %, 175 % and
# 200 % (Xft.dpi 120, 144, 168 and 192), at 150 % also with the primary right of another
# monitor (Qt keeps a screen's corner at its device position and scales only its size). For
# each: the toolbar rests at the primary's top right; "开始" covers exactly the primary and
# freezes its part of a known picture pixel for pixel; the other monitors stay untouched; a
# pen line across and one down land on the pointer's device pixels, round(3 s) device pixels
# thick; "存" writes the primary's device size and pixels; "退出" returns to the rest place.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"

# layout NAME SIZE DPI [MONITOR ...]: the pen line across lies at device row ROW of the
# primary, the one down at its device column COLUMN (301 and 1003 unless set for the call).
# Qt hands a widget the pointer in whole logical pixels, round(d / s) for device pixel d, which
# is device pixel round(round(d / s) * s): the rows and columns are chosen where that is not d
# (at 150 % and 200 % 301 and 1003 would be 302 and 1004), so that a pen one pixel off the
# pointer shows.
layout() {
  local name="$1" size="$2" dpi="$3"
  shift 3
  echo "--- $name"
  own_display "$size" "$dpi"
  [ $# -eq 0 ] || set_monitors "$@"
  echo "primary ${PRIMARY_W}x${PRIMARY_H}+${PRIMARY_X}+${PRIMARY_Y}, scale $SCALE"
  show_known_picture "$WORK/known.png"
  rm -rf "$WORK/prog"; mkdir "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
  start_program "$WORK/prog/tavrel-whiteboard"
  rest_place
  [ "$X,$Y,$WIDTH,$HEIGHT" = "$REST_X,$REST_Y,$REST_W,$REST_H" ] ||
    fail "$name: the toolbar rests at ($X,$Y) ${WIDTH}x${HEIGHT}, not ($REST_X,$REST_Y) ${REST_W}x${REST_H}"
  start_whiteboard
  local panx=$PX pany=$PY
  screenshot "$WORK/frozen.png"
  local row=${ROW:-301} column=${COLUMN:-1003}
  local y=$((PRIMARY_Y + row)) x0=$((PRIMARY_X + 200)) x1=$((PRIMARY_X + 700))
  local x=$((PRIMARY_X + column)) y0=$((PRIMARY_Y + row - 100)) y1=$((PRIMARY_Y + row + 300))
  drag $x0 $y $x1 $y
  drag $x $y0 $x $y1
  wait_for_stable_screen
  screenshot "$WORK/drawn.png"
  save_picture "$WORK/prog/img/0001.bmp"
  end_whiteboard "$REST_X" "$REST_Y"
  /usr/bin/python3 - "$WORK" "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H" "$panx" "$pany" \
    "$(scaled 468)" "$(scaled 84)" "$(scaled 3)" "$y" "$x0" "$x1" "$x" "$y0" "$y1" <<'PY'
import sys
from PIL import Image, ImageChops
work = sys.argv[1]
px, py, pw, ph, panx, pany, panw, panh, pen, y, x0, x1, x, y0, y1 = map(int, sys.argv[2:])
known = Image.open(work + "/known.png").convert("RGB")
frozen = Image.open(work + "/frozen.png").convert("RGB")
drawn = Image.open(work + "/drawn.png").convert("RGB")
saved = Image.open(work + "/prog/img/0001.bmp")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
def differing(a, b, box, holes=()):
    """Pixels of box (l, t, r, b) where a and b differ, leaving out the holes."""
    d = ImageChops.difference(a.crop(box), b.crop(box)).convert("L").point(lambda v: 255 if v else 0)
    for h in holes:
        d.paste(0, (h[0] - box[0], h[1] - box[1], h[2] - box[0], h[3] - box[1]))
    return d.histogram()[255]
primary = (px, py, px + pw, py + ph)
panel = (panx, pany, panx + panw, pany + panh)
check("the frozen primary equals the known picture outside the panel",
      differing(frozen, known, primary, [panel]) == 0)
w, h = known.size
outside = [b for b in [(0, 0, w, py), (0, py + ph, w, h), (0, py, px, py + ph), (px + pw, py, w, py + ph)]
           if b[2] > b[0] and b[3] > b[1]]
check("the other monitors are untouched", all(differing(drawn, known, b) == 0 for b in outside))
top = y - pen // 2
xc = (x0 + x1) // 2
column = [drawn.getpixel((xc, r)) for r in range(top - 1, top + pen + 1)]
red = (255, 0, 0)
check("the pen line across lies under the pointer (row %d), %d rows thick: %s" % (y, pen, column),
      all(c == red for c in column[1:-1]) and column[0] != red and column[-1] != red)
left = x - pen // 2
yc = (y0 + y1) // 2
row = [drawn.getpixel((c, yc)) for c in range(left - 1, left + pen + 1)]
check("the pen line down lies under the pointer (column %d), %d columns wide: %s" % (x, pen, row),
      all(c == red for c in row[1:-1]) and row[0] != red and row[-1] != red)
check("the saved picture has the primary's device size %dx%d (got %dx%d)" % (pw, ph, *saved.size),
      saved.size == (pw, ph))
s = saved.convert("RGB")
shown = drawn.crop(primary)
local_panel = (panx - px, pany - py, panx - px + panw, pany - py + panh)
check("the saved pixels are the screen's outside the panel",
      differing(s, shown, (0, 0, pw, ph), [local_panel]) == 0)
check("under the panel the saved picture holds the capture",
      differing(s, known.crop(primary), local_panel) == 0)
if fails:
    import shutil, os
    keep = os.environ.get("KEEP_FAILED")
    if keep: [shutil.copy(work + "/" + f, keep) for f in ("known.png", "frozen.png", "drawn.png")]
sys.exit(1 if fails else 0)
PY
  stop_own_display
}

# unplugged: the toolbar rests on the primary at the right; that monitor goes, the left one
# becomes the primary and the screen shrinks to it: the toolbar comes back to its top right.
unplugged() {
  echo "--- the toolbar's monitor unplugged while it rests"
  own_display 3840x1080x24
  set_monitors "left 1920x1080+0+0" "*right 1920x1080+1920+0"
  start_program "$build/tavrel-whiteboard"
  rest_place
  [ "$X,$Y" = "$REST_X,$REST_Y" ] || fail "not at the right monitor's top right: ($X,$Y)"
  xrandr --delmonitor right
  xrandr --delmonitor left
  set_monitors "*left 1920x1080+0+0"
  # Xvfb shrinks its screen although it complains about its own output's old size.
  xrandr --fb 1920x1080 >/dev/null 2>&1 || true
  read_screen
  rest_place
  echo "screen now ${SCREEN_WIDTH}x${SCREEN_HEIGHT}, primary ${PRIMARY_W}x${PRIMARY_H}+${PRIMARY_X}+${PRIMARY_Y}"
  wait_for_geometry "$REST_X" "$REST_Y" "$REST_W" "$REST_H"
  echo "ok   back at the primary's top right: ($X,$Y)"
  stop_own_display
}

layout "primary right of another" 3840x1080x24 "" "left 1920x1080+0+0" "*right 1920x1080+1920+0"
layout "primary at the origin, another right of it" 3840x1080x24 "" "*left 1920x1080+0+0" "right 1920x1080+1920+0"
layout "primary below another" 1920x2160x24 "" "top 1920x1080+0+0" "*bottom 1920x1080+0+1080"
layout "200 % (Xft.dpi 192) at 3840x2160" 3840x2160x24 192
layout "150 % (Xft.dpi 144) at 1920x1080" 1920x1080x24 144
layout "150 % (Xft.dpi 144), the primary right of a smaller monitor" 3200x1080x24 144 \
  "left 1280x1024+0+0" "*right 1920x1080+1280+0"
# At 175 % device row 302 is handed over as logical 173, device 302.75, and column 1004 as 574,
# device 1004.5: both a pixel off, rounded. At 125 % row 302 as 242 (302.5), column 1002 as 802
# (1002.5).
ROW=302 COLUMN=1004 layout "175 % (Xft.dpi 168) at 1920x1080" 1920x1080x24 168
ROW=302 COLUMN=1002 layout "125 % (Xft.dpi 120) at 1920x1080" 1920x1080x24 120
unplugged
echo "1 passed, 0 failed"
