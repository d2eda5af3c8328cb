#!/usr/bin/env bash
# As a user would, the lesson's pages on the real program (Xvfb and openbox): PageDown makes
# new pages (white after the frozen screen, black after a black page), PageUp goes back, each
# page keeps its drawing; Ctrl+Shift+S writes every page, in order, as 0001.pdf, read back by
# poppler's pdftocairo and compared with the screen as each page showed (the toolbar aside).
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
command -v pdftocairo >/dev/null || { echo "no pdftocairo: skipped"; exit 77; }
work=$WORK
key() { xdotool key "$1"; sleep 0.4; }
look() {
  xdotool mousemove --sync $((PX + $(scaled 300))) $((PY + $(scaled 75)))
  sleep 0.2; wait_for_no_note; wait_for_stable_screen; screenshot "$work/$1.png"
}

own_display 1920x1080x24
show_known_picture "$work/known.png"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
img="$work/prog/img"
start_program "$work/prog/tavrel-whiteboard"
start_whiteboard
key 9; drag 100 300 700 300; look p1                     # the frozen screen, a blue line
key Next; drag 100 400 700 400; look p2                  # PageDown: a white page
key k; key k; drag 100 500 700 500; look p3              # K: the screen again; K: a black page
key Next; key 5; drag 100 600 700 600; look p4           # after it, a black page
key Prior; key Prior; key Prior; look back-to-p1         # PageUp three times: the screen
key ctrl+shift+s
for _ in $(seq 240); do [ -s "$img/0001.pdf" ] && break; sleep 0.1; done
[ -s "$img/0001.pdf" ] || fail "Ctrl+Shift+S wrote no 0001.pdf"
pdftocairo -r 72 -png "$img/0001.pdf" "$work/page"
/usr/bin/python3 - "$work" "$SCREEN_WIDTH" "$(dirname "$0")" <<'PY'
import glob, sys
sys.path.insert(0, sys.argv[3])
from picture_checks import check, load, same, toolbar_box, finish
work, sw = sys.argv[1], int(sys.argv[2])
panel = toolbar_box(sw)
shots = [load(f"{work}/p{i}.png") for i in range(1, 5)]
check("page 2 is white with its line", shots[1].getpixel((50, 50)) == (255, 255, 255) and shots[1].getpixel((400, 400)) == (0, 0, 255))
check("K: a black page", shots[2].getpixel((50, 50)) == (0, 0, 0))
check("PageDown after a black page: black again", shots[3].getpixel((50, 50)) == (0, 0, 0) and shots[3].getpixel((400, 600)) == (255, 0, 0))
check("PageUp back to the frozen screen, its line kept", same(load(f"{work}/back-to-p1.png"), shots[0], panel))
pages = sorted(glob.glob(f"{work}/page-*.png"))
check(f"the PDF has the four pages ({len(pages)})", len(pages) == 4)
for i, (p, s) in enumerate(zip(pages, shots)):
    check(f"PDF page {i + 1} is the page as shown", same(load(p), s, panel))
finish()
PY
