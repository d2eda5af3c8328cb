# A Wayland session for display tests, sourced after scripts/display-driver.sh: headless sway
# (pixman renderer, XWayland) with a known picture as the output's background, its own session
# bus, pipewire and the desktop portal (xdg-desktop-portal with the wlr back end), all run as
# an unprivileged user, since sway refuses to run as root: a user of the test's own (named
# after it, made once), so that sessions of tests beside each other never share one. Everything
# the session starts is stopped by its process id when the script ends (through the driver's
# cleanup).
#
# After wayland_session: DISPLAY is XWayland's (root may use it: xdotool reaches the program's
# X11 windows), as_user runs a command in the session, swaytree prints sway's window tree.

# The session's user: tavrel- and the test's name (the caller may name another before it
# sources this).
SESSION_USER="${SESSION_USER:-tavrel-$(basename "$0" .sh | tr _ -)}"
SESSION_RUNTIME=""
SESSION_ENV=()
PORTAL_PID=""

# as_user COMMAND...: runs it as the session's user, in the session's environment.
as_user() { "${AS_USER[@]}" "$@"; }
AS_USER=()

# session_start NAME COMMAND...: starts a service of the session in the background.
session_start() {
  local name="$1"; shift
  "${AS_USER[@]}" "$@" >"$SESSION_RUNTIME/$name.log" 2>&1 & # the service's own pid
  DRIVER_PIDS+=($!)
  eval "${name//-/_}_PID=$!"
}

