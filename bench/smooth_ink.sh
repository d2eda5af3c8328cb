#!/usr/bin/env bash
# Smoothed ink against the plain pen, the whole program measured from outside on Xvfb
# (openbox): the processor time per move of a long pen stroke (moves 4 ms apart) drawn with the
# mouse, first with the design's pen, then with smoothed ink chosen for the mouse (the options
# file, as the menu keeps it), the two taken in turn ROUNDS times so that a busy moment of the
# machine falls on both alike. The plain pen is the floor; the figure is the ratio of medians.
#
#   bench/smooth_ink.sh BUILD [ROUNDS] [MOVES] [SIZE]   (default: 3 rounds, 2000 moves, 3840x2160)
set -euo pipefail
build="${1:?build folder}"
rounds="${2:-3}"
moves="${3:-2000}"
size="${4:-3840x2160}"
source "$(dirname "$0")/../scripts/display-driver.sh"
source "$(dirname "$0")/measure.sh" # cpu_ticks, per_move, pen_path, median, settle
conf="$XDG_CONFIG_HOME/tavrel/tavrel-whiteboard.conf"
mkdir -p "$(dirname "$conf")"

# stroke_cost SMOOTH: the program started with smoothed ink for the mouse on (true) or off,
# whiteboard mode, the pen, one long stroke; milliseconds of processor time per move, in COST.
stroke_cost() {
  printf '[General]\nmouseSmoothInk=%s\n' "$1" > "$conf"
  start_program "$WORK/prog/tavrel-whiteboard"
  local rest_x=$X rest_y=$Y
  start_whiteboard
  choose_tool 2
  settle
  local t
  t=$(cpu_ticks "$APP"); pen_path "$moves"; sleep 0.3
  COST=$(per_move $(( $(cpu_ticks "$APP") - t )) "$moves")
  end_whiteboard "$rest_x" "$rest_y" # the drawing dropped: nothing for the next start
  kill -TERM "$APP"; wait_for_exit
  APP=""
}

own_display "${size}x24"
show_known_picture "$WORK/known.png"
mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
plain=(); smooth=()
for ((r = 1; r <= rounds; r++)); do
  stroke_cost false; plain+=("$COST")
  stroke_cost true; smooth+=("$COST")
  echo "round $r: plain ${plain[-1]} ms, smoothed ${smooth[-1]} ms a move" >&2
done
p=$(median "${plain[@]}"); s=$(median "${smooth[@]}")
[ -n "$p" ] && [ -n "$s" ] || fail "no figure measured"
ratio=$(awk -v p="$p" -v s="$s" 'BEGIN {if (p > 0) printf "%.2f", s / p; else print "n/a"}')
echo "smoothed pen move at $size: $s ms of processor time (plain pen, the floor: $p ms; ${ratio}x)"
