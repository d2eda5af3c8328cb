#!/usr/bin/env bash
# As a user of a 16-bit screen would (Xvfb at depth 16): "存" writes the picture at the
# screen's 16 bits per pixel, with its 5-6-5 colour masks, and Python's imaging library reads
# back what the screen showed.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x16
show_known_picture "$WORK/known.png"
mkdir "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
start_program "$WORK/prog/tavrel-whiteboard"
start_whiteboard
pick_colour 1 5 # blue
drag 200 300 700 300
xdotool mousemove 5 500
wait_for_stable_screen
screenshot "$WORK/screen.png"
save_picture "$WORK/prog/img/0001.bmp"
/usr/bin/python3 - "$WORK" "$PX" "$PY" <<'PY'
import struct, sys
from PIL import Image
work, px, py = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
raw = open(work + "/prog/img/0001.bmp", "rb").read()
bits, compression = struct.unpack_from("<HI", raw, 28)
masks = struct.unpack_from("<III", raw, 54)
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
check("16 bits per pixel with bit fields (%d, %d)" % (bits, compression), bits == 16 and compression == 3)
check("masks 5-6-5 %s" % [hex(m) for m in masks], masks == (0xF800, 0x07E0, 0x001F))
saved = Image.open(work + "/prog/img/0001.bmp").convert("RGB")
screen = Image.open(work + "/screen.png").convert("RGB")
check("the file has the screen's size", saved.size == screen.size)
def top(p): return (p[0] >> 3, p[1] >> 2, p[2] >> 3)  # what 5-6-5 keeps
s, f = screen.load(), saved.load()
bad = [(x, y) for y in range(0, screen.size[1], 3) for x in range(0, screen.size[0], 3)
       if not (px <= x < px + 468 and y < 84) and top(s[x, y]) != top(f[x, y])]
check("the saved pixels are the screen's (%d differ) %s" % (len(bad), [(b, s[b], f[b]) for b in bad[:3]]), not bad)
check("the blue line is in the file", top(f[450, 300]) == (0, 0, 31))
sys.exit(1 if fails else 0)
PY
echo "1 passed, 0 failed"
