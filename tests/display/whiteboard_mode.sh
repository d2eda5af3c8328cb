#!/usr/bin/env bash
# As a user would: a known picture on the screen, "开始" freezes it full screen with only the
# toolbar panel at the top right on top of it; "退出" puts the toolbar back where it was.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
show_known_picture "$WORK/known.png"
start_program "$build/tavrel-whiteboard"
restX=$X; restY=$Y
start_whiteboard
echo "whiteboard mode: ($X, $Y) ${WIDTH}x${HEIGHT}"
screenshot "$WORK/board.png"
/usr/bin/python3 - "$WORK/known.png" "$WORK/board.png" "$SCREEN_WIDTH" <<'PY'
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
end_whiteboard "$restX" "$restY"
echo "at rest again: ($X, $Y) ${WIDTH}x${HEIGHT}"
echo "1 passed, 0 failed"
