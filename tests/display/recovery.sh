#!/usr/bin/env bash
# As a user would, nothing lost when the program dies (Xvfb and openbox): drawing on two pages,
# the program killed with SIGKILL, and then with SIGTERM, comes back at the next start as two
# numbered pictures equal to the pages as they were shown, and one box names them; "退出"
# leaves nothing behind; a damaged kept state is skipped with a line on stderr and the program
# starts as ever.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
kept="$XDG_STATE_HOME/tavrel/pages"
key() { xdotool key "$1"; sleep 0.4; }
look() {
  xdotool mousemove --sync $((PX + $(scaled 300))) $((PY + $(scaled 75)))
  sleep 0.2; wait_for_no_note; wait_for_stable_screen; screenshot "$work/$1.png"
}
# wait_for_kept N: the keeper has written N pages' drawings (within its few seconds).
wait_for_kept() {
  for _ in $(seq 300); do
    [ "$(ls "$kept"/page-[0-9][0-9][0-9].png 2>/dev/null | wc -l)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the drawing of $1 page(s) was not kept in $kept: $(ls "$kept" 2>&1 | tr '\n' ' ')"
}
# draw_two_pages NAME: a line on the frozen screen and one on a new white page, each page
# looked at as it shows.
draw_two_pages() {
  start_whiteboard
  key 9; drag 100 $(( $2 )) 700 $(( $2 )); look "$1-p1"
  key Next; key 5; drag 100 $(( $2 + 50 )) 700 $(( $2 + 50 )); look "$1-p2"
}
# start_after_a_crash: starts the program, which saves what it finds first and names the
# files in a box; the box is looked at and closed with Enter; then the toolbar comes.
start_after_a_crash() {
  "$work/prog/tavrel-whiteboard" 2>"$work/$1-stderr.txt" &
  APP=$!
  local box=""
  for _ in $(seq 300); do
    box="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
    [ -n "$box" ] && break; sleep 0.1
  done
  [ -n "$box" ] || fail "no window after the start"
  sleep 0.5; screenshot "$work/$1-box.png"
  xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
  WID=""
  for _ in $(seq 300); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -vx "$box" | head -n1 || true)"
    [ -n "$WID" ] && break; sleep 0.1
  done
  [ -n "$WID" ] || fail "the toolbar did not come after the box"
  wait_for_geometry "" "" "$(scaled 478)" "$(scaled 89)"
  panel_at_rest
}

own_display 1920x1080x24
show_known_picture "$work/known.png"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
img="$work/prog/img"
rest_x=""; rest_y=""

# 1. SIGKILL: what was kept a moment after the drawing is all there is.
start_program "$work/prog/tavrel-whiteboard"
rest_x=$X; rest_y=$Y
draw_two_pages kill 300
wait_for_kept 2
kill -KILL "$APP"; wait "$APP" 2>/dev/null || true
start_after_a_crash kill
[ -s "$img/0001.bmp" ] && [ -s "$img/0002.bmp" ] || fail "no 0001.bmp and 0002.bmp after the start: $(ls "$img" 2>&1)"
[ ! -e "$kept" ] || fail "the kept pages stay after they were saved: $(ls "$kept")"
grep -q "0001.bmp" "$work/kill-stderr.txt" && grep -q "0002.bmp" "$work/kill-stderr.txt" ||
  fail "the start did not name the pictures: $(cat "$work/kill-stderr.txt")"

# 2. SIGTERM: everything is written at once, even a stroke made just before.
start_whiteboard
key 9; drag 100 600 700 600; look term-p1
key Next; key 5; drag 100 650 700 650; look term-p2
kill -TERM "$APP"; wait_for_exit
[ "$(ls "$kept"/page-[0-9][0-9][0-9].png | wc -l)" = 2 ] || fail "SIGTERM kept no two pages: $(ls "$kept" 2>&1)"
start_after_a_crash term
[ -s "$img/0003.bmp" ] && [ -s "$img/0004.bmp" ] || fail "no 0003.bmp and 0004.bmp after SIGTERM: $(ls "$img")"

# 3. "退出" drops the drawing on purpose: nothing stays, and the next start finds nothing.
start_whiteboard
drag 100 800 700 800
wait_for_kept 1
end_whiteboard "$rest_x" "$rest_y"
for _ in $(seq 200); do [ ! -e "$kept" ] && break; sleep 0.1; done
[ ! -e "$kept" ] || fail "\"退出\" left the kept pages: $(ls "$kept")"
kill -TERM "$APP"; wait_for_exit
start_program "$work/prog/tavrel-whiteboard"
[ ! -e "$img/0005.bmp" ] || fail "a start after \"退出\" saved a picture"
kill -TERM "$APP"; wait_for_exit

# 4. A damaged state: skipped with a line on stderr, the program starts as ever.
mkdir -p "$kept"
echo "not a picture" > "$kept/page-000.png"
head -c 100 "$work/known.png" > "$kept/page-000-under.png"
"$work/prog/tavrel-whiteboard" 2>"$work/damaged-stderr.txt" &
APP=$!
WID=""
for _ in $(seq 300); do
  WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
  [ -n "$WID" ] && break; sleep 0.1
done
[ -n "$WID" ] || fail "the program did not start over a damaged state"
wait_for_geometry "" "" "$(scaled 478)" "$(scaled 89)"
grep -q "page-000.png" "$work/damaged-stderr.txt" || fail "no line named the damaged file: $(cat "$work/damaged-stderr.txt")"
[ ! -e "$img/0005.bmp" ] || fail "a damaged state was saved as a picture"
[ ! -e "$kept" ] || fail "the damaged state stays for the next start"

/usr/bin/python3 - "$work" "$SCREEN_WIDTH" "$img" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[4])
from picture_checks import check, load, same, toolbar_box, finish
work, sw, img = sys.argv[1], int(sys.argv[2]), sys.argv[3]
panel = toolbar_box(sw)
for n, shot in ((1, "kill-p1"), (2, "kill-p2"), (3, "term-p1"), (4, "term-p2")):
    check(f"{n:04d}.bmp is the page as shown ({shot})", same(load(f"{img}/{n:04d}.bmp"), load(f"{work}/{shot}.png"), panel))
check("the white page's line is in 0002.bmp", load(f"{img}/0002.bmp").getpixel((400, 350)) == (255, 0, 0))
check("the stroke drawn just before SIGTERM is in 0004.bmp", load(f"{img}/0004.bmp").getpixel((400, 650)) == (255, 0, 0))
# The box over the screen: a window with dark text on a light face, the toolbar not yet there.
box = load(f"{work}/kill-box.png")
check("the box was on the screen at the start", not same(box, load(f"{work}/known.png")))
finish()
PY
