#!/usr/bin/env bash
# The whole program as a user meets it, measured from outside on Xvfb at 1920x1080 and
# 3840x2160, each figure beside its floor measured in the same run:
#  - the time from a click on "开始" to the frozen screen being shown (the panel appears at the
#    top right; 200 ms of it are the wait before the capture), first after launch and later;
#  - the resident size at rest, in whiteboard mode and after each kind of stroke of an ordinary
#    session ("开始", a line, a pen stroke of many moves 4 ms apart, a full-screen ellipse rubber
#    band, undo and redo, a text, a stroke on the white page, "存", "退出"), and at rest after
#    it; the floor is a plain Qt Widgets window of the toolbar's size at rest, and a plain Qt
#    scribble over the whole screen after the same pen stroke;
#  - the program's processor time per pen move (floor: the scribble's for the same moves) and
#    per move of the ellipse band (beside the same band's moves in-process, bench_canvas);
#  - the resident size at rest after each of several such sessions in a row;
#  - the resident size at rest after a session with the lesson's PDF (ten pages, a line on
#    each, Ctrl+Shift+S, "退出" once it is written), and after a session of live mode (picom as
#    the compositing manager: --live, a line, the pen stroke, "存", Esc).
#
#   bench/whole_program.sh BUILD [ROUNDS] [SESSIONS] [PEN_MOVES] [SIZES...]
#   (default: 5 rounds of "开始" and "退出", 10 sessions, 2000 pen moves, both sizes)
set -euo pipefail
build="${1:?build folder}"
rounds="${2:-5}"
sessions="${3:-10}"
moves="${4:-2000}"
sizes=("${@:5}")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160)
band_moves=300
source "$(dirname "$0")/../scripts/display-driver.sh"
source "$(dirname "$0")/measure.sh" # rss_mb, cpu_ticks, per_move, settle, pen_path

# ellipse_band N: from the top-left corner, N moves 4 ms apart around the bottom-right corner:
# an ellipse over the whole screen, redrawn at each move.
ellipse_band() {
  local n=$1 args=() i
  for ((i = 1; i <= n; i++)); do
    args+=(mousemove $((PRIMARY_W - 20 - (i % 2) * 3 - i % 7)) $((PRIMARY_H - 20 - (i % 2) * 3)) sleep 0.004)
  done
  xdotool mousemove --sync $((PRIMARY_X + 2)) $((PRIMARY_Y + 2)) mousedown 1
  sleep 0.2
  xdotool "${args[@]}"
  xdotool mouseup 1
}

# press_to_frozen: milliseconds from the click on "开始" to the panel at the top right.
press_to_frozen() {
  local panel_x=$(( PRIMARY_X + PRIMARY_W - 468 ))
  "$build/watch-screen" click $((PX + 339)) $((PY + 50)) "$panel_x" "$PRIMARY_Y" 468 29 5000
}

# The rest of a session after "开始", into RSS (the resident size after each step) and the
# processor time per pen move and per band move (PEN_MS, BAND_MS).
session() {
  local t
  RSS=()
  choose_tool 3; drag 200 300 900 500; settle                        # a line
  RSS+=("$(rss_mb "$APP")")
  choose_tool 2
  t=$(cpu_ticks "$APP"); pen_path "$moves"; sleep 0.3
  PEN_MS=$(per_move $(( $(cpu_ticks "$APP") - t )) "$moves"); settle  # a long pen stroke
  RSS+=("$(rss_mb "$APP")")
  choose_tool 6
  t=$(cpu_ticks "$APP"); ellipse_band "$band_moves"; sleep 0.3
  BAND_MS=$(per_move $(( $(cpu_ticks "$APP") - t )) "$band_moves"); settle # the ellipse band
  RSS+=("$(rss_mb "$APP")")
  xdotool key ctrl+z ctrl+z ctrl+y; settle                            # undo, undo, redo
  RSS+=("$(rss_mb "$APP")")
  choose_tool 10; click 400 800; xdotool type "Hello"; xdotool key Return; settle   # a text
  RSS+=("$(rss_mb "$APP")")
  xdotool key w; choose_tool 2; drag 300 600 1200 650; xdotool key w; settle        # white page
  RSS+=("$(rss_mb "$APP")")
  SAVED=$((SAVED + 1))
  save_picture "$WORK/prog/img/$(printf %04d "$SAVED").bmp"; settle  # "存"
  RSS+=("$(rss_mb "$APP")")
}

# The ellipse band's moves in-process: what drawing and composing one move costs.
inprocess=$( (cd "$build" && ./bench/bench_canvas --benchmark_filter='EllipseRubberBandMoveWithRepaint4K/2$' \
  --benchmark_format=csv 2>/dev/null) | awk -F, '/EllipseRubberBand/ {printf "%.2f", $4 / 1000}')
[ -n "$inprocess" ] || fail "bench_canvas gave no figure for the ellipse band's move"

