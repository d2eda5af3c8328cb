# The checks of live mode, sourced by the live-mode display tests after scripts/display-driver.sh:
# live_checks PROGRAM IMG runs them on the display in DISPLAY, where the program (its copy at
# PROGRAM, writing into IMG) runs at rest and a live-client (started by start_live_client) lies
# beneath. Each check prints "ok ..." and counts in PASSED; a failure ends the test.

PASSED=0
ok() { echo "ok   $*"; PASSED=$((PASSED + 1)); }
# at NAME X Y: the pixel of $WORK/NAME.png, RRGGBB.
at() { convert "$WORK/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
shot() { xdotool mousemove 5 1000; sleep 0.3; wait_for_stable_screen; screenshot "$WORK/$1.png"; }
# find_window WIDTH: the program's window now (live mode makes it anew), that wide.
find_window() {
  for _ in $(seq 150); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | tail -n1 || true)"
    [ -n "$WID" ] && window_geometry && [ "$WIDTH" = "$1" ] && return 0
    sleep 0.1
  done
  local w
  for w in $(xdotool search --pid "$APP" 2>/dev/null); do
    echo "window $w: $(xdotool getwindowgeometry "$w" | tr '\n' ' ')"
  done
  echo "keyboard with: $(xdotool getwindowfocus 2>/dev/null)"
  fail "no window $1 pixels wide"
}
presses() { grep -c '^press' "$WORK/client.log" || true; }
# live: what "tavrel-whiteboard --live" does, as the session's user.
live() { "${PROGRAM_RUNNER[@]}" "$1" --live; }

# start_live_client: a window beneath everything in orange, blue after a signal.
start_live_client() {
  "$BUILD/live-client" ff8000 0080ff >"$WORK/client.log" &
  CLIENT=$!
  DRIVER_PIDS+=("$CLIENT")
  for _ in $(seq 150); do grep -q ready "$WORK/client.log" && break; sleep 0.1; done
  grep -q ready "$WORK/client.log" || fail "the live client did not show"
}

live_checks() {
  local program="$1" img="$2" client="$CLIENT" n
  live "$program"
  find_window "$PRIMARY_W"
  panel_in_whiteboard
  shot empty
  [ "$(at empty 600 500)" = FF8000 ] || fail "the client does not show under the empty ink ($(at empty 600 500))"
  ok "the client shows through the ink window"
  drag 300 500 900 500
  shot ink
  [ "$(at ink 600 500)" = FF0000 ] || fail "no ink at (600, 500): $(at ink 600 500)"
  [ "$(at ink 600 700)" = FF8000 ] || fail "the client is covered at (600, 700)"
  [ "$(presses)" = 0 ] || fail "the drag reached the client"
  ok "a drag draws ink and does not reach the client"
  kill -USR1 "$client"; sleep 0.3
  shot changed
  [ "$(at changed 600 700)" = 0080FF ] || fail "the screen under the ink is not live: $(at changed 600 700)"
  [ "$(at changed 600 500)" = FF0000 ] || fail "the ink went when the client changed"
  ok "the client's new colour shows under the ink"

  live "$program" # passing through
  sleep 0.5
  click 600 800
  grep -q '^press 600 800 1' "$WORK/client.log" || fail "a click while passing through did not reach the client"
  shot passing
  [ "$(at passing 600 500)" = FF0000 ] || fail "the ink went while passing through"
  ok "passing through: a click reaches the client, the ink stays"
  save_picture "$img/0001.bmp"
  ok "the toolbar takes a click while passing through"
  live "$program" # drawing again
  sleep 0.5
  n=$(presses)
  drag 300 600 900 600
  [ "$(presses)" = "$n" ] || fail "drawing again: the drag reached the client"
  shot again
  [ "$(at again 600 600)" = FF0000 ] || fail "drawing again: no ink"
  ok "drawing again"
  save_picture "$img/0002.bmp"
  convert "$img/0001.bmp" "$WORK/saved1.png"
  [ "$(at saved1 600 500)" = FF0000 ] || fail "the saved screen lacks the ink"
  [ "$(at saved1 600 700)" = 0080FF ] || fail "the saved screen lacks the client"
  [ "$(at saved1 $((PX + 379)) $((PY + 50)))" = 0080FF ] || fail "the toolbar is in the saved screen"
  ok "\"存\" wrote the screen with the ink and without the toolbar"

  drag 300 900 900 900 # ink not saved: Esc needs a second press
  xdotool key Escape; sleep 0.5
  window_geometry
  [ "$WIDTH" = "$PRIMARY_W" ] || fail "one Esc ended live mode over unsaved ink"
  xdotool key Escape
  find_window "$(scaled 478)"
  shot ended
  [ "$(at ended 600 500)" = 0080FF ] || fail "the ink stayed after the end: $(at ended 600 500)"
  ok "Esc twice ends live mode: the client alone"
}
