#!/usr/bin/env bash
# What the screen and the file show of shapes and the pen, as a user would find it on a real
# X server: rectangles and ellipses dragged in three steps (a coarse drag, as from a touch
# screen or a remote desktop) right after the start, after a rectangle and after a line leave
# only their final figure; the pen after a rectangle draws in the colour picked; on the black
# page shapes show in their colour; the saved BMP has 0 in every pixel's unused fourth byte,
# which ImageMagick reads as a picture without alpha. The screen and the saved files are read
# back with Python's imaging library, the raw bytes of the BMP by hand.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
work=$WORK; sw=$SCREEN_WIDTH
cp "$build/tavrel-whiteboard" "$work/"
show_known_picture "$work/known.png"
start_program "$work/tavrel-whiteboard"
start_whiteboard
pick_colour 1 1                                    # red
choose_thickness 2
# Right after the start (pmCopy in force), after a rectangle (pmMask), after a line (pmCopy).
choose_tool 4; drag 100 150 400 450                # rectangle
choose_tool 6; drag 500 150 800 450                # ellipse
choose_tool 3; drag 100 600 400 600                # line
choose_tool 4; drag 900 150 1200 450               # rectangle
choose_tool 7; drag 500 550 800 850                # filled ellipse, after a rectangle
# The pen after a rectangle, in blue.
choose_tool 5; drag 1300 150 1500 350              # filled rectangle
pick_colour 1 5                                    # blue
choose_tool 2; drag 1300 500 1700 500              # pen
xdotool mousemove --sync 1000 1000; sleep 0.1
wait_for_stable_screen
screenshot "$work/screen.png"
save_picture "$work/img/0001.bmp"
# The black page: a rectangle, an ellipse and a filled rectangle in yellow.
xdotool key k; sleep 0.3
pick_colour 1 2                                    # yellow
choose_tool 4; drag 100 150 400 450
choose_tool 6; drag 500 150 800 450
choose_tool 5; drag 900 150 1200 450
xdotool mousemove --sync 1000 1000; sleep 0.1
wait_for_stable_screen
screenshot "$work/black.png"
save_picture "$work/img/0002.bmp"
identify -format '%[channels] %A\n' "$work/img/0001.bmp" | tee "$work/identify.txt"

/usr/bin/python3 - "$work" "$sw" <<'PY'
import struct, sys
from PIL import Image
work, sw = sys.argv[1], int(sys.argv[2])
known = Image.open(work + "/known.png").convert("RGB").load()
screens = {"screen": Image.open(work + "/screen.png").convert("RGB"),
           "file": Image.open(work + "/img/0001.bmp").convert("RGB")}
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
def untouched(img, x0, y0, x1, y1):
    p = img.load()
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if p[x, y] != known[x, y])
# Each drag moves in thirds: its first rubber-band figure reaches a third of the way, and its
# edges lie inside (or beside) the final figure, where the picture must be as it was.
for name, img in screens.items():
    for what, (x0, y0, x1, y1) in {
            "rectangle right after the start": (100, 150, 400, 450),
            "rectangle after a line": (900, 150, 1200, 450)}.items():
        fx, fy = x0 + (x1 - x0) // 3, y0 + (y1 - y0) // 3
        n = untouched(img, fx - 3, y0 + 8, fx + 3, fy - 8) + untouched(img, x0 + 8, fy - 3, fx - 8, fy + 3)
        check("%s, %s: nothing left of the first rubber band (%d pixels)" % (name, what, n), n == 0)
    for what, (x0, y0, x1, y1) in {
            "ellipse after a rectangle": (500, 150, 800, 450),
            "filled ellipse after a rectangle": (500, 550, 800, 850)}.items():
        fx, fy = x0 + (x1 - x0) // 3, y0 + (y1 - y0) // 3
        mx, my = x0 + (x1 - x0) // 6, y0 + (y1 - y0) // 6
        if "filled" in what:  # inside the final filled ellipse: the fill alone, red AND the picture
            p = img.load()
            n = sum(1 for x, y in [(fx, my), (mx, fy)] for dx in range(-3, 4) for dy in range(-3, 4)
                    if p[x + dx, y + dy] != (known[x + dx, y + dy][0], 0, 0))
        else:
            n = untouched(img, fx - 3, my - 3, fx + 4, my + 4) + untouched(img, mx - 3, fy - 3, mx + 4, fy + 4)
        check("%s, %s: nothing left of the first rubber band (%d pixels)" % (name, what, n), n == 0)
    p = img.load()
    blue = [p[x, 500] for x in range(1320, 1680, 20)]
    check("%s: the pen after a rectangle draws in blue: %s" % (name, blue[:3]), all(c == (0, 0, 255) for c in blue))
    red = [p[250, y] for y in (150, 151)] + [p[x, 150] for x in (200, 300)]
    check("%s: the rectangle's outline shows, red AND the picture: %s" % (name, red),
          all(c[1] == 0 and c[2] == 0 and c[0] > 100 for c in red))
# The black page, on the screen and in the file.
for name, path in (("screen", "/black.png"), ("file", "/img/0002.bmp")):
    p = Image.open(work + path).convert("RGB").load()
    yellow = (255, 255, 0)
    outline = [p[250, 150], p[100, 300], p[650, 150], p[500, 300]]
    check("black page, %s: rectangle and ellipse outlines in yellow: %s" % (name, outline),
          all(c == yellow for c in outline))
    check("black page, %s: the filled rectangle in yellow" % name, p[1050, 300] == yellow)
    check("black page, %s: black elsewhere" % name, p[250, 300] == (0, 0, 0))
# The BMP's own bytes: 32 bits a pixel, every fourth byte 0.
raw = open(work + "/img/0001.bmp", "rb").read()
offset, = struct.unpack_from("<I", raw, 10)
bpp, = struct.unpack_from("<H", raw, 28)
fourth = raw[offset + 3::4]
check("32 bits a pixel (%d), every fourth byte 0 (%d are not)" % (bpp, len(fourth) - fourth.count(0)),
      bpp == 32 and fourth.count(0) == len(fourth))
told = open(work + "/identify.txt").read().split()
check("ImageMagick reads no alpha: %s" % told, told[0] == "srgb" and told[1] in ("False", "Undefined"))
sys.exit(1 if fails else 0)
PY
echo "1 passed, 0 failed"
