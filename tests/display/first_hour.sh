#!/usr/bin/env bash
# What a new user meets in the first hour, on a real X server with openbox: the keyboard back to
# the slide show that whiteboard mode was started from; the toolbar dragged over the picture;
# "关" over an unsaved
# drawing needs a second press; in the text box Esc drops the box and its text, and a press
# elsewhere paints what was typed and opens a new box; "存" says which file it wrote, on the
# screen and never in the file; the shortcut dialog takes one key, refuses Ctrl+A with a
# sentence, cancels on Esc and keeps a good key; a second start's --format and --folder reach the
# running copy, and its --shortcut may not take live mode's key.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
work=$WORK
cp "$build/tavrel-whiteboard" "$work/"
prog="$work/tavrel-whiteboard"

own_display 1920x1080x24 "" openbox
show_known_picture "$work/known.png"

# differs X0 Y0 X1 Y1: how many pixels of that box of the screen differ from the known picture.
differs() {
  screenshot "$work/shot.png"
  /usr/bin/python3 - "$work/shot.png" "$work/known.png" "$@" <<'PY'
import sys
from PIL import Image
s = Image.open(sys.argv[1]).convert("RGB").load()
k = Image.open(sys.argv[2]).convert("RGB").load()
x0, y0, x1, y1 = map(int, sys.argv[3:7])
print(sum(1 for y in range(y0, y1) for x in range(x0, x1) if s[x, y] != k[x, y]))
PY
}
# note_shown FILE: the dark note lies in the bottom-left corner of the picture FILE.
note_shown() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from PIL import Image
s = Image.open(sys.argv[1]).convert("RGB").load()
dark = sum(1 for y in range(980, 1070) for x in range(10, 400) if s[x, y] == (32, 32, 32))
sys.exit(0 if dark > 2000 else 1)
PY
}

# ---- "关" twice over an unsaved drawing.
start_program "$prog"
restX=$X; restY=$Y
start_whiteboard
drag 300 700 700 700
press close
xdotool mousemove --sync 5 5; sleep 0.3 # (xdotool's --sync waits long for a pointer already there)
kill -0 "$APP" 2>/dev/null || fail "one click on 关 over an unsaved drawing closed the program"
screenshot "$work/close-note.png"
note_shown "$work/close-note.png" || fail "no note after the first click on 关"
press close
wait_for_exit
APP=""
echo "关: the first click showed the note, the second closed"

# ---- The text box: Esc drops it, a press elsewhere paints what was typed.
start_program "$prog"
start_whiteboard
choose_tool 10
click 300 300
xdotool type --delay 30 "abc"; sleep 0.2
xdotool key Escape; sleep 0.3
xdotool mousemove --sync 5 5; wait_for_stable_screen
window_geometry
[ "$WIDTH" = "$PRIMARY_W" ] || fail "Esc in the text box ended whiteboard mode"
[ "$(differs 280 280 500 360)" = 0 ] || fail "Esc in the text box left something on the picture"
click 300 300
xdotool type --delay 30 "Hi"; sleep 0.2
click 900 600 # elsewhere: "Hi" painted, a new box here
xdotool type --delay 30 "x"; sleep 0.2
xdotool key Return; sleep 0.3
xdotool mousemove --sync 5 5; wait_for_stable_screen
[ "$(differs 300 300 340 340)" -gt 20 ] || fail "a press elsewhere threw the typed text away"
[ "$(differs 900 600 930 630)" -gt 5 ] || fail "the new box's text was not painted where it was pressed"
echo "text box: Esc dropped it; a press elsewhere painted the text and opened a new box"

# ---- "存" says which file it wrote; the note is not in the file.
press save
for _ in $(seq 150); do [ -s "$work/img/0001.bmp" ] && break; sleep 0.1; done
[ -s "$work/img/0001.bmp" ] || fail "存 wrote no 0001.bmp"
sleep 0.3
screenshot "$work/saved-note.png"
[ -z "${SHOTS_DIR:-}" ] || cp "$work/saved-note.png" "$SHOTS_DIR/"
note_shown "$work/saved-note.png" || fail "no note after 存"
note_shown "$work/img/0001.bmp" && fail "the note is in the saved file"
for _ in $(seq 150); do screenshot "$work/later.png"; note_shown "$work/later.png" || break; sleep 0.1; done
note_shown "$work/later.png" && fail "the note after 存 stayed"
echo "存: the note showed and went, and is not in the file"

# ---- The toolbar dragged off the picture's corner in whiteboard mode, back at the next start.
xdotool mousemove --sync $((PX + 300)) $((PY + 75)) mousedown 1; sleep 0.1
for k in 1 2 3 4; do xdotool mousemove --sync $((PX + 300 - 150 * k)) $((PY + 75 + 100 * k)); sleep 0.05; done
xdotool mouseup 1; sleep 0.3
xdotool mousemove --sync 5 5; wait_for_stable_screen
window_geometry
[ "$X,$Y,$WIDTH" = "$PRIMARY_X,$PRIMARY_Y,$PRIMARY_W" ] || fail "the drag moved the window"
[ "$(differs 1450 0 1920 85)" = 0 ] || fail "the toolbar still covers the picture's top-right corner"
[ "$(differs 860 410 1310 480)" -gt 1000 ] || fail "the toolbar is not where it was dragged"
PX=$((PX - 600)); PY=$((PY + 400))
save_picture "$work/img/0002.bmp"
/usr/bin/python3 - "$work/img/0002.bmp" "$work/known.png" <<'PY' || fail "the saved picture holds the toolbar"
import sys
from PIL import Image
s = Image.open(sys.argv[1]).convert("RGB").load()
k = Image.open(sys.argv[2]).convert("RGB").load()
bad = [(x, y) for y in range(0, 490) for x in range(850, 1920) if s[x, y] != k[x, y]]
sys.exit(1 if bad else 0)
PY
press start
wait_for_geometry "$restX" "$restY" "$(scaled 478)" "$(scaled 89)"
panel_at_rest
start_whiteboard
[ "$(differs 1460 5 1910 80)" -gt 1000 ] || fail "the toolbar did not come back to the corner"
press start
wait_for_geometry "$restX" "$restY" "$(scaled 478)" "$(scaled 89)"
panel_at_rest
echo "toolbar: dragged over the picture in whiteboard mode, not in the file, back in the corner"

