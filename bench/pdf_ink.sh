#!/usr/bin/env bash
# The ink of a stroke while the lesson's PDF is being written, measured from outside on Xvfb
# (openbox), as a user meets it: ten pages (the frozen screen and nine white pages, a line on
# each), Ctrl+Shift+S, and 50 ms later a pen drag on the page shown; the time from the drag's
# press until its ink is on the screen (watch-screen key-then-drag). The floor is the same drag
# without a PDF being written, in the same session. Also how long the PDF took, key to file.
#
#   bench/pdf_ink.sh BUILD [ROUNDS] [SIZE]   (default: 3 rounds at 3840x2160)
set -euo pipefail
build="${1:?build folder}"
rounds="${2:-3}"
size="${3:-3840x2160}"
source "$(dirname "$0")/../scripts/display-driver.sh"
source "$(dirname "$0")/measure.sh" # median
ctrl_shift_s=0xffe3+0xffe1+0x73

# ink KEYS Y: the ink time of a drag from (600, Y) to (800, Y), KEYS given 50 ms before it.
ink() {
  "$build/watch-screen" key-then-drag "$1" 50 600 "$2" 800 "$2" 590 $(($2 - 10)) 220 20 10000
  # On a machine with every core busy, a button's release sent within a moment of a key is at
  # times never delivered to the program (Qt's X11 input; a build from before the view's split
  # loses it too), which then draws on as the pointer moves to "退出". A click where the drag
  # ended ends such a stroke and is a dot on the page otherwise.
  xdotool mousemove 800 "$2" mousedown 1 mouseup 1 >/dev/null
}

own_display "${size}x24"
show_known_picture "$WORK/known.png"
mkdir -p "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"
img="$WORK/prog/img"
start_program "$WORK/prog/tavrel-whiteboard"
rest_x=$X; rest_y=$Y
floors=(); inks=(); pdfs=()
for ((r = 1; r <= rounds; r++)); do
  start_whiteboard
  choose_tool 2
  drag 300 300 1500 300
  for i in $(seq 9); do xdotool key Next; sleep 0.2; drag 300 $((300 + 40 * i)) 1500 $((300 + 40 * i)); done
  sleep 1
  floors+=("$(ink none 900)")
  sleep 1
  pdf="$img/$(printf %04d "$r").pdf"
  start=$(date +%s%N)
  inks+=("$(ink "$ctrl_shift_s" 1000)"); echo "round $r: ink ${inks[-1]} ms (floor ${floors[-1]} ms)" >&2
  # Up to a minute: on two busy cores (the test run's other steps beside it) the ten 4K pages
  # take their writer many times what they take on an idle machine.
  deadline=$(($(date +%s) + 60))
  until [ -e "$pdf" ] || [ "$(date +%s)" -ge "$deadline" ]; do sleep 0.01; done
  [ -e "$pdf" ] || fail "no $pdf within 60 s"
  # The key came 100 ms after the start (watch-screen's wait for the pointer).
  pdfs+=("$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN {printf "%.0f", (b - a) / 1e6 - 100}')")
  sleep 0.5 # an older build names the file before it is written
  end_whiteboard "$rest_x" "$rest_y"
done
echo "== $size, ten pages, $rounds rounds"
echo "ink of a pen drag 50 ms after Ctrl+Shift+S, ms: median $(median "${inks[@]}"); all: ${inks[*]}"
echo "the same drag without a PDF being written, ms: median $(median "${floors[@]}"); all: ${floors[*]}"
echo "the PDF written after, ms (key to file): median $(median "${pdfs[@]}"); all: ${pdfs[*]}"
stop_own_display
