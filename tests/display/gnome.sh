#!/usr/bin/env bash
# As a user of GNOME on Wayland would: headless GNOME Shell with a known picture covering the
# screen; the program, installed with its desktop entry, runs on XWayland and captures through
# the desktop portal. Its window class is ASCII (the top bar shows the entry's name);
# with the screenshot permission granted, "开始" freezes the known picture without the pointer,
# a pen line lands under the pointer, "存" saves it, "退出" puts the toolbar back, and no
# picture file is left anywhere.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
source "$(dirname "$0")/../../scripts/gnome-session.sh"
install_for_desktop "$build" gnome-shell Xwayland display wmctrl /usr/libexec/xdg-desktop-portal-gnome
prefix="$PREFIX"
gnome_session 1920x1080 "$WORK/known.png"

start_program "$prefix/bin/tavrel-whiteboard"
class="$(xprop -id "$WID" WM_CLASS)"
echo "toolbar: ($X, $Y) ${WIDTH}x${HEIGHT}; $class"
[ "$class" = 'WM_CLASS(STRING) = "tavrel-whiteboard", "tavrel-whiteboard"' ] || fail "window class: $class"
moved_off_comes_back
restX=$X; restY=$Y

gnome_permission yes
xdotool mousemove --sync 960 540
press start
frozen_round "$prefix/bin/img/0001.bmp" "$restX" "$restY"
kill "$APP"; wait "$APP" 2>/dev/null || true; APP=""

# Never asked before: "开始" raises GNOME's question and the program waits for the answer, its
# button saying so, past the few seconds a portal takes to answer by itself; Allow (Tab, Return)
# freezes the known picture, without the question in it.
start_program sh -c 'exec "$0" 2>"$1"' "$prefix/bin/tavrel-whiteboard" "$SESSION_RUNTIME/stderr"
gnome_permission none
import -window "$WID" "$WORK/before.png"
press start
# Watched for 7 s and more (SECONDS counts whole seconds): no whiteboard mode and no error box
# while the question is open.
until=$((SECONDS + 8))
while [ "$SECONDS" -lt "$until" ]; do
  window_geometry
  [ "$WIDTH" != "$SCREEN_WIDTH" ] || fail "whiteboard mode began before the question was answered"
  [ -z "$(other_window_now)" ] || fail "an error box while the question is open"
  sleep 0.2
done
window_geometry
[ "$WIDTH" = 478 ] || fail "whiteboard mode began before the question was answered"
import -window "$WID" "$WORK/waiting.png"
# "开始" (at 339, 50 in the panel, the panel 5 pixels into the window) says it is waiting.
[ "$(convert "$WORK/before.png" -crop 40x20+324+40 ppm:- | md5sum)" != \
  "$(convert "$WORK/waiting.png" -crop 40x20+324+40 ppm:- | md5sum)" ] ||
  fail "\"开始\" does not show that it is waiting"
gnome_key Tab Return
frozen_round "$prefix/bin/img/0002.bmp" "$restX" "$restY"
[ "$(gnome_stored_permission)" = yes ] || fail "Allow was not kept: $(gnome_stored_permission)"

# Deny (the question's default): an error box that says how to be asked again; GNOME keeps the
# answer, so the next "开始" is refused at once, the box naming the stored Deny.
gnome_permission none
press start
sleep 1
gnome_key Return
box="$(other_window)"
[ -n "$box" ] || fail "no error box after Deny"
xdotool key Return
no_other_window
wait_for_geometry "$restX" "$restY" 478 89
[ "$(gnome_stored_permission)" = no ] || fail "Deny was not kept: $(gnome_stored_permission)"
press start
box="$(other_window)"
[ -n "$box" ] || fail "no error box for the kept Deny"
import -window "$box" "$WORK/denied.png"
xdotool key Return
no_other_window
wait_for_geometry "$restX" "$restY" 478 89
told="$(cat "$SESSION_RUNTIME/stderr")"
echo "$told"
[ "$(grep -c 'PermissionStore.DeletePermission screenshot screenshot ""' <<< "$told")" = 2 ] ||
  fail "the boxes do not both give the command that asks again"
grep -q 'answered with Deny' <<< "$told" || fail "the second box does not name the kept Deny"
[ -z "$(picture_files_left)" ] || fail "a picture file is left: $(picture_files_left)"
kill -0 "$APP" || fail "the program ended"
echo "1 passed, 0 failed"
