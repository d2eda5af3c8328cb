# The display-test driver, sourced by the display tests, the benchmarks and scripts/demo: starts
# the program on the X server in DISPLAY, finds its window, presses its controls by name,
# drags, and waits by polling the window's geometry or the screen. The program, and a display a
# test brought up itself, are stopped when the script ends.
#
# Each display test brings up its display itself (own_display, or a desktop session) and
# runs in a world of its own beside the others: its own X server, session bus, home and XDG
# folders. scripts/demo and the tools use the display in DISPLAY.
#
# Coordinates given to xdotool are the X server's device pixels. The program's toolbar keeps its
# logical layout, which a scale factor s (Xft.dpi / 96) makes s times larger on the screen.

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WORK="$(mktemp -d)"
# Options the program keeps between runs stay with this test, and so does the socket through
# which a start hands over to a running copy: a copy another test left behind is no concern.
# So does the drawing a stopped program keeps for its next start, and whatever the programs a
# test runs keep in a home folder.
export HOME="$WORK/test-home"
export XDG_CONFIG_HOME="$WORK/config"
export XDG_STATE_HOME="$WORK/state"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
APP=""
PROGRAM_RUNNER=() # what the program is started with (the session's user, in a Wayland session)
DRIVER_PIDS=()
DRIVER_FOLDERS=() # folders outside WORK a test made, removed with it
driver_cleanup() {
  [ -z "$APP" ] || stop_pids "$APP"
  stop_pids "${DRIVER_PIDS[@]}"
  DRIVER_PIDS=()
  rm -rf "$WORK" "${DRIVER_FOLDERS[@]}"
}
trap driver_cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# xdotool, never waiting for ever: a pointer the server does not move (a warp a desktop refuses)
# fails the step instead of holding up the run. A move with --sync waits until the pointer has
# left where it was, 15 s when it is at the place asked already: such a move is made without
# --sync (there is nothing to wait for).
xdotool() {
  if [ "${1:-}" = mousemove ] && [ "${2:-}" = --sync ] && pointer_at "${3:-}" "${4:-}"; then
    set -- mousemove "${@:3}"
  fi
  timeout -k 5 30 xdotool "$@"
}

# pointer_at X Y: whether the pointer is at that device pixel already (a place off the screen
# taken where the server would hold the pointer, at the screen's edge).
pointer_at() {
  [[ "$1" =~ ^-?[0-9]+$ && "$2" =~ ^-?[0-9]+$ ]] || return 1
  local x=$1 y=$2 X Y SCREEN WINDOW
  if [ -n "${SCREEN_WIDTH:-}" ]; then
    x=$((x < 0 ? 0 : x >= SCREEN_WIDTH ? SCREEN_WIDTH - 1 : x))
    y=$((y < 0 ? 0 : y >= SCREEN_HEIGHT ? SCREEN_HEIGHT - 1 : y))
  fi
  eval "$(timeout -k 5 30 xdotool getmouselocation --shell 2>/dev/null)" || return 1
  [ "${X:-}" = "$x" ] && [ "${Y:-}" = "$y" ]
}

# ---- The screen: its size, the primary monitor (device pixels) and the scale factor.

# read_screen: SCREEN_WIDTH, SCREEN_HEIGHT; PRIMARY_X, PRIMARY_Y, PRIMARY_W, PRIMARY_H (the
# monitor marked '*', or the whole screen); SCALE.
read_screen() {
  read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdpyinfo | awk '/dimensions:/ {split($2, a, "x"); print a[1], a[2]}')
  PRIMARY_X=0; PRIMARY_Y=0; PRIMARY_W=$SCREEN_WIDTH; PRIMARY_H=$SCREEN_HEIGHT
  local g
  g="$(xrandr --listmonitors 2>/dev/null | awk '$2 ~ /^\+?\*/ {print $3}' | head -n1)"
  if [ -n "$g" ]; then # W/mmxH/mm+X+Y
    read -r PRIMARY_W PRIMARY_H PRIMARY_X PRIMARY_Y < <(echo "$g" | sed -E 's|([0-9]+)/[0-9]+x([0-9]+)/[0-9]+\+([0-9]+)\+([0-9]+)|\1 \2 \3 \4|')
  fi
  SCALE="$(xrdb -query 2>/dev/null | awk '/^Xft.dpi:/ {print $2 / 96; exit}')"
  SCALE=${SCALE:-1}
}
[ -z "${DISPLAY:-}" ] || read_screen

