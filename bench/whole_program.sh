#!/usr/bin/env bash
# The whole program as a user meets it, measured from outside on Xvfb at 1920x1080 and
# 3840x2160: the time from a click on "开始" to the frozen screen being shown (the panel appears
# at the top right; 200 ms of it are the wait before the capture), for the first whiteboard
# mode after launch and for later ones; and the resident size at rest after start, in
# whiteboard mode, after one stroke and after "退出", beside a plain Qt Widgets window of the
# toolbar's size (the floor), measured in the same run.
#
#   bench/whole_program.sh BUILD [ROUNDS] [SIZES...]     (default: 5 rounds, both sizes)
set -euo pipefail
build="${1:?build folder}"
rounds="${2:-5}"
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)
source "$(dirname "$0")/../scripts/display-driver.sh"

rss_mb() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
settle() { sleep 1; }

# press_to_frozen: milliseconds from the click on "开始" to the panel at the top right.
press_to_frozen() {
  local panel_x=$(( PRIMARY_X + PRIMARY_W - 468 ))
  "$build/watch-screen" click $((PX + 339)) $((PY + 50)) "$panel_x" "$PRIMARY_Y" 468 29 5000
}

for size in "${sizes[@]}"; do
  own_display "${size}x24"
  show_known_picture "$WORK/known.png"
  # The floor.
  "$build/plain-toolbar" &
  floor=$!
  for _ in $(seq 50); do xdotool search --pid "$floor" --onlyvisible >/dev/null 2>&1 && break; sleep 0.1; done
  settle
  floor_rss=$(rss_mb "$floor")
  kill "$floor"; wait "$floor" 2>/dev/null || true

  mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
  start_program "$WORK/prog/tavrel-whiteboard"
  restX=$X; restY=$Y
  settle
  rest_rss=$(rss_mb "$APP")
  first=$(press_to_frozen)
  wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
  panel_in_whiteboard
  settle
  board_rss=$(rss_mb "$APP")
  drag 200 300 700 400
  settle
  stroke_rss=$(rss_mb "$APP")
  end_whiteboard "$restX" "$restY"
  settle
  after_rss=$(rss_mb "$APP")
  later=()
  for _ in $(seq "$rounds"); do
    later+=("$(press_to_frozen)")
    wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
    panel_in_whiteboard
    end_whiteboard "$restX" "$restY"
  done
  median=$(printf '%s\n' "${later[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  screen_mb=$(awk -v s="$size" 'BEGIN {split(s, d, "x"); printf "%.1f", d[1] * d[2] * 4 / 1048576}')
  echo "== $size (one screen buffer: $screen_mb MB)"
  echo "press to frozen, first after launch: $first ms"
  echo "press to frozen, later ($rounds): median $median ms; all: ${later[*]}"
  echo "resident: at rest $rest_rss MB (plain Qt toolbar $floor_rss MB); whiteboard mode $board_rss MB;" \
       "after one stroke $stroke_rss MB; after 退出 $after_rss MB"
  stop_own_display
done
