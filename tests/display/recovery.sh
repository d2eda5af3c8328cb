#!/usr/bin/env bash
# As a user would, nothing lost when the program dies (Xvfb and openbox): drawing on two pages,
# the program killed with SIGKILL 0.2 s after the last stroke's release, and then with SIGTERM,
# comes back at the next start as two numbered pictures equal to the pages as they were shown
# and a numbered lesson file holding both pages and their strokes (read back with Python's
# sqlite3), and one box names them; "退出" leaves nothing behind; a journal that cannot be read
# is set aside with a line on stderr and the program starts as ever.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
sessions="$XDG_STATE_HOME/tavrel/sessions"
key() { xdotool key "$1"; sleep 0.4; }
look() {
  xdotool mousemove --sync $((PX + $(scaled 300))) $((PY + $(scaled 75)))
  sleep 0.2; wait_for_no_note; wait_for_stable_screen; screenshot "$work/$1.png"
}
journals() { ls "$sessions"/*.tavrel 2>/dev/null | wc -l; }
# draw_two_pages NAME Y: a line on the frozen screen and one on a new white page, each page
# looked at as it shows; the second line drawn last, the pointer then left alone.
draw_two_pages() {
  start_whiteboard
  key 9; drag 100 $(( $2 )) 700 $(( $2 )); look "$1-p1"
  key Next; key 5; look "$1-p2-before"
  drag 100 $(( $2 + 50 )) 700 $(( $2 + 50 ))
}
# lesson_holds FILE PAGES STROKES: the lesson file, read with Python's own SQLite, has that
# many pages and strokes.
lesson_holds() {
  /usr/bin/python3 - "$@" <<'PY' || fail "$1 does not hold $2 pages and $3 strokes"
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
pages = db.execute("SELECT count(*) FROM pages").fetchone()[0]
strokes = db.execute("SELECT count(*) FROM strokes").fetchone()[0]
print(f"{sys.argv[1].rsplit('/', 1)[-1]}: {pages} pages, {strokes} strokes")
sys.exit(0 if (pages, strokes) == (int(sys.argv[2]), int(sys.argv[3])) else 1)
PY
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

# 1. SIGKILL 0.2 s after the last release: the stroke is kept all the same.
start_program "$work/prog/tavrel-whiteboard"
rest_x=$X; rest_y=$Y
draw_two_pages kill 300
sleep 0.2
kill -KILL "$APP"; wait "$APP" 2>/dev/null || true
[ "$(journals)" = 1 ] || fail "no journal in $sessions after the kill: $(ls "$sessions" 2>&1)"
start_after_a_crash kill
[ -s "$img/0001.bmp" ] && [ -s "$img/0002.bmp" ] || fail "no 0001.bmp and 0002.bmp after the start: $(ls "$img" 2>&1)"
[ -s "$img/0001.tavrel" ] || fail "no lesson 0001.tavrel after the start: $(ls "$img" 2>&1)"
lesson_holds "$img/0001.tavrel" 2 2
[ "$(journals)" = 0 ] || fail "the journal stays after it was saved: $(ls "$sessions")"
for f in 0001.bmp 0002.bmp 0001.tavrel; do
  grep -q "$f" "$work/kill-stderr.txt" || fail "the start did not name $f: $(cat "$work/kill-stderr.txt")"
done

# 2. SIGTERM: the session ends as a kill would end it, with every stroke in the journal.
draw_two_pages term 600
look term-p2
kill -TERM "$APP"; wait_for_exit
[ "$(journals)" = 1 ] || fail "SIGTERM left no journal: $(ls "$sessions" 2>&1)"
start_after_a_crash term
[ -s "$img/0003.bmp" ] && [ -s "$img/0004.bmp" ] || fail "no 0003.bmp and 0004.bmp after SIGTERM: $(ls "$img")"
lesson_holds "$img/0002.tavrel" 2 2

# 3. "退出" drops the drawing on purpose: nothing stays, and the next start finds nothing.
start_whiteboard
drag 100 800 700 800
sleep 0.5
end_whiteboard "$rest_x" "$rest_y"
for _ in $(seq 100); do [ "$(journals)" = 0 ] && break; sleep 0.1; done
[ "$(journals)" = 0 ] || fail "\"退出\" left the journal: $(ls "$sessions")"
kill -TERM "$APP"; wait_for_exit
start_program "$work/prog/tavrel-whiteboard"
[ ! -e "$img/0005.bmp" ] && [ ! -e "$img/0003.tavrel" ] || fail "a start after \"退出\" saved: $(ls "$img")"
kill -TERM "$APP"; wait_for_exit

# 4. A journal that cannot be read: set aside with a line on stderr, the program starts as ever.
mkdir -p "$sessions"
damaged="$sessions/session-20260101-000000000-1.tavrel"
echo "not a lesson" > "$damaged"
"$work/prog/tavrel-whiteboard" 2>"$work/damaged-stderr.txt" &
APP=$!
WID=""
for _ in $(seq 300); do
  WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
  [ -n "$WID" ] && break; sleep 0.1
done
[ -n "$WID" ] || fail "the program did not start over a damaged journal"
wait_for_geometry "" "" "$(scaled 478)" "$(scaled 89)"
grep -q "session-20260101" "$work/damaged-stderr.txt" || fail "no line named the damaged journal: $(cat "$work/damaged-stderr.txt")"
[ ! -e "$img/0005.bmp" ] || fail "a damaged journal was saved as a picture"
[ ! -e "$damaged" ] && [ -e "$damaged.damaged" ] || fail "the damaged journal was not set aside: $(ls "$sessions")"

/usr/bin/python3 - "$work" "$SCREEN_WIDTH" "$img" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[4])
from picture_checks import check, load, same, toolbar_box, finish
work, sw, img = sys.argv[1], int(sys.argv[2]), sys.argv[3]
panel = toolbar_box(sw)
# The second page as it was shown before its stroke, and the stroke drawn over it: what was
# drawn 0.2 s before the kill.
for n, shot in ((1, "kill-p1"), (3, "term-p1"), (4, "term-p2")):
    check(f"{n:04d}.bmp is the page as shown ({shot})", same(load(f"{img}/{n:04d}.bmp"), load(f"{work}/{shot}.png"), panel))
p2, before = load(f"{img}/0002.bmp"), load(f"{work}/kill-p2-before.png")
check("the stroke released 0.2 s before the kill is in 0002.bmp", p2.getpixel((400, 350)) == (255, 0, 0))
p2, before = p2.copy(), before.copy()
for box in (panel, (90, 340, 710, 360)):
    p2.paste((0, 0, 0), box)
    before.paste((0, 0, 0), box)
check("0002.bmp is the white page outside that stroke", same(p2, before))
check("the stroke drawn just before SIGTERM is in 0004.bmp", load(f"{img}/0004.bmp").getpixel((400, 650)) == (255, 0, 0))
# The box over the screen: a window with dark text on a light face, the toolbar not yet there.
box = load(f"{work}/kill-box.png")
check("the box was on the screen at the start", not same(box, load(f"{work}/known.png")))
finish()
PY
