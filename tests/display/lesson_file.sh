#!/usr/bin/env bash
# As a user would, a lesson from a teacher's slides (Xvfb and openbox): a two-page PDF (written
# here by hand, not by the program) named on the command line starts whiteboard mode over its
# pages, fitted to the screen; a stroke on each, Ctrl+Shift+L saves the lesson as
# img/0001.tavrel; the file named to the running copy opens again with both pages as they were
# shown, and a stroke drawn before the save can still be picked up and moved; --export png
# without a window writes the pages as they were shown. A lesson drawn on a 3840x2160 screen,
# opened on a 1920x1080 one, shows its page whole at half size (not its top-left quarter).
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
key() { xdotool key "$1"; sleep 0.4; }
look() {
  xdotool mousemove --sync $((PX + $(scaled 300))) $((PY + $(scaled 75)))
  sleep 0.2; wait_for_no_note; wait_for_stable_screen; screenshot "$work/$1.png"
}
# wait_for_whiteboard: the program's window over the whole primary screen, its picture still.
wait_for_whiteboard() {
  WID=""
  for _ in $(seq 100); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
    [ -n "$WID" ] && break
    kill -0 "$APP" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.1
  done
  [ -n "$WID" ] || fail "the program's window did not appear"
  wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
  wait_for_stable_screen
  panel_in_whiteboard
}

# Two pages of 960x540 points (the screen's shape): the left half blue on the first, the right
# half green on the second, each on white.
/usr/bin/python3 - "$work/slides.pdf" <<'PY'
import sys
pages = ["0 0 1 rg 0 0 480 540 re f", "0 0.5 0 rg 480 0 480 540 re f"]
objects = ["<< /Type /Catalog /Pages 2 0 R >>",
           "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(f"{3 + 2 * i} 0 R" for i in range(len(pages))), len(pages))]
for i, content in enumerate(pages):
    objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 960 540] /Contents {4 + 2 * i} 0 R >>")
    objects.append(f"<< /Length {len(content)} >>\nstream\n{content}\nendstream")
out, offsets = b"%PDF-1.4\n", []
for n, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += f"{n} 0 obj\n{body}\nendobj\n".encode()
xref = len(out)
out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
out += b"".join(f"{o:010d} 00000 n \n".encode() for o in offsets)
out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY

own_display 1920x1080x24
show_known_picture "$work/known.png"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$build"/libtavrel-pdf.so "$work/prog/"
img="$work/prog/img"

# 1. The slides on the command line: whiteboard mode over their first page.
"$work/prog/tavrel-whiteboard" "$work/slides.pdf" 2>"$work/stderr.txt" &
APP=$!
wait_for_whiteboard
look open-p1
key 5; drag 1000 300 1700 300; look p1
key Next; look open-p2
key 9; drag 100 600 800 600; look p2
key ctrl+shift+l
for _ in $(seq 50); do [ -s "$img/0001.tavrel" ] && break; sleep 0.1; done
[ -s "$img/0001.tavrel" ] || fail "Ctrl+Shift+L wrote no img/0001.tavrel: $(ls "$img" 2>&1)"
key Escape # saved: one press ends whiteboard mode
wait_for_geometry "" "" "$(scaled 478)" "$(scaled 89)"

# 2. The lesson named to the running copy: the same pages, the strokes still strokes.
"$work/prog/tavrel-whiteboard" "$img/0001.tavrel" 2>"$work/second-stderr.txt" ||
  fail "the second start failed: $(cat "$work/second-stderr.txt")"
wait_for_whiteboard
look re-p1
key Next; look re-p2
key v; drag 450 600 450 700; look moved-p2 # the stroke along y 600 taken 100 pixels lower
key Escape; key Escape; key Escape # the selection, then an unsaved drawing asks twice
wait_for_geometry "" "" "$(scaled 478)" "$(scaled 89)"
kill -TERM "$APP"; wait_for_exit
APP=""

# 3. The lesson's pages as pictures, without a window.
"$work/prog/tavrel-whiteboard" --export png "$img/0001.tavrel" "$work/out.png" ||
  fail "--export png failed"

# 4. A lesson drawn on a screen twice as large (over the known gradient): a red line near its
# bottom-right corner, saved; opened on a screen of 1920x1080.
stop_own_display
own_display 3840x2160x24
show_known_picture "$work/known-4k.png"
"$work/prog/tavrel-whiteboard" 2>"$work/large-stderr.txt" &
APP=$!
for _ in $(seq 100); do
  WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
  [ -n "$WID" ] && break; sleep 0.1
done
[ -n "$WID" ] || fail "the program's window did not appear on the large screen"
wait_for_geometry "" "" "$(scaled 478)" "$(scaled 89)"
panel_at_rest
start_whiteboard
key 5; key 4; drag 2400 1800 3600 1800
key ctrl+shift+l
for _ in $(seq 50); do [ -s "$img/0002.tavrel" ] && break; sleep 0.1; done
[ -s "$img/0002.tavrel" ] || fail "Ctrl+Shift+L wrote no img/0002.tavrel: $(ls "$img" 2>&1)"
stop_own_display
own_display 1920x1080x24
show_known_picture "$work/known.png"
"$work/prog/tavrel-whiteboard" "$img/0002.tavrel" 2>"$work/opened-large-stderr.txt" &
APP=$!
wait_for_whiteboard
look large-opened

/usr/bin/python3 - "$work" "$SCREEN_WIDTH" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from picture_checks import check, load, same, toolbar_box, finish
work, sw = sys.argv[1], int(sys.argv[2])
panel = toolbar_box(sw)
shot = lambda n: load(f"{work}/{n}.png")
p1, p2 = shot("open-p1"), shot("open-p2")
check("the first slide fills the screen: blue left, white right",
      p1.getpixel((400, 500)) == (0, 0, 255) and p1.getpixel((1500, 500)) == (255, 255, 255))
check("the slide's edge lies at the middle of the screen (fitted 2x)",
      p1.getpixel((959, 800)) == (0, 0, 255) and p1.getpixel((960, 800)) == (255, 255, 255))
check("the second slide: white left, green right",
      p2.getpixel((400, 500)) == (255, 255, 255) and p2.getpixel((1500, 500)) == (0, 128, 0))
check("the red stroke on the first page", shot("p1").getpixel((1350, 300)) == (255, 0, 0))
check("the blue stroke on the second page", shot("p2").getpixel((450, 600)) == (0, 0, 255))
check("the lesson reopened: the first page as it was shown", same(shot("re-p1"), shot("p1"), panel))
check("the lesson reopened: the second page as it was shown", same(shot("re-p2"), shot("p2"), panel))
moved = shot("moved-p2")
check("the reopened stroke was picked up and moved",
      moved.getpixel((450, 700)) == (0, 0, 255) and moved.getpixel((300, 600)) == (255, 255, 255))
check("--export png: the first page as shown", same(load(f"{work}/out-1.png"), shot("p1"), panel))
check("--export png: the second page as shown", same(load(f"{work}/out-2.png"), shot("p2"), panel))
large = shot("large-opened")
red = lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60
check("the large lesson's line shows at half its place (x 1200 to 1800 at y 900)",
      all(any(red(large.getpixel((x, y))) for y in range(895, 906)) for x in (1250, 1500, 1750)))
# The gradient runs from (232, 240, 255) at the top to (128, 152, 184) at the bottom: screen row
# 1000 shows page row 2001 (blue about 189) where the page is fitted, row 1000 (222) at 1:1.
check("the large page is shown whole: near its bottom at the screen's bottom",
      180 <= large.getpixel((1900, 1000))[2] <= 198)
finish()
PY