# session_user_and_bus PICTURE: the session's user (made once), a runtime folder of its own
# (0700, the user's), PICTURE readable by that user, and the configuration of a session bus
# of its own that starts no services: what the test does not start is not there.
session_user_and_bus() {
  local picture="$1"
  test_user "$SESSION_USER" || fail "no user $SESSION_USER for the session"
  SESSION_RUNTIME="$(mktemp -d /tmp/tavrel-session.XXXXXX)"
  DRIVER_FOLDERS+=("$SESSION_RUNTIME")
  chown "$SESSION_USER:" "$SESSION_RUNTIME"; chmod 0700 "$SESSION_RUNTIME"
  chmod 0755 "$WORK"; chmod 0644 "$picture"
  cat > "$WORK/session-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$SESSION_RUNTIME</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

# session_bus: the session's own bus, started as its user; its address joins SESSION_ENV.
session_bus() {
  local bus
  bus="$(as_user dbus-daemon --config-file="$WORK/session-bus.conf" --fork --print-address=1 --print-pid=1)"
  DRIVER_PIDS+=("$(echo "$bus" | sed -n 2p)")
  SESSION_ENV+=(DBUS_SESSION_BUS_ADDRESS="$(echo "$bus" | head -n1)")
  as_user_is_set
}

# freeze_draw_and_save PANX PANY SAVED: in whiteboard mode (the panel at PANX, PANY), the frozen
# screen equals $WORK/known.png outside the panel and no screenshot file is left (the test's
# leftovers()); a pen line across lands under the pointer; "存" writes SAVED, the screen's
# picture with the line. Read back with Python's imaging library.
freeze_draw_and_save() {
  local panx="$1" pany="$2" saved="$3"
  screenshot "$WORK/frozen.png"
  [ -z "$(picture_files_left)" ] || fail "a picture file is left: $(picture_files_left)"
  drag 200 300 700 300
  wait_for_stable_screen
  screenshot "$WORK/drawn.png"
  save_picture "$saved"
  /usr/bin/python3 - "$WORK" "$panx" "$pany" "$saved" <<'PY' || fail "the frozen, drawn or saved picture"
import sys
from PIL import Image, ImageChops
work, panx, pany, saved = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
known = Image.open(work + "/known.png").convert("RGB")
frozen = Image.open(work + "/frozen.png").convert("RGB")
drawn = Image.open(work + "/drawn.png").convert("RGB")
saved = Image.open(saved).convert("RGB")
fails = []
def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: fails.append(what)
def differing(a, b, hole):
    d = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    d.paste(0, hole)
    return d.histogram()[255], d.getbbox()
panel = (panx, pany, panx + 468, pany + 84)
n, box = differing(frozen, known, panel)
# A desktop's notification banner (GNOME's: at the top, in the middle) over the known picture
# is the desktop's doing, not a wrong capture: said apart, and a failure all the same.
banner = box is not None and box[1] <= 8 and box[3] <= 160 and box[2] - box[0] <= 700 and \
    abs((box[0] + box[2]) / 2 - known.width / 2) <= 40
if n and banner:
    check("the frozen screen equals the known picture outside the panel: it differs only where "
          "a notification banner shows, at the top centre (%d pixels, in %s): the desktop showed "
          "a notification over the known picture, which the capture took as it was" % (n, box),
          False)
else:
    check("the frozen screen equals the known picture outside the panel "
          "(%d pixels differ, in %s)" % (n, box), n == 0)
red = (255, 0, 0)
column = [drawn.getpixel((450, y)) for y in range(297, 304)]
check("the pen line lies under the pointer: %s" % column,
      column[0] != red and all(c == red for c in column[2:5]) and column[-1] != red)
n, box = differing(saved, drawn, panel)
check("the saved picture is the screen's, with the line", saved.size == known.size and n == 0)
sys.exit(1 if fails else 0)
PY
}

# wayland_session WxH PICTURE: the session, with PICTURE (WxH pixels) as the background.
wayland_session() {
  local size="$1" picture="$2"
  [ "$(id -u)" = 0 ] || { echo "a Wayland session needs root (to run it as another user): skipped"; exit 77; }
  # xdg-desktop-portal-wlr writes every screenshot to the one file /tmp/out.png, whoever asks:
  # two sway sessions at once would take each other's pictures, or fail on a file another user
  # owns. So one sway session at a time on the machine (a lock the test holds until it ends;
  # ctest knows it too, RESOURCE_LOCK), and a file a session left behind goes first.
  exec {SWAY_LOCK}>>/run/lock/tavrel-wlr-screenshot.lock
  flock -w 900 "$SWAY_LOCK" || fail "another sway session kept /tmp/out.png for 15 minutes"
  rm -f /tmp/out.png
  session_user_and_bus "$picture"
  cat > "$WORK/sway.conf" <<EOF
output HEADLESS-1 resolution ${size} position 0 0 bg $picture fill
xwayland force
default_border none
exec sh -c 'echo \$DISPLAY > $SESSION_RUNTIME/display'
EOF
  chmod 0644 "$WORK/session-bus.conf" "$WORK/sway.conf"
  SESSION_ENV=(HOME="$(getent passwd "$SESSION_USER" | cut -d: -f6)" USER="$SESSION_USER"
               PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$SESSION_RUNTIME" XDG_SESSION_TYPE=wayland
               XDG_CURRENT_DESKTOP=sway XDG_STATE_HOME="$SESSION_RUNTIME/state")
  as_user_is_set
  session_bus
  session_start sway env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$WORK/sway.conf"
  for _ in $(seq 300); do [ -s "$SESSION_RUNTIME/display" ] && break; sleep 0.1; done
  [ -s "$SESSION_RUNTIME/display" ] || { cat "$SESSION_RUNTIME/sway.log"; fail "sway did not start"; }
  SESSION_ENV+=(WAYLAND_DISPLAY=wayland-1 DISPLAY="$(cat "$SESSION_RUNTIME/display")")
  as_user_is_set
  export DISPLAY="$(cat "$SESSION_RUNTIME/display")"
  for _ in $(seq 300); do as_user timeout 10 xhost +si:localuser:root >/dev/null 2>&1 && break; sleep 0.1; done
  session_start pipewire pipewire
  # The wlr back end gives up at once when pipewire does not answer yet.
  for _ in $(seq 300); do [ -S "$SESSION_RUNTIME/pipewire-0" ] && break; sleep 0.1; done
  # The wlr back end takes each screenshot with grim, found on its PATH: a grim of the test's
  # own first, which waits the seconds $WORK/portal-delay says (none at first) before the real
  # one runs, as a busy machine or a large screen makes the portal slow.
  mkdir -p "$WORK/slow-grim"
  echo 0 > "$WORK/portal-delay"
  cat > "$WORK/slow-grim/grim" <<EOF
#!/bin/sh
sleep "\$(cat "$WORK/portal-delay")"
exec /usr/bin/grim "\$@"
EOF
  chmod 0755 "$WORK/slow-grim" "$WORK/slow-grim/grim"; chmod 0644 "$WORK/portal-delay"
  session_start portal-wlr env PATH="$WORK/slow-grim:/usr/bin:/bin" /usr/libexec/xdg-desktop-portal-wlr
  # The portal looks for its back ends when it starts: after the wlr back end is on the bus.
  for _ in $(seq 300); do bus_has org.freedesktop.impl.portal.desktop.wlr && break; sleep 0.1; done
  portal_start
  read_screen
  SCREENSHOT_TOOL=grim
  PROGRAM_RUNNER=("${AS_USER[@]}") # a command, not a function: the program keeps its pid
}

# The command prefix that runs a program as the session's user with the environment so far.
as_user_is_set() {
  AS_USER=(setpriv --reuid="$SESSION_USER" --regid="$SESSION_USER" --init-groups --reset-env
           env "${SESSION_ENV[@]}")
}

# bus_has NAME: whether a name is owned on the session's bus.
bus_has() {
  as_user gdbus call --session --timeout 10 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

portal_start() {
  session_start portal /usr/libexec/xdg-desktop-portal
  for _ in $(seq 300); do bus_has org.freedesktop.portal.Desktop && return 0; sleep 0.1; done
  cat "$SESSION_RUNTIME/portal.log"; fail "xdg-desktop-portal did not start"
}
portal_stop() {
  kill "$portal_PID"; wait "$portal_PID" 2>/dev/null || true
  for _ in $(seq 150); do bus_has org.freedesktop.portal.Desktop || return 0; sleep 0.1; done
  fail "xdg-desktop-portal did not stop"
}

# install_for_desktop BUILD TOOL...: for a desktop's test of the installed program: skipped
# (77) when a tool is missing; the known picture $WORK/known.png (1920x1080) and the program
# installed from BUILD as a user installs it, into ~/.local of the session's home $WORK/home
# (PREFIX).
install_for_desktop() {
  local build="$1" tool; shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
  done
  convert -size 1920x1080 gradient:'#e8f0ff'-'#8098b8' -depth 8 "$WORK/known.png"
  PREFIX="$WORK/home/.local"
  mkdir -p "$PREFIX"
  install_build "$build" "$PREFIX" || fail "the program did not install into $PREFIX"
}

# portal_delay SECONDS: from now on the wlr back end answers that much later.
portal_delay() { echo "$1" > "$WORK/portal-delay"; }

# sway_output WxH PICTURE: the output at another size, PICTURE (WxH pixels) its background;
# waits until XWayland's screen has that size, and reads the screen again.
sway_output() {
  as_user env SWAYSOCK="$(ls "$SESSION_RUNTIME"/sway-ipc.*.sock)" \
    swaymsg output HEADLESS-1 resolution "$1" bg "$2" fill >/dev/null || fail "sway did not take the output size $1"
  for _ in $(seq 300); do
    [ "$(xdpyinfo | awk '/dimensions:/ {print $2}')" = "$1" ] && break; sleep 0.1
  done
  read_screen
  [ "${SCREEN_WIDTH}x$SCREEN_HEIGHT" = "$1" ] || fail "XWayland's screen is ${SCREEN_WIDTH}x$SCREEN_HEIGHT, not $1"
  sleep 0.5 # the background is shown with sway's next frame
}

# swaytree: the program's windows as sway sees them, one a line: kind x y width height.
swaytree() {
  as_user env SWAYSOCK="$(ls "$SESSION_RUNTIME"/sway-ipc.*.sock)" swaymsg -t get_tree |
    /usr/bin/python3 -c '
import json, sys
def walk(n):
    if "Tavrel" in (n.get("name") or ""):
        r = n["rect"]
        print(n["type"], r["x"], r["y"], r["width"], r["height"], n.get("fullscreen_mode", 0))
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}

# moved_off_comes_back: the toolbar at rest, moved partly off the screen past each edge (as the
# desktop's move would leave it), comes back whole, whether the desktop or the program keeps it.
moved_off_comes_back() {
  local to x y before now
  for to in "$X -70" "1800 $Y" "-400 $Y" "$X 1050"; do
    read -r x y <<< "$to"
    xdotool windowmove "$WID" "$x" "$y"
    before=""
    for _ in $(seq 30); do
      sleep 0.2; window_geometry; now="$X,$Y"
      [ "$now" = "$before" ] && break
      before=$now
    done
    echo "moved to ($x, $y): at ($X, $Y)"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$SCREEN_WIDTH" ] &&
      [ $((Y + HEIGHT)) -le "$SCREEN_HEIGHT" ] || fail "the toolbar was left off the screen at ($X, $Y)"
  done
  panel_at_rest
}

# fullscreen_backdrop: the known picture's window (display -backdrop), full screen, so that no
# title bar or panel of the desktop covers any of it.
fullscreen_backdrop() {
  local backdrop=""
  for _ in $(seq 300); do
    backdrop="$(xdotool search --name '^Backdrop$' 2>/dev/null | head -n1 || true)"
    [ -n "$backdrop" ] && break; sleep 0.1
  done
  [ -n "$backdrop" ] || fail "the known picture did not appear"
  wmctrl -i -r "$backdrop" -b add,fullscreen
  for _ in $(seq 300); do
    xwininfo -id "$backdrop" | grep -q 'Absolute upper-left X:  0' &&
      xwininfo -id "$backdrop" | grep -q 'Absolute upper-left Y:  0' && break
    sleep 0.1
  done
  sleep 0.5 # the desktop shows it with its next frame
}

# desktop_backdrop PICTURE: for KWin and GNOME Shell, whose XWayland keeps no picture of the
# desktop in its root window: PICTURE full screen, the screen's sizes, screenshots from the
# program's own window, the program run as the session's user.
desktop_backdrop() {
  session_start backdrop display -backdrop -borderwidth 0 -geometry +0+0 "$1"
  fullscreen_backdrop
  read_screen
  # XWayland gives its monitor no physical size (-1 mm), which read_screen's pattern does not
  # take: the one monitor is the whole screen.
  [[ "$PRIMARY_H" =~ ^[0-9]+$ ]] ||
    { PRIMARY_X=0; PRIMARY_Y=0; PRIMARY_W=$SCREEN_WIDTH; PRIMARY_H=$SCREEN_HEIGHT; }
  SCREENSHOT_TOOL=import
  grab_screen() { import -window "$WID" ppm:- 2>/dev/null; }
  PROGRAM_RUNNER=("${AS_USER[@]}")
}

# picture_files_left: picture files the session's user wrote since the known picture, in the
# places a desktop's screenshot goes (the test's own folders apart from the home left out).
picture_files_left() {
  local home; home="$(getent passwd "$SESSION_USER" | cut -d: -f6)"
  find /tmp "$home" "$WORK/home" "$SESSION_RUNTIME" -maxdepth 3 -newer "$WORK/known.png" \
    -user "$SESSION_USER" \( -name '*.png' -o -name '*.jpg' -o -name '*.ppm' \) 2>/dev/null |
    grep -v "^$WORK/[^h]" || true
}

# frozen_round SAVED RESTX RESTY: after "开始" (given by the caller), the window full screen,
# the known picture frozen, a pen line, "存" writing SAVED, "退出" back to RESTX, RESTY, and
# no picture file left.
frozen_round() {
  wait_for_geometry 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
  wait_for_stable_screen
  panel_in_whiteboard
  echo "whiteboard mode: panel at ($PX, $PY)"
  freeze_draw_and_save "$PX" "$PY" "$1"
  end_whiteboard "$2" "$3"
  [ -z "$(picture_files_left)" ] || fail "a picture file is left: $(picture_files_left)"
}