for size in "${sizes[@]}"; do
  own_display "${size}x24"
  show_known_picture "$WORK/known.png"
  # The floors: the toolbar at rest; the scribble's pen moves and its size after them.
  "$build/plain-toolbar" &
  floor=$!
  for _ in $(seq 50); do xdotool search --pid "$floor" --onlyvisible >/dev/null 2>&1 && break; sleep 0.1; done
  settle
  floor_rss=$(rss_mb "$floor")
  kill "$floor"; wait "$floor" 2>/dev/null || true
  "$build/plain-scribble" &
  floor=$!
  for _ in $(seq 50); do xdotool search --pid "$floor" --onlyvisible >/dev/null 2>&1 && break; sleep 0.1; done
  settle
  t=$(cpu_ticks "$floor"); pen_path "$moves"; sleep 0.3
  scribble_ms=$(per_move $(( $(cpu_ticks "$floor") - t )) "$moves")
  settle
  scribble_rss=$(rss_mb "$floor")
  kill "$floor"; wait "$floor" 2>/dev/null || true

  rm -rf "$WORK/prog"; mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
  SAVED=0
  start_program "$WORK/prog/tavrel-whiteboard"
  restX=$X; restY=$Y
  settle
  rest_rss=$(rss_mb "$APP")
  first=$(press_to_frozen)
  wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
  panel_in_whiteboard
  settle
  board_rss=$(rss_mb "$APP")
  session
  steps=("${RSS[@]}")
  end_whiteboard "$restX" "$restY"
  sleep 4 # the program gives memory back within 3 s of the end
  after=("$(rss_mb "$APP")")
  later=()
  for _ in $(seq "$rounds"); do
    later+=("$(press_to_frozen)")
    wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
    panel_in_whiteboard
    end_whiteboard "$restX" "$restY"
  done
  pens=("$PEN_MS"); bands=("$BAND_MS")
  for ((s = 2; s <= sessions; s++)); do
    start_whiteboard
    session
    pens+=("$PEN_MS"); bands+=("$BAND_MS")
    end_whiteboard "$restX" "$restY"
    sleep 4
    after+=("$(rss_mb "$APP")")
  done
  # A session with the lesson's PDF.
  start_whiteboard
  choose_tool 3; drag 200 300 900 300
  for i in $(seq 9); do xdotool key Next; sleep 0.2; drag 200 $((300 + 40 * i)) 900 $((300 + 40 * i)); done
  pdfs=$(ls "$WORK/prog/img" | grep -c '\.pdf$' || true)
  xdotool key ctrl+shift+s
  pdf="$WORK/prog/img/$(printf %04d $((pdfs + 1))).pdf"
  for _ in $(seq 600); do [ -e "$pdf" ] && break; sleep 0.05; done
  [ -e "$pdf" ] || fail "Ctrl+Shift+S wrote no $pdf"
  sleep 0.5
  end_whiteboard "$restX" "$restY"
  sleep 4
  pdf_after=$(rss_mb "$APP")
  # A session of live mode, over picom.
  live_after="skipped (no picom)"
  if command -v picom >/dev/null; then
    picom --backend xrender >/dev/null 2>&1 &
    compositor=$!
    DRIVER_PIDS+=("$compositor")
    sleep 1.5
    "$WORK/prog/tavrel-whiteboard" --live
    for _ in $(seq 50); do window_geometry; [ "$WIDTH" = "$PRIMARY_W" ] && break; sleep 0.1; done
    panel_in_whiteboard
    settle
    choose_tool 3; drag 200 300 900 500; settle
    choose_tool 2; pen_path "$moves"; settle
    press save; settle
    xdotool mousemove 10 $((PRIMARY_H - 10)) key Escape; sleep 0.3; xdotool key Escape
    wait_for_geometry "$restX" "$restY" "$(scaled 478)" "$(scaled 89)"
    sleep 4
    live_after=$(rss_mb "$APP")
    stop_pids "$compositor"
  fi
  screen_mb=$(awk -v s="$size" 'BEGIN {split(s, d, "x"); printf "%.1f", d[1] * d[2] * 4 / 1048576}')
  echo "== $size (one screen buffer: $screen_mb MB)"
  echo "press to frozen, first after launch: $first ms"
  echo "press to frozen, later ($rounds): median $(median "${later[@]}") ms; all: ${later[*]}"
  echo "resident, MB: at rest $rest_rss (plain Qt toolbar $floor_rss); whiteboard mode $board_rss;" \
       "after a line ${steps[0]}; after the pen stroke ${steps[1]} (plain Qt scribble $scribble_rss);" \
       "after the ellipse band ${steps[2]}; after undo and redo ${steps[3]}; after a text ${steps[4]};" \
       "after the white page ${steps[5]}; after 存 ${steps[6]}; at rest after 退出 ${after[0]}" \
       "(plain Qt toolbar $floor_rss)"
  echo "pen move ($moves, 4 ms apart): program $PEN_MS ms (median of $sessions sessions" \
       "$(median "${pens[@]}") ms); plain Qt scribble $scribble_ms ms"
  echo "full-screen ellipse band move ($band_moves): program $BAND_MS ms (median of $sessions" \
       "sessions $(median "${bands[@]}") ms); in-process at 4K $inprocess ms"
  echo "at rest after each of $sessions sessions, MB: ${after[*]} (before the first: $rest_rss)"
  echo "at rest after a session with the lesson's PDF (ten pages), MB: $pdf_after; after a" \
       "session of live mode: $live_after (before the first session: $rest_rss)"
  stop_own_display
done