# scaled N: N logical pixels in device pixels, rounded as Qt rounds.
scaled() { awk -v n="$1" -v s="$SCALE" 'BEGIN {v = n * s; print (v < 0 ? -int(-v + 0.5) : int(v + 0.5))}'; }
# The primary's width in logical pixels.
primary_logical_width() { awk -v w="$PRIMARY_W" -v s="$SCALE" 'BEGIN {print int(w / s + 0.5)}'; }

# own_display WxHxDEPTH [DPI] [none]: a display of this test's own (Xvfb -noreset on a number
# it picks itself, a session bus, openbox unless "none"), with Xft.dpi merged before anything
# starts; replaces DISPLAY. stop_own_display ends it.
own_display() {
  start_xvfb DRIVER_PIDS "$1" "${2:-}" "${3:-openbox}" || fail "no display of the test's own"
  read_screen
}

# stop_own_display: ends the program and the display own_display started, and forgets the
# drawing the program kept for its next start: the test's next part starts afresh.
stop_own_display() {
  [ -z "$APP" ] || stop_pids "$APP"
  APP=""
  stop_pids "${DRIVER_PIDS[@]}"
  DRIVER_PIDS=()
  rm -rf "$XDG_STATE_HOME"
}

# start_fcitx5: the fcitx5 input method on this display and its session bus: English and
# pinyin, active (pinyin) from the start in every window, so that the tests need not switch it
# on (switching raced with a box getting the keyboard); cloud pinyin off. The program started
# afterwards uses it.
start_fcitx5() {
  export XDG_CONFIG_HOME="$WORK/config"
  mkdir -p "$XDG_CONFIG_HOME/fcitx5/conf"
  printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=pinyin' '' \
    '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=pinyin' \
    'Layout=' '' '[GroupOrder]' '0=Default' > "$XDG_CONFIG_HOME/fcitx5/profile"
  # No popup naming the input method: it would pass for the candidate window.
  printf '%s\n' '[Behavior]' 'ActiveByDefault=True' 'ShareInputState=All' \
    'ShowInputMethodInformation=False' \
    'showInputMethodInformationWhenFocusIn=False' 'ShowFirstInputMethodInformation=False' \
    > "$XDG_CONFIG_HOME/fcitx5/config"
  printf '%s\n' 'CloudPinyinEnabled=False' > "$XDG_CONFIG_HOME/fcitx5/conf/pinyin.conf"
  fcitx5 --disable=cloudpinyin,notificationitem,kimpanel >"$WORK/fcitx5.log" 2>&1 &
  FCITX5_PID=$!
  DRIVER_PIDS+=($!)
  for _ in $(seq 300); do
    fcitx5-remote -n >/dev/null 2>&1 && grep -q 'Loaded addon pinyin' "$WORK/fcitx5.log" && break
    sleep 0.1
  done
  fcitx5-remote -n >/dev/null 2>&1 || fail "fcitx5 did not start: $(tail -3 "$WORK/fcitx5.log")"
  export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
}

# candidate_window: the geometry of fcitx5's visible candidate window ("X Y W H"), or nothing.
# Found by its class: a search by process id missed it now and then.
candidate_window() {
  local w
  w="$(xdotool search --onlyvisible --classname '^fcitx$' 2>/dev/null | head -n1 || true)"
  [ -n "$w" ] || return 0
  xdotool getwindowgeometry --shell "$w" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ {printf "%s ", $2}'
}

