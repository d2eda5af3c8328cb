#!/usr/bin/env bash
# As a presenter on sway would: the slides (an X11 window) have the keyboard; whiteboard mode
# started with --toggle and ended with --toggle, live mode started with --live, passed through
# and ended with --toggle each give the keyboard back to the slides. sway takes an X11
# client's request for the keyboard only as a wish (its default focus_on_window_activation
# marks the window urgent): the program asks sway itself, through its IPC socket.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
source "$(dirname "$0")/../../scripts/wayland-session.sh"
source "$(dirname "$0")/../../scripts/live-checks.sh" # find_window
for tool in sway Xwayland grim swaymsg xmessage pipewire /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
convert -size 1920x1080 gradient:'#e8f0ff'-'#8098b8' -depth 8 "$WORK/known.png"
wayland_session 1920x1080 "$WORK/known.png"
mkdir "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"; chown -R "$SESSION_USER:" "$WORK/prog"
prog="$WORK/prog/tavrel-whiteboard"
sway_msg() { as_user env SWAYSOCK="$(ls "$SESSION_RUNTIME"/sway-ipc.*.sock)" swaymsg "$@"; }
# focused: the name of the window sway gives the keyboard to.
focused() {
  sway_msg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(n):
    if n.get("focused"): print(n.get("name") or "")
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin))'
}
# focused_is NAME WHAT: sway gives the keyboard to NAME within 3 s.
focused_is() {
  local now=""
  for _ in $(seq 30); do now="$(focused)"; [ "$now" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: sway gives the keyboard to '$now', not '$1'"
}
# The program started as a sway session's program is, without SWAYSOCK given: it finds the
# socket in the runtime folder.
start_program sh -c 'exec "$0" 2>"$1"' "$prog" "$SESSION_RUNTIME/stderr"
restX=$X; restY=$Y
as_user xmessage -geometry 600x300+200+300 -title slides "the slides" &
DRIVER_PIDS+=($!)
for _ in $(seq 50); do sway_msg -t get_tree | grep -q '"name": "slides"' && break; sleep 0.1; done
sway_msg '[title="^slides$"] focus' >/dev/null
focused_is slides "the slides, focused"

as_user "$prog" --toggle
wait_for_geometry 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
focused_is "Tavrel白板 v1.0" "whiteboard mode"
as_user "$prog" --toggle # nothing drawn: ends at once
wait_for_geometry "" "" 478 89
focused_is slides "after --toggle twice"
ok "whiteboard mode started and ended with --toggle: the keyboard back with the slides"

as_user "$prog" --live
find_window "$SCREEN_WIDTH"
focused_is "Tavrel白板 v1.0" "live mode"
as_user "$prog" --live # passing through
focused_is slides "live mode passing through"
as_user "$prog" --live # drawing again
focused_is "Tavrel白板 v1.0" "live mode drawing again"
as_user "$prog" --toggle
find_window 478
focused_is slides "after live mode ended"
ok "live mode: passing through and its end give the keyboard to the slides"
! grep -q 'sway did not give' "$SESSION_RUNTIME/stderr" || fail "$(cat "$SESSION_RUNTIME/stderr")"
echo "$PASSED passed, 0 failed"
