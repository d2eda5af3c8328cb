#!/usr/bin/env bash
# The memory a whole whiteboard session leaves behind, measured from outside on Xvfb: the
# resident size at rest after start, then after each of several sessions of ordinary use
# ("开始", a line, a pen stroke of many moves, an ellipse rubber band, undo and redo, a text,
# a stroke on the white page, "存", "退出"). A program that gives everything back stays within
# a few MB of where it started, session after session.
#
#   bench/session_memory.sh BUILD [SESSIONS] [PEN_MOVES] [SIZES...]   (default 10, 2000, both)
set -euo pipefail
build="${1:?build folder}"
sessions="${2:-10}"
moves="${3:-2000}"
sizes=("${@:4}")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)
source "$(dirname "$0")/../scripts/display-driver.sh"

rss_mb() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# path X0 Y0 N DX DY: one xdotool run of N pointer moves, 4 ms apart.
path() {
  local x=$1 y=$2 n=$3 dx=$4 dy=$5 args=() i
  for ((i = 1; i <= n; i++)); do args+=(mousemove $((x + (i * dx) % 1600)) $((y + (i * dy) % 700)) sleep 0.004); done
  xdotool "${args[@]}"
}

for size in "${sizes[@]}"; do
  own_display "${size}x24"
  show_known_picture "$WORK/known.png"
  rm -rf "$WORK/prog"; mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
  start_program "$WORK/prog/tavrel-whiteboard"
  restX=$X; restY=$Y
  sleep 1
  rest=$(rss_mb "$APP")
  after=()
  for ((s = 1; s <= sessions; s++)); do
    start_whiteboard
    choose_tool 3; drag 200 300 900 500                       # a line
    choose_tool 2
    xdotool mousemove --sync 300 300 mousedown 1
    path 300 300 "$moves" 7 3
    xdotool mouseup 1                                          # a long pen stroke
    choose_tool 6
    xdotool mousemove --sync 100 150 mousedown 1
    path 100 150 300 11 5
    xdotool mouseup 1                                          # an ellipse rubber band
    xdotool key ctrl+z ctrl+z ctrl+y                           # undo, undo, redo
    choose_tool 10; click 400 800; xdotool type "Hello"; xdotool key Return
    xdotool key w; choose_tool 2; drag 300 600 1200 650; xdotool key w   # the white page
    save_picture "$WORK/prog/img/$(printf %04d "$s").bmp"
    end_whiteboard "$restX" "$restY"
    sleep 4 # the program gives memory back within 3 s of the end
    after+=("$(rss_mb "$APP")")
  done
  echo "== $size, pen strokes of $moves moves"
  echo "resident at rest: before the first session $rest MB; after each of $sessions sessions: ${after[*]} MB"
  stop_own_display
done
