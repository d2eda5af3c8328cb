#!/usr/bin/env bash
# As a user would, the disk of the state folder full (a small tmpfs of the test's own, filled
# but for the lock file's room; mounting needs root): drawing goes on, stderr says once that the
# disk is full (no "Unknown error", nothing from libpng), and the window's note says it once,
# not at each of the keeper's later rounds.
set -euo pipefail
build="${1:?build folder}"
[ "$(id -u)" = 0 ] || { echo "mounting a small disk needs root: skipped"; exit 77; }
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
state="$work/full-state"
mkdir -p "$state"
mount -t tmpfs -o size=1m,mode=0700 tmpfs "$state" || { echo "cannot mount a tmpfs: skipped"; exit 77; }
# The program goes before the disk, the disk before the driver's own clean-up.
trap '[ -z "$APP" ] || stop_pids "$APP"; APP=""; umount -l "$state" 2>/dev/null || true; driver_cleanup' EXIT
# Room for the journal's lock file (a page), none for the lesson it keeps.
head -c $((1024 * 1024 - 16 * 1024)) /dev/zero > "$state/filler" 2>/dev/null || true
export XDG_STATE_HOME="$state"

# note_seen: whether the note (the dark box in the bottom-left corner) is on the screen now.
note_seen() {
  screenshot "$work/now.png"
  /usr/bin/python3 - "$work/now.png" "$PRIMARY_X" "$((PRIMARY_Y + PRIMARY_H))" <<'PY'
import sys
from PIL import Image
s = Image.open(sys.argv[1]).convert("RGB").load()
x0, bottom = int(sys.argv[2]), int(sys.argv[3])
dark = sum(1 for y in range(bottom - 120, bottom) for x in range(x0, x0 + 600) if s[x, y] == (32, 32, 32))
sys.exit(0 if dark > 2000 else 1)
PY
}
# notes_during SECONDS: how many times a note came onto the screen in that time.
notes_during() {
  local shown=0 was="" end=$((SECONDS + $1))
  while [ $SECONDS -lt $end ]; do
    if note_seen; then [ -n "$was" ] || shown=$((shown + 1)); was=1; else was=""; fi
    sleep 0.1
  done
  echo "$shown"
}

own_display 1920x1080x24
show_known_picture "$work/known.png"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
start_program "$work/prog/tavrel-whiteboard" 2>"$work/stderr.txt"
start_whiteboard
drag 100 300 700 300 # the journal fails at once, or at this stroke's commit
first=$(notes_during 6)
[ "$first" = 1 ] || fail "the note came $first times after the first stroke, not once"
# Later strokes fail again, and say nothing more.
drag 100 400 700 400
sleep 1
drag 100 500 700 500
later=$(notes_during 7)
[ "$later" = 0 ] || fail "the note came again $later times after later strokes"
screenshot "$work/drawn.png"
kill -TERM "$APP"; wait_for_exit
APP=""

lines=$(grep -c "The drawing cannot be kept against a crash: .*full" "$work/stderr.txt" || true)
[ "$lines" = 1 ] || fail "stderr said $lines times that the disk is full: $(cat "$work/stderr.txt")"
! grep -q "Write Error" "$work/stderr.txt" || fail "libpng wrote to stderr: $(grep -c "Write Error" "$work/stderr.txt") lines"
! grep -q "Unknown error" "$work/stderr.txt" || fail "stderr says \"Unknown error\": $(cat "$work/stderr.txt")"
/usr/bin/python3 - "$work" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from picture_checks import check, load, finish
shot, known = load(sys.argv[1] + "/drawn.png"), load(sys.argv[1] + "/known.png")
check("the three strokes are on the screen: drawing went on",
      all(shot.getpixel((400, y)) != known.getpixel((400, y)) for y in (300, 400, 500)))
finish()
PY
echo "ok   the full disk was said once, on stderr and in the note"
