#!/usr/bin/env bash
# As a user of a Wayland desktop would: a headless sway session with a known picture as its
# background; the program runs on XWayland and captures through the desktop portal. The
# toolbar floats at its size; "开始" freezes the known picture; a pen line lands under the
# pointer; "存" saves it; the portal's picture file is gone. A portal that takes 1.5 s or 3 s
# to answer (its grim slowed), at 1920x1080 and at 3840x2160, freezes the screen the first
# time after a start and every time after, with no error box: sway asks the user nothing, so a
# slow answer is only slow. With the portal stopped, "开始" shows an error box and the toolbar
# is back at rest.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
source "$(dirname "$0")/../../scripts/wayland-session.sh"
for tool in sway Xwayland grim pipewire /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

convert -size 1920x1080 gradient:'#e8f0ff'-'#8098b8' -depth 8 "$WORK/known.png"
wayland_session 1920x1080 "$WORK/known.png"
mkdir "$WORK/prog"; cp "$build/tavrel-whiteboard" "$WORK/prog/"; chown -R "$SESSION_USER:" "$WORK/prog"

start_program "$WORK/prog/tavrel-whiteboard"
echo "toolbar: ($X, $Y) ${WIDTH}x${HEIGHT}; sway: $(swaytree)"
read -r kind _ _ w h _ < <(swaytree)
[ "$kind $w $h" = "floating_con 478 89" ] || fail "the toolbar does not float at 478x89: $kind ${w}x$h"
restX=$X; restY=$Y

start_whiteboard
echo "whiteboard mode: sway: $(swaytree)"
panx=$PX; pany=$PY
freeze_draw_and_save "$panx" "$pany" "$WORK/prog/img/0001.bmp"
end_whiteboard "$restX" "$restY"

# slow_round SECONDS SAVED: with the portal answering SECONDS late, "开始" freezes the known
# picture, no error box comes and the toolbar never came back meanwhile; a line, "存" and
# "退出" as before.
slow_round() {
  portal_delay "$1"
  press start
  local gone=no box
  for _ in $(seq 100); do # 10 s
    box="$(other_window_now)"
    [ -z "$box" ] || fail "an error box with the portal $1 s slow: '$(xdotool getwindowname "$box")'"
    if xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -qx "$WID"; then
      window_geometry
      [ "$WIDTH" = "$SCREEN_WIDTH" ] && [ "$HEIGHT" = "$SCREEN_HEIGHT" ] && break
      [ "$gone" = no ] || fail "the toolbar came back while the portal was $1 s slow"
    else
      gone=yes
    fi
    sleep 0.1
  done
  wait_for_geometry 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
  wait_for_stable_screen
  panel_in_whiteboard
  [ -z "$(other_window_now)" ] || fail "an error box with the portal $1 s slow"
  echo "portal $1 s slow at ${SCREEN_WIDTH}x$SCREEN_HEIGHT: frozen"
  freeze_draw_and_save "$PX" "$PY" "$2"
  portal_delay 0
  end_whiteboard "$restX" "$restY"
}

# A new start, then the first "开始" and a later one, each with a slow portal.
restart_program() {
  kill "$APP"; wait "$APP" 2>/dev/null || true; APP=""
  start_program "$WORK/prog/tavrel-whiteboard"
  restX=$X; restY=$Y
}
restart_program
slow_round 1.5 "$WORK/prog/img/0002.bmp"
slow_round 3 "$WORK/prog/img/0003.bmp"
convert -size 3840x2160 gradient:'#e8f0ff'-'#8098b8' -depth 8 "$WORK/known.png"
chmod 0644 "$WORK/known.png"
sway_output 3840x2160 "$WORK/known.png"
restart_program
slow_round 1.5 "$WORK/prog/img/0004.bmp"
slow_round 3 "$WORK/prog/img/0005.bmp"

# Without the portal: an error box, and the toolbar back at rest.
portal_stop
press start
box="$(other_window)"
[ -n "$box" ] || fail "no error box without the portal"
echo "error box: '$(xdotool getwindowname "$box")'"
[ "$(xdotool getwindowname "$box")" = "Tavrel白板" ] || fail "the error box's caption"
xdotool key Return
no_other_window
wait_for_geometry "" "" 478 89
read -r kind _ _ w h fullscreen < <(swaytree)
[ "$kind $w $h $fullscreen" = "floating_con 478 89 0" ] || fail "not back at rest: $kind ${w}x$h"
kill -0 "$APP" || fail "the program ended"
echo "1 passed, 0 failed"
