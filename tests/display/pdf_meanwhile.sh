#!/usr/bin/env bash
# As a user would, the lesson's PDF written while the lesson goes on (Xvfb and openbox, six
# pages at 3840x2160, the first a screen of random pixels, which take the writer a second or
# more): a stroke and "存" right after
# Ctrl+Shift+S are done before the PDF is there, and the PDF holds the pages as they were at the
# key press; a second Ctrl+Shift+S meanwhile gets the next number; "退出" right after the key
# ends the mode at once and the PDF still comes, whole; --quit right after the key waits for the
# PDF (the note says so) and then the program ends; a PDF that cannot be written says why in a
# box.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
command -v pdftocairo >/dev/null && command -v pdfinfo >/dev/null ||
  { echo "no pdftocairo or pdfinfo: skipped"; exit 77; }
work=$WORK
img="$work/prog/img"
key() { xdotool key "$1"; sleep 0.3; }
pages_of() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
# wait_for_pdf FILE PAGES: until FILE is there, then that it reads back with PAGES pages.
# Up to two minutes: the writer runs at a lower priority than the window, and on a machine with
# every core busy it gets little of one.
wait_for_pdf() {
  local deadline=$(($(date +%s) + 120))
  until [ -e "$1" ] || [ "$(date +%s)" -ge "$deadline" ]; do sleep 0.1; done
  [ -e "$1" ] || fail "no $1 within 120 s"
  [ "$(pages_of "$1")" = "$2" ] || fail "$1 does not read back with $2 pages: $(pdfinfo "$1" 2>&1 | head -3)"
}
# six_pages: the frozen screen and five white pages, a line on each; the last one shows.
six_pages() {
  local i
  drag 300 300 3000 400
  for i in 1 2 3 4 5; do key Next; drag 300 $((300 + 200 * i)) 3000 $((400 + 200 * i)); done
}
# note_shown: the note (the dark box in the bottom-left corner) is on the screen.
note_shown() {
  screenshot "$work/note.png"
  /usr/bin/python3 - "$work/note.png" "$PRIMARY_H" <<'PY'
import sys
from PIL import Image
s = Image.open(sys.argv[1]).convert("RGB").load()
bottom = int(sys.argv[2])
dark = sum(1 for y in range(bottom - 120, bottom) for x in range(0, 600) if s[x, y] == (32, 32, 32))
sys.exit(0 if dark > 2000 else 1)
PY
}

# show_noise FILE: random pixels on the whole screen (a pixel compared by its hex field: the
# text field is a colour's name for some greys), which compress slowly: the PDF of the
# frozen screen then takes its writer a second or more.
show_noise() {
  convert -size "${SCREEN_WIDTH}x${SCREEN_HEIGHT}" xc:gray50 +noise Random -depth 8 "$1"
  local corner; corner="$(convert "$1" -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')"
  display -window root "$1" &
  local shower=$!
  for _ in $(seq 100); do
    [ "$(import -window root -crop 1x1+0+0 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}')" = "$corner" ] && break
    sleep 0.1
  done
  kill "$shower" 2>/dev/null || true; wait "$shower" 2>/dev/null || true
}

own_display 3840x2160x24
show_noise "$work/noise.ppm"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
start_program "$work/prog/tavrel-whiteboard"
rest_x=$X; rest_y=$Y
start_whiteboard
six_pages
xdotool mousemove --sync $((PX + $(scaled 300))) $((PY + $(scaled 75)))
sleep 0.3; wait_for_no_note; wait_for_stable_screen; screenshot "$work/at-the-key.png"

# 1. A stroke and "存" right after the key: the window does not wait for the PDF.
xdotool key ctrl+shift+s
drag 300 1900 3000 2000
xdotool mousemove --sync $((PX + $(scaled 379))) $((PY + $(scaled 50))) click 1
for _ in $(seq 300); do [ -s "$img/0001.bmp" ] && break; sleep 0.02; done
[ -s "$img/0001.bmp" ] || fail "\"存\" wrote no 0001.bmp"
[ ! -e "$img/0001.pdf" ] || fail "0001.pdf was there before \"存\" was done: the window waited for it"
wait_for_pdf "$img/0001.pdf" 6
pdftocairo -r 72 -png -f 6 -l 6 "$img/0001.pdf" "$work/pdf-last"

# 2. Two Ctrl+Shift+S in a row: two PDFs, one number each.
xdotool key ctrl+shift+s; sleep 0.2; xdotool key ctrl+shift+s
wait_for_pdf "$img/0002.pdf" 6
wait_for_pdf "$img/0003.pdf" 6

# 3. "退出" right after the key: the mode ends at once, the PDF comes whole.
xdotool key ctrl+shift+s
press start
wait_for_geometry "$rest_x" "$rest_y" "$(scaled 478)" "$(scaled 89)"
[ ! -e "$img/0004.pdf" ] || fail "0004.pdf was there before \"退出\" was done: the window waited for it"
wait_for_pdf "$img/0004.pdf" 6
panel_at_rest

# 4. --quit right after the key: the program waits for the PDF, says so, and then ends.
start_whiteboard
six_pages
xdotool key ctrl+shift+s
"$work/prog/tavrel-whiteboard" --quit
kill -0 "$APP" 2>/dev/null || fail "--quit ended the program before the PDF was written"
if [ ! -e "$img/0005.pdf" ]; then note_shown || fail "no note while --quit waits for the PDF"; fi
for _ in $(seq 300); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
wait_for_exit
wait_for_pdf "$img/0005.pdf" 6

# 5. A folder the PDF cannot be written in: a box says why.
start_program "$work/prog/tavrel-whiteboard" --folder /proc/no-such-folder
start_whiteboard
drag 300 300 3000 400
xdotool key ctrl+shift+s
# As long as a PDF may take (wait_for_pdf): the writer finds the folder missing once it writes.
deadline=$(($(date +%s) + 120))
until [ -n "$(other_window_now)" ] || [ "$(date +%s)" -ge "$deadline" ]; do sleep 0.2; done
[ -n "$(other_window_now)" ] || fail "no box when the PDF could not be written"

/usr/bin/python3 - "$work" "$img" "$SCREEN_WIDTH" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[4])
from picture_checks import check, load, same, toolbar_box, finish
work, img, sw = sys.argv[1], sys.argv[2], int(sys.argv[3])
panel = toolbar_box(sw)
at_key = load(f"{work}/at-the-key.png")
saved = load(f"{img}/0001.bmp")
near = [(x, y) for x in range(1640, 1661) for y in range(1940, 1961)]
check("the stroke drawn after the key is in 0001.bmp", any(saved.getpixel(p) != at_key.getpixel(p) for p in near))
check("the PDF's last page is the page as it was at the key press", same(load(f"{work}/pdf-last-6.png"), at_key, panel))
finish()
PY
