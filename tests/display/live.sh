#!/usr/bin/env bash
# As a user would, live mode over a running window (a client that paints one colour, changes
# it on a signal and prints the presses it gets) on X11 with the compositing manager picom:
# ink over the client, the client's colour changing under the ink, a drag that reaches the ink
# and not the client, a click passing through to the client while the ink stays, the toolbar
# clickable both ways, "存" writing the screen with the ink and without the toolbar, Esc twice
# ending with the client alone on the screen. Without a compositing manager live mode is
# refused with an error box and nothing changes.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
command -v picom >/dev/null || { echo "no picom: skipped"; exit 77; }
own_display 1920x1080x24
cp "$build/tavrel-whiteboard" "$WORK/"
program="$WORK/tavrel-whiteboard"
passed=0
ok() { echo "ok   $*"; passed=$((passed + 1)); }
at() { convert "$WORK/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
shot() { xdotool mousemove 5 1000; sleep 0.3; wait_for_stable_screen; screenshot "$WORK/$1.png"; }
# The program's window now (live mode makes it anew).
find_window() {
  for _ in $(seq 50); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | tail -n1 || true)"
    [ -n "$WID" ] && window_geometry && [ "$WIDTH" = "$1" ] && return 0
    sleep 0.1
  done
  fail "no window $1 pixels wide"
}
presses() { grep -c '^press' "$WORK/client.log" || true; }

"$build/live-client" ff8000 0080ff >"$WORK/client.log" &
client=$!
DRIVER_PIDS+=("$client")
for _ in $(seq 50); do grep -q ready "$WORK/client.log" && break; sleep 0.1; done

# Without a compositing manager: an error box, and the toolbar stays at rest.
start_program "$program"
rest_x=$X; rest_y=$Y
"$program" --live
box="$(other_window)"
[ -n "$box" ] || fail "no error box without a compositing manager"
xdotool key Return
no_other_window
window_geometry
[ "$WIDTH" = "$(scaled 478)" ] || fail "the window changed without a compositing manager"
ok "without a compositing manager: an error box, nothing changed"

picom --backend xrender >/dev/null 2>&1 &
DRIVER_PIDS+=($!)
sleep 1.5 # picom has taken the screen over

"$program" --live
find_window 1920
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

"$program" --live # passing through
sleep 0.5
click 600 800
grep -q '^press 600 800 1' "$WORK/client.log" || fail "a click while passing through did not reach the client"
shot passing
[ "$(at passing 600 500)" = FF0000 ] || fail "the ink went while passing through"
ok "passing through: a click reaches the client, the ink stays"
save_picture "$WORK/img/0001.bmp"
ok "the toolbar takes a click while passing through"
"$program" --live # drawing again
sleep 0.5
n=$(presses)
drag 300 600 900 600
[ "$(presses)" = "$n" ] || fail "drawing again: the drag reached the client"
shot again
[ "$(at again 600 600)" = FF0000 ] || fail "drawing again: no ink"
ok "drawing again"
save_picture "$WORK/img/0002.bmp"
convert "$WORK/img/0001.bmp" "$WORK/saved1.png"
[ "$(at saved1 600 500)" = FF0000 ] || fail "the saved screen lacks the ink"
[ "$(at saved1 600 700)" = 0080FF ] || fail "the saved screen lacks the client"
[ "$(at saved1 $((PX + 379)) $((PY + 50)))" = 0080FF ] || fail "the toolbar is in the saved screen"
ok "\"存\" wrote the screen with the ink and without the toolbar"

drag 300 900 900 900 # ink not saved: Esc needs a second press
xdotool key Escape; sleep 0.5
window_geometry
[ "$WIDTH" = 1920 ] || fail "one Esc ended live mode over unsaved ink"
xdotool key Escape
find_window "$(scaled 478)"
shot ended
[ "$(at ended 600 500)" = 0080FF ] || fail "the ink stayed after the end: $(at ended 600 500)"
ok "Esc twice ends live mode: the client alone"
echo "$passed passed, 0 failed"