# set_monitors "NAME WxH+X+Y" ...: RandR monitors; a leading '*' marks the primary. The primary
# takes the X server's one output, whose own monitor would otherwise stay: the whole screen,
# over all the others, as no real desktop's monitors lie (Qt may then place a window by it).
set_monitors() {
  local m name geo w h x y output
  for m in "$@"; do
    read -r name geo <<< "$m"
    read -r w h x y < <(echo "$geo" | sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/')
    output=none
    [ "${name#\*}" = "$name" ] || output="$(xrandr | awk '$2 == "connected" {print $1; exit}')"
    xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" "$output" >/dev/null
  done
  read_screen
}

# ---- Where the controls lie, in logical pixels from the toolbar panel's top-left corner.
PANEL_WIDTH=468
declare -A BUTTON=(
  [start]="339 50" [save]="379 50" [close]="408 50" [label]="445 50" [bare]="300 75"
)
tool_offset() { echo "$((216 + 25 * ($1 - 1) + 12)) 17"; }      # tool button N (1 to 10)
thickness_offset() { echo "$((216 + 25 * ($1 - 1) + 12)) 49"; } # thickness button N (1 to 4)
palette_offset() { echo "$((12 * ($2 - 1) + 5)) $((12 * ($1 - 1) + 5))"; } # cell ROW COL

# The panel's corner in device pixels: PX, PY. At rest the panel lies 5 pixels into the
# window; in whiteboard mode at the top right of the primary screen.
panel_at_rest() { window_geometry; PX=$((X + $(scaled 5))); PY=$Y; }
panel_in_whiteboard() {
  PX=$((PRIMARY_X + $(scaled $(( $(primary_logical_width) - PANEL_WIDTH )))))
  PY=$PRIMARY_Y
}
# Where the toolbar rests: REST_X, REST_Y, REST_W, REST_H.
rest_place() {
  REST_W=$(scaled 478); REST_H=$(scaled 89)
  REST_X=$((PRIMARY_X + $(scaled $(( $(primary_logical_width) - 478 )))))
  REST_Y=$((PRIMARY_Y + $(scaled 30)))
}

# ---- The program and its window.

# start_program EXECUTABLE [ARGUMENTS…]: starts it and waits for its window; sets APP, WID and the
# window's geometry (X, Y, WIDTH, HEIGHT), and the panel's corner.
start_program() {
  "${PROGRAM_RUNNER[@]}" "$@" &
  APP=$!
  WID=""
  for _ in $(seq 300); do
    WID="$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | head -n1 || true)"
    [ -n "$WID" ] && break
    if ! kill -0 "$APP" 2>/dev/null; then
      local status=0; wait "$APP" || status=$?
      fail "the program ended (status $status) before its window appeared"
    fi
    sleep 0.1
  done
  [ -n "$WID" ] || fail "the program's window did not appear"
  wait_for_geometry "" "" "$(scaled 478)" "$(scaled 89)"
  panel_at_rest
}

window_geometry() { eval "$(xdotool getwindowgeometry --shell "$WID")"; }

# wait_for_geometry X Y W H: polls until the window has that geometry (an empty value matches
# anything); fails after 30 s.
wait_for_geometry() {
  for _ in $(seq 300); do
    window_geometry
    if { [ -z "$1" ] || [ "$X" = "$1" ]; } && { [ -z "$2" ] || [ "$Y" = "$2" ]; } &&
       { [ -z "$3" ] || [ "$WIDTH" = "$3" ]; } && { [ -z "$4" ] || [ "$HEIGHT" = "$4" ]; }; then
      return 0
    fi
    sleep 0.1
  done
  fail "the window is at ($X,$Y) ${WIDTH}x${HEIGHT}, not (${1:-*},${2:-*}) ${3:-*}x${4:-*}"
}

# wait_for_stable_screen: polls a screenshot until two in a row are the same (the program has
# painted what it was asked to).
wait_for_stable_screen() {
  local before="" now
  for _ in $(seq 100); do
    now="$(grab_screen | md5sum)"
    [ "$now" = "$before" ] && return 0
    before=$now; sleep 0.05
  done
  fail "the screen did not settle"
}

# wait_for_no_note: polls until no note (the dark box "存" and Esc show for a moment in the
# primary monitor's bottom-left corner, never in the picture) is on the screen; fails after 15 s.
wait_for_no_note() {
  local shot="$WORK/note-check.png"
  for _ in $(seq 150); do
    screenshot "$shot"
    /usr/bin/python3 - "$shot" "$PRIMARY_X" "$((PRIMARY_Y + PRIMARY_H))" <<'PY' && return 0
import sys
from PIL import Image
s = Image.open(sys.argv[1]).convert("RGB").load()
x0, bottom = int(sys.argv[2]), int(sys.argv[3])
dark = sum(1 for y in range(bottom - 120, bottom) for x in range(x0, x0 + 400) if s[x, y] == (32, 32, 32))
sys.exit(1 if dark > 2000 else 0)
PY
    sleep 0.1
  done
  fail "the note stays on the screen"
}

# wait_for_exit: polls until the program has ended; fails after 15 s.
wait_for_exit() {
  for _ in $(seq 150); do kill -0 "$APP" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program is still running"
}

# other_window: waits for a second visible window of the program (a dialog, a message box)
# and prints its id; prints nothing if none appears within 20 s.
other_window() {
  local w=""
  for _ in $(seq 200); do
    w="$(other_window_now | sed -n 1p)" # sed reads all: no SIGPIPE for the search under pipefail
    [ -n "$w" ] && break; sleep 0.1
  done
  echo "$w"
}
# other_window_now: the program's other visible windows now, without waiting.
other_window_now() { xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -vx "$WID" || true; }

# no_other_window: waits until only the main window is left.
no_other_window() {
  for _ in $(seq 150); do
    [ -z "$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -vx "$WID" || true)" ] && return 0
    sleep 0.1
  done
  fail "a second window is still open"
}

# ---- Input, as a user gives it.

# The program takes a moment to handle a click; the pause keeps clicks apart as a user's are.
click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.15; }

