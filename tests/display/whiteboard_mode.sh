#!/usr/bin/env bash
# As a user would: a known picture on the screen, "开始" freezes it full screen with only the
# toolbar panel at the top right on top of it; "退出" puts the toolbar back where it was.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/common.sh"
work=$WORK; sw=$SCREEN_WIDTH; sh=$SCREEN_HEIGHT
show_known_picture "$work/known.png"
start_program "$build/tavrel-whiteboard"
wid=$WID
restX=$X; restY=$Y
xdotool mousemove --sync $((X + 5 + 319 + 20)) $((Y + 35 + 15)) click 1   # 开始
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "whiteboard mode: ($X, $Y) ${WIDTH}x${HEIGHT}"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$sw,$sh" ] || { echo "FAIL: not full screen"; exit 1; }
import -window root "$work/board.png"
/usr/bin/python3 - "$work/known.png" "$work/board.png" "$sw" <<'PY'
import sys
from PIL import Image
known = Image.open(sys.argv[1]).convert("RGB")
board = Image.open(sys.argv[2]).convert("RGB")
sw = int(sys.argv[3])
kp, bp = known.load(), board.load()
bad = [(x, y) for y in range(board.height) for x in range(board.width)
       if not (x >= sw - 468 and y < 84) and kp[x, y] != bp[x, y]]
print("pixels differing from the known picture outside the panel:", len(bad), bad[:5])
sys.exit(1 if bad else 0)
PY
xdotool mousemove --sync $((sw - 468 + 319 + 20)) $((35 + 15)) click 1   # 退出
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "at rest again: ($X, $Y) ${WIDTH}x${HEIGHT}"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$restX,$restY,478,89" ] || { echo "FAIL: not back at rest"; exit 1; }
echo "1 passed, 0 failed"
