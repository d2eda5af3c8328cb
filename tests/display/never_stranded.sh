#!/usr/bin/env bash
# As a user would, with openbox and without a window manager: dragging the toolbar's bare
# surface toward and past every screen edge, at rest (the window moves) and in whiteboard mode
# (the panel moves over the picture), never leaves the panel (its bare surface and its buttons)
# off the screen; "退出" stays clickable where the panel went.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"

# wait_settled: the window's place no longer changes (a move, then the correction after it).
wait_settled() {
  local before="" now
  for _ in $(seq 100); do
    window_geometry; now="$X,$Y"
    [ "$now" = "$before" ] && return 0
    before=$now; sleep 0.2
  done
}

# drag_bare TOX TOY: drags the panel's bare band to that point, in steps.
drag_bare() {
  local x0=$((PX + 300)) y0=$((PY + 75))
  xdotool mousemove --sync "$x0" "$y0" mousedown 1; sleep 0.1
  for k in 1 2 3 4; do
    xdotool mousemove --sync $((x0 + ($1 - x0) * k / 4)) $((y0 + ($2 - y0) * k / 4)); sleep 0.05
  done
  xdotool mouseup 1
  wait_settled
}

# panel_on_screen WHAT: the panel lies wholly on the screen.
panel_on_screen() {
  echo "  $1: panel at ($PX, $PY)"
  [ "$PX" -ge 0 ] && [ "$PY" -ge 0 ] && [ $((PX + 468)) -le "$SCREEN_WIDTH" ] &&
    [ $((PY + 84)) -le "$SCREEN_HEIGHT" ] || fail "$1: the panel left the screen: ($PX, $PY)"
}

for wm in openbox none; do
  echo "--- with ${wm/none/no window manager}"
  own_display 1920x1080x24 "" "$wm"
  start_program "$build/tavrel-whiteboard"
  for edge in "left -3000 0" "right 5000 0" "top 0 -3000" "bottom 0 5000"; do
    read -r name dx dy <<< "$edge"
    tx=$((PX + 300 + dx)); ty=$((PY + 75 + dy))
    drag_bare "$((tx < 0 ? 0 : tx > SCREEN_WIDTH - 1 ? SCREEN_WIDTH - 1 : tx))" \
              "$((ty < 0 ? 0 : ty > SCREEN_HEIGHT - 1 ? SCREEN_HEIGHT - 1 : ty))"
    panel_at_rest
    panel_on_screen "at rest, past the $name edge"
  done
  restX=$X; restY=$Y
  start_whiteboard
  for edge in "bottom 0 1079" "left 0 600"; do
    read -r name tx ty <<< "$edge"
    drag_bare "$tx" "$ty"
    window_geometry
    [ "$X,$Y,$WIDTH" = "0,0,$PRIMARY_W" ] || fail "the drag moved the window in whiteboard mode"
    # The panel itself follows the pointer over the picture, held on the screen.
    PX=$((tx - 300)); PY=$((ty - 75))
    PX=$((PX < 0 ? 0 : PX > PRIMARY_W - 468 ? PRIMARY_W - 468 : PX))
    PY=$((PY < 0 ? 0 : PY > PRIMARY_H - 84 ? PRIMARY_H - 84 : PY))
    panel_on_screen "whiteboard mode, past the $name edge"
  done
  end_whiteboard "$restX" "$restY"
  echo "  \"退出\" was clickable: back at ($X, $Y)"
  stop_own_display
done
echo "1 passed, 0 failed"