# at_panel DX DY: clicks the panel's point at these logical offsets.
at_panel() { click $((PX + $(scaled "$1"))) $((PY + $(scaled "$2"))); }
# press NAME: clicks a control of the panel (start, save, close, label, bare).
press() { at_panel ${BUTTON[$1]}; }
choose_tool() { at_panel $(tool_offset "$1"); }
choose_thickness() { at_panel $(thickness_offset "$1"); }
pick_colour() { at_panel $(palette_offset "$1" "$2"); }

# save_picture FILE: "存", then waits for FILE (the picture it is expected to write).
save_picture() {
  press save
  for _ in $(seq 150); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "\"存\" wrote no $1"
}

# drag X0 Y0 X1 Y1: press, three moves on the way, release.
drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1; sleep 0.05
  for k in 1 2 3; do
    xdotool mousemove --sync $(( $1 + ($3 - $1) * k / 3 )) $(( $2 + ($4 - $2) * k / 3 )); sleep 0.05
  done
  xdotool mouseup 1; sleep 0.15
}

# start_whiteboard: "开始", then waits for the window over the primary screen and its picture.
start_whiteboard() {
  press start
  wait_for_geometry "$PRIMARY_X" "$PRIMARY_Y" "$PRIMARY_W" "$PRIMARY_H"
  wait_for_stable_screen
  panel_in_whiteboard
}

# end_whiteboard RESTX RESTY: "退出", then waits for the toolbar at its place.
end_whiteboard() {
  press start
  wait_for_geometry "$1" "$2" "$(scaled 478)" "$(scaled 89)"
  panel_at_rest
}

# compositor_ready: waits until a compositing manager has taken the screen over (owns the
# selection _NET_WM_CM_S0, as picom does once it composites, and as the program looks for
# one); fails after 30 s.
compositor_ready() {
  /usr/bin/python3 - <<'PY' || fail "no compositing manager took the screen over"
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
selection = x.XInternAtom(display, b"_NET_WM_CM_S0", 0)
for _ in range(300):
    if x.XGetSelectionOwner(display, selection):
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
  wait_for_stable_screen # its first frame is on the screen
}

# wait_for_row RRGGBB Y X0 X1: polls until the screen's row Y from X0 to X1 (not included) is all
# of that colour; fails after 15 s.
wait_for_row() {
  for _ in $(seq 150); do
    [ "$(grab_screen | convert ppm:- -crop "$(($4 - $3))x1+$3+$2" -depth 8 txt:- 2>/dev/null |
      grep -v '^#' | grep -vc "#$1 ")" = 0 ] && return 0
    sleep 0.1
  done
  fail "the screen's row $2 from $3 to $4 is not all #$1"
}

# ---- Pictures.

# show_known_picture FILE: a gradient of the screen's size, set as the root window's picture.
show_known_picture() {
  convert -size "${SCREEN_WIDTH}x${SCREEN_HEIGHT}" gradient:'#e8f0ff'-'#8098b8' -depth 8 "$1"
  display -window root "$1" &
  local shower=$! shown=""
  for _ in $(seq 150); do
    # The corner pixel turns from the X server's default (black, or white) to the gradient's
    # first colour, (232, 240, 255), as near as the screen's depth keeps it (at 16 bits
    # (230, 238, 255)).
    shown="$(import -window root -crop 1x1+0+0 -depth 8 txt:- 2>/dev/null |
      sed -nE 's/.*srgb\(([0-9]+),([0-9]+),([0-9]+)\).*/\1 \2 \3/p' | awk '
        function near(v, want) { return v - want <= 12 && want - v <= 12 }
        near($1, 232) && near($2, 240) && near($3, 255) {print "yes"}')"
    [ -n "$shown" ] && break
    sleep 0.1
  done
  kill "$shower" 2>/dev/null || true; wait "$shower" 2>/dev/null || true
  [ -n "$shown" ] || fail "the known picture did not show on the screen"
}

# The screen's picture: from the X server's root window, or in a Wayland session from the
# compositor (grim), where the root window holds no picture of the desktop.
SCREENSHOT_TOOL=import
grab_screen() {
  if [ "$SCREENSHOT_TOOL" = grim ]; then as_user grim -t ppm -; else import -window root ppm:- 2>/dev/null; fi
}
screenshot() { grab_screen | convert ppm:- "$1"; }
