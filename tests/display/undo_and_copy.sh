#!/usr/bin/env bash
# As a user would, on a real X server: over a known picture, draw a pen stroke and a filled
# rectangle; Ctrl+Z twice brings back the screen as it was before each, Ctrl+Y and
# Ctrl+Shift+Z bring the strokes back. In an open text box the same keys are the box's and
# leave the strokes alone. Ctrl+C puts the picture "存" saves on the clipboard, read back with
# xclip as PNG and compared with the saved file by an independent reader (Python's imaging
# library); after "退出" the clipboard still holds it.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
command -v xclip >/dev/null || fail "xclip is missing"
work=$WORK
# The program saves beside its own file: run a copy from a fresh folder.
cp "$build/tavrel-whiteboard" "$work/"
show_known_picture "$work/known.png"
start_program "$work/tavrel-whiteboard"
restX=$X; restY=$Y
start_whiteboard

# shot NAME: the screen once it has settled, with the pointer out of the way.
# (No --sync: xdotool waits 15 s for a move when the pointer is there already.)
shot() { xdotool mousemove 5 5; sleep 0.1; wait_for_stable_screen; screenshot "$work/$1.png"; }
# key_and_shot KEYS NAME: the keys, then the screen once it has changed and settled.
key_and_shot() {
  local was
  was="$(grab_screen | md5sum)"
  xdotool key "$1"
  for _ in $(seq 150); do [ "$(grab_screen | md5sum)" != "$was" ] && break; sleep 0.1; done
  shot "$2"
}

shot before
choose_tool 2; drag 100 200 400 260                      # pen
shot pen
choose_tool 5; drag 500 200 800 400                      # filled rectangle
shot rectangle
key_and_shot ctrl+z undo1
key_and_shot ctrl+z undo2
key_and_shot ctrl+y redo1
key_and_shot ctrl+shift+z redo2
key_and_shot ctrl+z undone

# An open text box keeps the keys: its own undo, redo and copy; the strokes stay as they are.
choose_tool 10; click 300 700
xdotool type --delay 50 "ab"
xdotool key ctrl+z ctrl+y ctrl+shift+z ctrl+c; sleep 0.5
shot inbox
choose_tool 2                                            # closes the box, its text dropped
key_and_shot ctrl+y redone

xdotool key ctrl+c; sleep 0.3
xclip -selection clipboard -t image/png -o > "$work/clip.png" || fail "no picture on the clipboard"
save_picture "$work/img/0001.bmp"
end_whiteboard "$restX" "$restY"
xclip -selection clipboard -t image/png -o > "$work/clip-at-rest.png" || fail "the clipboard lost the picture"

/usr/bin/python3 - "$work" "$SCREEN_WIDTH" <<'PY'
import sys
from PIL import Image, ImageChops
work, sw = sys.argv[1], int(sys.argv[2])
def load(name):
    return Image.open(work + "/" + name).convert("RGB")
def outside_panel(img):
    img = img.copy()
    img.paste((0, 0, 0), (sw - 468, 0, sw, 84))  # the toolbar may show a pressed button
    return img
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
def same(a, b):
    box = ImageChops.difference(outside_panel(load(a + ".png")), outside_panel(load(b + ".png"))).getbbox()
    return box is None, box
def check_same(what, a, b):
    ok, box = same(a, b)
    check("%s (%s = %s%s)" % (what, a, b, "" if ok else ", differs in %s" % (box,)), ok)
check("the strokes changed the screen", not same("before", "pen")[0] and not same("pen", "rectangle")[0])
check_same("Ctrl+Z: the screen before the rectangle", "undo1", "pen")
check_same("Ctrl+Z again: the screen before the pen stroke", "undo2", "before")
check_same("Ctrl+Y: the pen stroke back", "redo1", "pen")
check_same("Ctrl+Shift+Z: the rectangle back", "redo2", "rectangle")
check_same("Ctrl+Z once more", "undone", "pen")
inbox = outside_panel(load("inbox.png"))
inbox.paste((0, 0, 0), (290, 690, 600, 760))  # the box itself
pen = outside_panel(load("pen.png"))
pen.paste((0, 0, 0), (290, 690, 600, 760))
check("keys in the text box leave the strokes alone", ImageChops.difference(inbox, pen).getbbox() is None)
check_same("Ctrl+Y after the box: the rectangle back", "redone", "rectangle")
saved = Image.open(work + "/img/0001.bmp").convert("RGB")
clip = load("clip.png")
check("the clipboard's picture has the saved file's size %s" % (saved.size,), clip.size == saved.size)
check("the clipboard's picture equals the saved file's pixels",
      clip.size == saved.size and ImageChops.difference(clip, saved).getbbox() is None)
at_rest = load("clip-at-rest.png")
check("after 退出 the clipboard still holds it",
      at_rest.size == saved.size and ImageChops.difference(at_rest, saved).getbbox() is None)
sys.exit(1 if fails else 0)
PY
echo "1 passed, 0 failed"