# ---- The keyboard back to the presentation when whiteboard mode started from it ends.
xmessage -geometry 600x300+200+300 -title slides "the slides" &
DRIVER_PIDS+=($!)
slides=""
for _ in $(seq 150); do slides="$(xdotool search --onlyvisible --name '^slides$' 2>/dev/null | head -n1 || true)"; [ -n "$slides" ] && break; sleep 0.1; done
[ -n "$slides" ] || fail "no slides window"
# active_is WINDOW WHAT: the window manager's active window becomes WINDOW within 10 s.
active_is() {
  local now=""
  for _ in $(seq 100); do now="$(xdotool getactivewindow 2>/dev/null || true)"; [ "$now" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: the active window is $now, not $1"
}
xdotool windowactivate --sync "$slides"; active_is "$slides" "the slides, activated"
xdotool key --clearmodifiers ctrl+alt+b
wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
wait_for_stable_screen
xdotool key Escape
wait_for_geometry "$restX" "$restY" "$(scaled 478)" "$(scaled 89)"
active_is "$slides" "after Ctrl+Alt+B and Esc"
timeout 5 "$prog" --toggle
wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
wait_for_stable_screen
timeout 5 "$prog" --toggle
wait_for_geometry "$restX" "$restY" "$(scaled 478)" "$(scaled 89)"
active_is "$slides" "after --toggle twice"
panel_at_rest
start_whiteboard # a click on "开始": the keyboard stays with the toolbar
xdotool key Escape
wait_for_geometry "$restX" "$restY" "$(scaled 478)" "$(scaled 89)"
active_is "$WID" "after 开始 and Esc"
panel_at_rest
echo "keyboard: back to the slides after Ctrl+Alt+B or --toggle; with the toolbar after 开始"

# ---- The shortcut dialog (the menu's last entry but one, reached from its end).
open_shortcut_dialog() {
  xdotool mousemove --sync $((PX + 300)) $((PY + 75)) click 3; sleep 0.4
  [ -n "$(other_window)" ] || fail "no menu"
  xdotool key Up Up Return; sleep 0.5
  DIALOG="$(other_window)"
  [ -n "$DIALOG" ] || fail "no shortcut dialog"
}
conf="$XDG_CONFIG_HOME/tavrel/tavrel-whiteboard.conf"
open_shortcut_dialog
xdotool key ctrl+a; sleep 0.2
xdotool key Return; sleep 0.4
[ -n "$(other_window)" ] || fail "Ctrl+A was taken as the shortcut"
xdotool key Escape; sleep 0.4
no_other_window
! grep -q "shortcut=" "$conf" 2>/dev/null || fail "the cancelled dialog kept a shortcut: $(cat "$conf")"
open_shortcut_dialog
xdotool key ctrl+alt+x; sleep 0.1
xdotool key ctrl+alt+k; sleep 0.2
xdotool key Return; sleep 0.4
no_other_window
grep -qx "shortcut=Ctrl+Alt+K" "$conf" || fail "the dialog did not keep Ctrl+Alt+K alone: $(cat "$conf" 2>/dev/null)"
# The new key works: Ctrl+Alt+K starts whiteboard mode with the root window holding the keyboard.
xdotool mousemove --sync 100 600; xdotool click 1; sleep 0.2
xdotool key --clearmodifiers ctrl+alt+k
wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
echo "shortcut dialog: Ctrl+A refused, Esc cancelled, Ctrl+Alt+K kept alone and working"

# ---- A second start's options reach the running copy, for its run.
panel_in_whiteboard
timeout 5 "$prog" --format png --folder "$work/handed over" || fail "a second start with options failed"
[ "$(xdotool search --onlyvisible --name 'Tavrel' 2>/dev/null | wc -l)" = 1 ] || fail "a second toolbar"
save_picture "$work/handed over/0001.png"
[ "$(head -c 4 "$work/handed over/0001.png" | tail -c 3)" = PNG ] || fail "the handed-over format was not taken"
grep -q "format=png" "$conf" && fail "a second start's options were kept between runs"
echo "second start: --format png --folder reached the running copy (for its run only)"
# A key does one thing: live mode's key is refused as the toggle's, with a sentence, before the
# start hands over; the running copy keeps its shortcut.
status=0; timeout 5 "$prog" --shortcut Ctrl+Alt+H 2>"$work/refused.txt" || status=$?
[ "$status" = 2 ] || fail "--shortcut Ctrl+Alt+H (live mode's key) was taken: status $status"
grep -q "cannot use \"Ctrl+Alt+H\" as the shortcut: live mode's shortcut is Ctrl+Alt+H already" \
  "$work/refused.txt" || fail "no sentence for --shortcut Ctrl+Alt+H: $(cat "$work/refused.txt")"
grep -qx "shortcut=Ctrl+Alt+K" "$conf" || fail "the refused key reached the options: $(cat "$conf")"
echo "--shortcut Ctrl+Alt+H: refused with a sentence, live mode keeps its key"
stop_own_display
echo "1 passed, 0 failed"
