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

  # A yellow highlighter down across both red lines and back up across itself: the ink under it
  # stays visible and opaque, filtered (FF0000 AND the highlighter's FDFD01), the client shows
  # through it beside the ink, and where it crosses itself it is no darker.
  xdotool key h; pick_colour 1 2
  xdotool mousemove --sync 700 450 mousedown 1; sleep 0.05
  for y in 520 580 640 700 750 700 660; do xdotool mousemove --sync 700 "$y"; sleep 0.05; done
  xdotool mouseup 1; sleep 0.15
  shot highlighted
  [ "$(at highlighted 700 500)" = FD0000 ] && [ "$(at highlighted 700 600)" = FD0000 ] ||
    fail "the red ink under the highlighter is $(at highlighted 700 500), $(at highlighted 700 600), not FD0000"
  local over
  over="$(at highlighted 700 550)"
  [ "$over" != 0080FF ] && [ "$over" != FDFD01 ] && [ "$over" != FFFF00 ] ||
    fail "the highlighter is not translucent over the client: $over"
  [ "$(at highlighted 700 700)" = "$over" ] ||
    fail "the highlighter is darker where it crosses itself: $(at highlighted 700 700) against $over"
  ok "the highlighter over the ink: the red stays ($(at highlighted 700 600)), translucent beside it ($over), even where it crosses itself"
  pick_colour 1 1; xdotool key p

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

# live_desktop_checks PROGRAM IMG: the checks of live mode on a desktop whose screen a test
# cannot read (KWin's and GNOME Shell's XWayland keep no picture of it): "存" reads it as the
# program does, so the saved pictures show what was on the screen. Ink over the client, a drag
# that does not reach the client, a click passing through to it while the ink stays, the
# toolbar clickable both ways, --toggle twice (the ink unsaved) ending with the toolbar at rest.
# read_saved FILE NAME: FILE (a picture being written) as $WORK/NAME.png, once it reads whole.
read_saved() {
  for _ in $(seq 50); do convert "$1" "$WORK/$2.png" 2>/dev/null && return 0; sleep 0.1; done
  fail "$1 does not read as a picture"
}

live_desktop_checks() {
  local program="$1" img="$2" client="$CLIENT"
  live "$program"
  find_window "$PRIMARY_W"
  window_geometry
  [ "$X,$Y" = "$PRIMARY_X,$PRIMARY_Y" ] || fail "the ink window is at ($X, $Y), not over the monitor"
  panel_in_whiteboard
  drag 300 500 900 500
  [ "$(presses)" = 0 ] || fail "the drag reached the client"
  save_picture "$img/0001.bmp"
  read_saved "$img/0001.bmp" saved1
  [ "$(at saved1 600 500)" = FF0000 ] || fail "no ink at (600, 500) on the screen: $(at saved1 600 500)"
  [ "$(at saved1 600 700)" = FF8000 ] || fail "the client does not show under the ink: $(at saved1 600 700)"
  [ "$(at saved1 $((PX + 379)) $((PY + 50)))" = FF8000 ] || fail "the toolbar is in the saved screen"
  ok "ink over the client, the drag not reaching it; \"存\" wrote the screen without the toolbar"

  live "$program" # passing through
  sleep 0.5
  click 600 800
  grep -q '^press 600 800 1' "$WORK/client.log" || fail "a click while passing through did not reach the client"
  save_picture "$img/0002.bmp"
  read_saved "$img/0002.bmp" saved2
  [ "$(at saved2 600 500)" = FF0000 ] || fail "the ink went while passing through"
  ok "passing through: a click reaches the client, the ink stays, the toolbar takes a click"

  live "$program" # drawing again
  sleep 0.5
  drag 300 600 900 600
  "${PROGRAM_RUNNER[@]}" "$program" --toggle # the ink unsaved: the note
  sleep 0.5
  window_geometry
  [ "$WIDTH" = "$PRIMARY_W" ] || fail "one --toggle ended live mode over unsaved ink"
  "${PROGRAM_RUNNER[@]}" "$program" --toggle
  find_window "$(scaled 478)"
  ok "--toggle twice over unsaved ink ends live mode: the toolbar at rest"
}
