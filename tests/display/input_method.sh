#!/usr/bin/env bash
# Chinese text through a real input method, as its users type it: fcitx5 with pinyin, with
# openbox and without a window manager (input_method.sh BUILD [openbox|none]: with the one
# named, else both in turn; ctest runs the two side by side). Each case opens whiteboard mode
# anew, several times over, since whether the window has the keyboard after "开始" was a race:
#   the first box gets the keyboard, and the candidates open just under it;
#   a click elsewhere during a composition opens an empty box;
#   a tool click during a composition closes the candidates, and the next box is empty;
#   after Enter, "zaijian" and Space leave whiteboard mode on and change nothing;
#   "存" during a composition, then Space, makes exactly one file;
#   Enter during a composition gives the letters to the box, Escape drops it, the box stays;
#   a long sentence: the candidates follow the end of the composition, and all of it is
#   painted, on the screen and in the saved file.
set -euo pipefail
build="${1:?build folder}"
managers="${2:-openbox none}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
command -v fcitx5 >/dev/null && [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so ] ||
  { echo "fcitx5 with its Qt 6 front end is missing: skipped"; exit 77; }
REPEAT="${IME_REPEAT:-3}"

# region_sum X Y W H: a fingerprint of a part of the screen.
region_sum() { import -window root -crop "${3}x${4}+${1}+${2}" rgb:- 2>/dev/null | md5sum; }
# red_pixels X Y W H: how many pixels of the label's red lie there.
red_pixels() {
  import -window root -crop "${3}x${4}+${1}+${2}" txt:- 2>/dev/null | grep -c "#FFFF00000000 " || true
}
type_keys() { xdotool type --delay 60 "$1"; sleep 0.3; }
# The input contexts fcitx5 knows, one line each ("IC [...] program:... cap:HEX focus:0|1").
input_contexts() {
  dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
    org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null | grep ' IC ' || true
}
# box_takes_input: the program's input context has the focus and text input is on for it (the
# client clears its Disable capability, 1 << 40, once a text box has the keyboard).
box_takes_input() {
  local cap
  cap="$(input_contexts | grep 'program:tavrel-whiteboard .*focus:1' | grep -o 'cap:[0-9a-f]*' | head -n1)"
  [[ "$cap" =~ ^cap:[0-9a-f]+$ ]] && [ $(((0x${cap#cap:} >> 40) & 1)) = 0 ]
}
# open_box X Y: a text-tool press there, then wait until the box has the input method with
# pinyin on (fcitx5 is set to start active; switched on here should anything have turned it
# off). Keys typed before the client has told fcitx5 that a text box has the keyboard would
# bypass the input method.
open_box() {
  click "$1" "$2"
  local n
  for n in $(seq 200); do # a busy machine may take seconds
    if box_takes_input; then
      [ "$(fcitx5-remote -n)" = pinyin ] && return 0
      if [ $((n % 10)) = 0 ]; then fcitx5-remote -o; fi
    fi
    sleep 0.05
  done
  fail "the box at ($1, $2) did not get pinyin: $(fcitx5-remote -n); $(input_contexts)"
}
key() { xdotool key "$1"; sleep 0.25; }

# wait_candidates: the candidate window's geometry once it shows (CX CY CW CH). The first
# composition after fcitx5 starts waits for its dictionaries, which on a busy machine takes
# seconds.
wait_candidates() {
  local g=""
  for _ in $(seq 300); do g="$(candidate_window)"; [ -n "$g" ] && break; sleep 0.1; done
  [ -n "$g" ] || fail "$1: no candidate window ($(fcitx5-remote -n); $(input_contexts))"
  read -r CX CY CW CH <<< "$g"
}
no_candidates() {
  for _ in $(seq 60); do [ -z "$(candidate_window)" ] && return 0; sleep 0.1; done
  fail "$1: the candidate window stays"
}

# The cases; each starts in whiteboard mode with the text tool chosen and the board clean.
first_box() {
  open_box 300 400; type_keys "nihao"; wait_candidates "first box"
  [ "$CY" -ge 425 ] && [ "$CY" -le 470 ] && [ "$CX" -ge 290 ] && [ "$CX" -le 460 ] ||
    fail "first box: the candidates are at ($CX, $CY), not just under the box at (300, 400)"
  key Escape; no_candidates "first box"
}
click_elsewhere() {
  open_box 300 400; type_keys "dianji"; wait_candidates "click elsewhere"
  open_box 700 600; no_candidates "click elsewhere"
  key Return
  [ "$(red_pixels 250 350 700 350)" = 0 ] || fail "click elsewhere: the composition was carried and painted"
}
tool_click() {
  open_box 300 400; type_keys "dianji"; wait_candidates "tool click"
  choose_tool 2; no_candidates "tool click"
  type_keys "abc" # goes nowhere: no box is open
  choose_tool 10; open_box 700 600; key Return
  [ "$(red_pixels 250 350 700 350)" = 0 ] || fail "tool click: the next box was not empty"
}
after_enter() {
  open_box 300 400; type_keys "nihao"; key space; key Return
  [ "$(red_pixels 290 395 120 50)" -gt 50 ] || fail "after Enter: 你好 was not painted"
  local before; before="$(region_sum 0 100 1400 900)"
  type_keys "zaijian"; key space
  window_geometry
  [ "$WIDTH,$HEIGHT" = "$SCREEN_WIDTH,$SCREEN_HEIGHT" ] || fail "after Enter: whiteboard mode ended"
  [ "$(region_sum 0 100 1400 900)" = "$before" ] || fail "after Enter: the typing changed the picture"
}
save_during_composition() {
  rm -rf "$WORK/prog/img"
  open_box 300 400; type_keys "nihao"; wait_candidates "save"
  save_picture "$WORK/prog/img/0001.bmp"
  key space; sleep 0.5
  [ "$(ls "$WORK/prog/img" | wc -l)" = 1 ] || fail "save: $(ls "$WORK/prog/img" | wc -l) files"
  rm -rf "$WORK/prog/img"
}
enter_and_escape() {
  open_box 300 400; type_keys "nihao"; key Return # the letters go to the box, nothing is painted
  no_candidates "Enter in a composition"
  [ "$(red_pixels 250 450 700 300)" = 0 ] || fail "Enter in a composition painted"
  type_keys "ma"; wait_candidates "Escape"; key Escape; no_candidates "Escape"
  key Return # the box was still open, with "nihao"
  [ "$(red_pixels 290 395 140 50)" -gt 30 ] || fail "Escape: the box had closed or lost its text"
}
long_sentence() {
  open_box 100 400; type_keys "zhongguorenmindaxuejisuanjikexuejishuxueyuan"
  wait_candidates "long sentence"
  # The candidates follow the composition's end, at the box's right, not its start. A busy
  # machine shows them before the last letters are composed: they move once those are.
  local n
  for n in $(seq 150); do
    [ "$CX" -ge 160 ] && break
    sleep 0.1; wait_candidates "long sentence"
  done
  [ "$CX" -ge 160 ] || fail "long sentence: the candidates stay at the composition's start ($CX)"
  key space; key Return
  [ "$(red_pixels 300 395 300 50)" -gt 50 ] || fail "long sentence: not painted beyond the box"
  rm -rf "$WORK/prog/img"
  save_picture "$WORK/prog/img/0001.bmp"
  /usr/bin/python3 - "$WORK/prog/img/0001.bmp" <<'PY' || fail "long sentence: not in the saved file"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB").crop((300, 395, 600, 445))
sys.exit(0 if sum(1 for p in im.getdata() if p == (255, 0, 0)) > 50 else 1)
PY
  rm -rf "$WORK/prog/img"
}

for wm in $managers; do
  echo "--- with ${wm/none/no window manager}"
  own_display 1920x1080x24 "" "$wm"
  start_fcitx5
  mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
  start_program "$WORK/prog/tavrel-whiteboard"
  restX=$X; restY=$Y
  for case in ${IME_CASES:-first_box click_elsewhere tool_click after_enter save_during_composition \
              enter_and_escape long_sentence}; do
    for round in $(seq "$REPEAT"); do
      start_whiteboard
      choose_tool 10
      "$case"
      end_whiteboard "$restX" "$restY"
    done
    echo "ok   $case ($REPEAT times)"
  done
  stop_own_display
done
echo "1 passed, 0 failed"
