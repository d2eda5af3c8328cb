#!/usr/bin/env bash
# As a user of a Wayland desktop would: a headless sway session with a known picture as its
# background; the program runs on XWayland and captures through the desktop portal. The
# toolbar floats at its size; "开始" freezes the known picture; a pen line lands under the
# pointer; "存" saves it; the portal's picture file is gone. With the portal stopped, "开始"
# shows an error box and the toolbar is back at rest.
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
