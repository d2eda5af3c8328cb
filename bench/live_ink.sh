#!/usr/bin/env bash
# Live ink beside gromit-mpx (a peer program that draws over the live screen, run only as a
# reference) on the same Xvfb display with the compositing manager picom, at each size:
#  - the processor time per pen move (moves 4 ms apart, the button held), each program's own;
#  - the time from one pointer move to its ink on the screen (read from the root window, which
#    holds picom's frame): a stroke's first move (the very first after a start apart) and a
#    move within a stroke, medians of several segments;
#  - the program's resident size at rest, in live mode after the pen stroke, and at rest again
#    after the end.
# A window of one colour lies under the ink for both (live-client).
#
#   bench/live_ink.sh BUILD [PEN_MOVES] [SEGMENTS] [SIZES...]   (default 2000, 15, both sizes)
set -euo pipefail
build="${1:?build folder}"
moves="${2:-2000}"
segments="${3:-15}"
sizes=("${@:4}")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)
source "$(dirname "$0")/../scripts/display-driver.sh"
source "$(dirname "$0")/measure.sh"
command -v picom >/dev/null || { echo "no picom: skipped"; exit 77; }

# to_screen MODE: milliseconds from a pointer move to the segment's ink on the screen, for
# segments one under the other across the screen's upper half: "FIRST LATER", the first segment
# and the median of the others. MODE drag times each stroke's first move (in the program it
# also copies the layer for the undo history: its first change); drag-on a move within a
# stroke. A segment whose ink never shows within 2 s gives no figure: to_screen fails.
to_screen() {
  local times=() i y t
  for ((i = 1; i <= segments; i++)); do
    y=$((150 + i * 25 + ${2:-0}))
    t="$("$build/watch-screen" "$1" 300 "$y" 700 "$y" 498 $((y - 1)) 4 3 2000 2>/dev/null)" || return 1
    times+=("$t")
    sleep 0.2
  done
  echo "${times[0]} $(median "${times[@]:1}")"
}
no_ink() { fail "$1: the ink of a segment ($2) never showed within 2 s"; }

for size in "${sizes[@]}"; do
  own_display "${size}x24"
  "$build/live-client" 808080 >/dev/null &
  DRIVER_PIDS+=($!)
  picom --backend xrender >/dev/null 2>&1 &
  DRIVER_PIDS+=($!)
  compositor_ready

  # The program: at rest, live mode, a pen stroke, the segments, Esc twice.
  rm -rf "$WORK/prog"; mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
  start_program "$WORK/prog/tavrel-whiteboard"
  settle
  rest_rss=$(rss_mb "$APP")
  "$WORK/prog/tavrel-whiteboard" --live
  for _ in $(seq 50); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | tail -n1)"
    window_geometry; [ "$WIDTH" = "$PRIMARY_W" ] && break; sleep 0.1
  done
  settle
  t=$(cpu_ticks "$APP"); pen_path "$moves"; sleep 0.3
  ours_ms=$(per_move $(( $(cpu_ticks "$APP") - t )) "$moves")
  settle
  live_rss=$(rss_mb "$APP")
  figures="$(to_screen drag)" || no_ink program "a stroke's first move"
  read -r ours_first ours_later <<<"$figures"
  figures="$(to_screen drag-on 400)" || no_ink program "a move within a stroke"
  read -r _ ours_within <<<"$figures"
  xdotool mousemove 10 1000 key Escape; sleep 0.3; xdotool key Escape
  sleep 4 # memory goes back within 3 s of the end
  after_rss=$(rss_mb "$APP")
  stop_pids "$APP"; APP=""

  # gromit-mpx, drawing from its start, the same stroke and segments.
  peer="skipped (no gromit-mpx)"
  if command -v gromit-mpx >/dev/null; then
    HOME="$WORK/home" gromit-mpx --active >/dev/null 2>&1 &
    gromit=$!
    DRIVER_PIDS+=("$gromit")
    sleep 2
    t=$(cpu_ticks "$gromit"); pen_path "$moves"; sleep 0.3
    peer_ms=$(per_move $(( $(cpu_ticks "$gromit") - t )) "$moves")
    figures="$(to_screen drag)" || no_ink gromit-mpx "a stroke's first move"
    read -r peer_first peer_later <<<"$figures"
    figures="$(to_screen drag-on 400)" || no_ink gromit-mpx "a move within a stroke"
    read -r _ peer_within <<<"$figures"
    peer="CPU per move $peer_ms ms; move to screen: a stroke's first move $peer_later ms (the very first $peer_first ms), a move within a stroke $peer_within ms"
    stop_pids "$gromit"
  fi
  buffer_mb=$(awk -v s="$size" 'BEGIN {split(s, a, "x"); printf "%.1f", a[1] * a[2] * 4 / 1048576}')
  echo "== $size (one screen buffer: $buffer_mb MB)"
  echo "program:    CPU per move $ours_ms ms; move to screen: a stroke's first move $ours_later ms (the very first $ours_first ms), a move within a stroke $ours_within ms"
  echo "gromit-mpx: $peer"
  echo "resident, MB: at rest $rest_rss; live mode after the stroke $live_rss; at rest after the end $after_rss"
  stop_own_display
done
