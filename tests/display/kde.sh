#!/usr/bin/env bash
# As a user of KDE Plasma on Wayland would: headless KWin with a known picture covering the
# screen; the program, installed with its desktop entry, runs on XWayland and captures through
# KWin's own screenshot. Its window class is ASCII and the entry's StartupWMClass names it;
# "开始" (through the entry's action, the pointer in the middle of the screen) freezes the known
# picture; a pen line lands under the pointer; "存" saves it; "退出" puts the toolbar
# back; no picture file is left anywhere. A copy that is not installed is refused by KWin and,
# without a portal, shows an error box and is back at rest.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
source "$(dirname "$0")/../../scripts/kde-session.sh"
# Installed as a user installs it, into ~/.local.
install_for_desktop "$build" kwin_wayland Xwayland display wmctrl
prefix="$PREFIX"
kde_session 1920x1080 "$WORK/known.png"
entry="$prefix/share/applications/org.tavrel.Whiteboard.desktop"

start_program "$prefix/bin/tavrel-whiteboard"
class="$(xprop -id "$WID" WM_CLASS)"
echo "toolbar: ($X, $Y) ${WIDTH}x${HEIGHT}; $class"
[ "$class" = 'WM_CLASS(STRING) = "tavrel-whiteboard", "tavrel-whiteboard"' ] || fail "window class: $class"
grep -qx 'StartupWMClass=tavrel-whiteboard' "$entry" || fail "StartupWMClass does not name the class"
grep -qx 'X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2' "$entry" || fail "no KWin screenshot in the entry"
moved_off_comes_back
restX=$X; restY=$Y

# "开始" through the desktop entry's action, the pointer in the middle of the screen, where a
# pointer in the picture would show. (Headless KWin has no pointer device and draws no pointer,
# so here this shows only that nothing else is in the picture; tst_portal_capture checks that
# KWin is asked to leave the pointer out.)
xdotool mousemove --sync 960 540
as_user "$prefix/bin/tavrel-whiteboard" --toggle
frozen_round "$prefix/bin/img/0001.bmp" "$restX" "$restY"
kill "$APP"; wait "$APP" 2>/dev/null || true; APP=""

# A copy no desktop entry names: KWin refuses it; without a portal, an error box, and the
# toolbar back at rest.
mkdir "$WORK/copy"; cp "$build/tavrel-whiteboard" "$WORK/copy/"; chown -R "$SESSION_USER:" "$WORK/copy"
start_program "$WORK/copy/tavrel-whiteboard"
restX=$X; restY=$Y
press start
box="$(other_window)"
[ -n "$box" ] || fail "no error box for a copy KWin refuses, without a portal"
import -window "$box" "$WORK/box.png"
echo "error box: '$(xdotool getwindowname "$box")'"
xdotool key Return
no_other_window
wait_for_geometry "$restX" "$restY" 478 89
kill -0 "$APP" || fail "the program ended"
echo "1 passed, 0 failed"
