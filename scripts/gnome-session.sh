# A GNOME Wayland session for display tests, sourced after scripts/display-driver.sh: headless
# GNOME Shell (a virtual monitor, XWayland) with a known picture shown full screen by an X
# client, run as an unprivileged user with a session bus of its own that starts services on
# demand, as a desktop's bus does (the shell, the portal and its GNOME back end, the permission
# store). The session runs under scripts/session-reaper, which keeps every process it starts
# below itself (services that fork themselves away too), and ends with it: gnome_stop ends the
# shell and the session's bus by their process ids, then the rest of what the session started,
# when the script ends (through the driver's cleanup) and before a second attempt. Nothing is
# ended by its user or its name: a session of another test beside it is no concern.
#
# GNOME Shell looks for systemd and logind when it finds them on the machine; in a container
# they are not there to answer. So the session runs in a mount namespace of its own, with empty
# folders over /run/systemd and /run/dbus and a system bus of its own there.
#
# After gnome_session: DISPLAY is XWayland's (root may use it), as_user runs a command in the
# session, gnome_permission sets or clears the stored screenshot permission, gnome_key presses
# a key in the shell itself (its dialogs are not X windows: xdotool cannot reach them),
# gnome_touchscreen adds a touch screen that finger touches.

source "$(dirname "${BASH_SOURCE[0]}")/wayland-session.sh" # as_user, session_start, bus_has

# gnome_session WxH PICTURE: the session, PICTURE (WxH pixels) covering the screen. The user's
# home is $WORK/home, new for each test.
gnome_session() {
  local size="$1" picture="$2"
  [ "$(id -u)" = 0 ] || { echo "a GNOME session needs root (to run it as another user): skipped"; exit 77; }
  session_user_and_bus "$picture"
  mkdir -p "$WORK/home"; chown -R "$SESSION_USER:" "$WORK/home"
  SESSION_BASE_ENV=(HOME="$WORK/home" USER="$SESSION_USER" PATH=/usr/bin:/bin
                    XDG_RUNTIME_DIR="$SESSION_RUNTIME" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME)
  SESSION_ENV=("${SESSION_BASE_ENV[@]}")
  as_user_is_set
  cat > "$WORK/gnome-start" <<EOF
#!/bin/sh
set -e
for d in /run/systemd /run/dbus; do
  mkdir -p "\$d"; mount -t tmpfs -o mode=0755 tmpfs "\$d"
done
dbus-daemon --system --fork --print-pid=1 > "$SESSION_RUNTIME/system-bus.pid"
exec "\$@"
EOF
  chmod 0755 "$WORK/gnome-start"
  gnome_quiet_user
  trap 'gnome_stop; driver_cleanup' EXIT
  # Now and then GNOME Shell hangs as it starts (a process it forks waits for ever, and
  # XWayland with it); a user would log in again, and so does the session, twice at most.
  local attempt
  for attempt in 1 2 3; do
    gnome_shell_start "$size" && break
    [ "$attempt" -lt 3 ] || fail "GNOME Shell did not start in three attempts"
    echo "GNOME Shell hung as it started (attempt $attempt): starting it again"
    gnome_stop
    SESSION_ENV=("${SESSION_BASE_ENV[@]}")
    as_user_is_set
    rm -f "$SESSION_RUNTIME"/{bus-address,show-banners,system-bus.pid,wayland-0,wayland-0.lock}
  done
  echo "GNOME Shell up on $display"
  # The shell starts in its overview; a user closes it before anything else.
  for _ in $(seq 300); do bus_has org.gnome.Shell && break; sleep 0.1; done
  gnome_overview false
  echo "GNOME Shell's overview closed"
  # The known picture, full screen (over the top bar), under everything started later.
  desktop_backdrop "$picture"
}

# gnome_shell_start WxH: the shell in its namespace with its buses; false when it did not come
# up with XWayland answering within a minute (it is left for gnome_stop).
gnome_shell_start() {
  local size="$1"
  # dbus-run-session: the session's bus, with the desktop's services to start on demand; the
  # shell writes the display's names into its activation environment. The user's settings
  # are written on that bus (dconf) before the shell reads them.
  # Started by root (the namespace and the system bus need it), the shell as the user.
  "$(dirname "${BASH_SOURCE[0]}")/session-reaper" unshare --mount --propagation private "$WORK/gnome-start" \
    "${AS_USER[@]}" dbus-run-session -- sh -c \
    'echo "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/bus-address"
     gsettings set org.gnome.desktop.notifications show-banners false &&
       gsettings get org.gnome.desktop.notifications show-banners > "$XDG_RUNTIME_DIR/show-banners"
     exec gnome-shell --headless --wayland --virtual-monitor "$0"' "$size" \
    >"$SESSION_RUNTIME/gnome.log" 2>&1 &
  gnome_PID=$!
  DRIVER_PIDS+=("$gnome_PID")
  # dbus-run-session (the reaper's child), the shell and its XWayland (the shell's), found among
  # this session's own processes: an X server of another session is no concern.
  local shell="" xwayland=""
  gnome_run_session=""
  for _ in $(seq 600); do
    [ -n "$gnome_run_session" ] || gnome_run_session="$(pgrep -P "$gnome_PID" -x dbus-run-sessio || true)"
    [ -z "$gnome_run_session" ] || [ -n "$shell" ] || shell="$(pgrep -P "$gnome_run_session" -x gnome-shell || true)"
    [ -z "$shell" ] || xwayland="$(pgrep -P "$shell" -a -x Xwayland || true)"
    [ -n "$xwayland" ] && [ -s "$SESSION_RUNTIME/bus-address" ] && [ -S "$SESSION_RUNTIME/wayland-0" ] && break
    kill -0 "$gnome_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$xwayland" ] || { tail -n 30 "$SESSION_RUNTIME/gnome.log"; fail "GNOME Shell did not start"; }
  [ "$(cat "$SESSION_RUNTIME/show-banners" 2>/dev/null)" = false ] ||
    { tail -n 30 "$SESSION_RUNTIME/gnome.log"; fail "the user's setting show-banners=false was not taken"; }
  local auth
  display="$(echo "$xwayland" | grep -o ' :[0-9]*' | head -n1 | tr -d ' ')"
  auth="$(echo "$xwayland" | grep -o -- '-auth [^ ]*' | cut -d' ' -f2)"
  SESSION_ENV=("${SESSION_BASE_ENV[@]}"
               DBUS_SESSION_BUS_ADDRESS="$(cat "$SESSION_RUNTIME/bus-address")"
               WAYLAND_DISPLAY=wayland-0 DISPLAY="$display" XAUTHORITY="$auth")
  as_user_is_set
  export DISPLAY="$display"
  local until=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$until" ]; do
    as_user timeout 10 xhost +si:localuser:root >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# gnome_quiet_user: what a user who has used GNOME before has: the shell's notice that the
# screen cannot be locked without GNOME's display manager shown once already (GNOME keeps that
# in the user's own lock-warning-shown), so that it does not cover the screen at the start;
# the user's setting that notifications show no banners (Do Not Disturb) is written when the
# session's bus is there.
gnome_quiet_user() {
  local shell_data="$WORK/home/.local/share/gnome-shell"
  mkdir -p "$shell_data"
  touch "$shell_data/lock-warning-shown"
  chown -R "$SESSION_USER:" "$WORK/home/.local"
}

# gnome_stop: ends the program, the shell (the compositor) and the session's bus (the children
# of dbus-run-session, which leaves its bus running when it is stopped itself) by their process
# ids, then the session's reaper, which ends whatever the session started and left: the
# services the bus started, the system bus of the namespace.
gnome_stop() {
  local pids
  if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; wait "$APP" 2>/dev/null || true; APP=""; fi
  [ -n "${gnome_PID:-}" ] || return 0
  if [ -n "${gnome_run_session:-}" ]; then
    pids="$(pgrep -P "$gnome_run_session" || true)" # the shell and the bus
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$gnome_run_session" 2>/dev/null || break; sleep 0.1; done
  fi
  stop_pids "$gnome_PID"
  gnome_PID="" gnome_run_session=""
}

# gnome_overview true|false: opens or closes the shell's overview and waits until it is so.
gnome_overview() {
  local want="$1" until=$((SECONDS + 60)) # a shell that does not answer fails the step
  while [ "$SECONDS" -lt "$until" ]; do
    as_user gdbus call --session --timeout 10 --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive "<$want>" >/dev/null 2>&1 || true
    sleep 0.2
    as_user gdbus call --session --timeout 10 --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null |
      grep -q "<$want>" && return 0
  done
  fail "the overview did not become $want"
}

# gnome_permission yes|no|none: the screenshot permission the portal keeps for programs that
# run outside a sandbox (app id ""): allowed, denied, or never asked.
gnome_permission() {
  local store=(as_user gdbus call --session --timeout 10 --dest org.freedesktop.impl.portal.PermissionStore
               --object-path /org/freedesktop/impl/portal/PermissionStore)
  if [ "$1" = none ]; then
    "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.DeletePermission \
      screenshot screenshot "" >/dev/null 2>&1 || true
  else
    "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.SetPermission \
      screenshot true screenshot "" "['$1']" >/dev/null || fail "the permission store did not take '$1'"
  fi
  [ "$(gnome_stored_permission)" = "${1/none/}" ] || fail "the permission store keeps '$(gnome_stored_permission)', not '$1'"
}

# gnome_stored_permission: what the store keeps now ("yes", "no" or nothing).
gnome_stored_permission() {
  as_user gdbus call --session --timeout 10 --dest org.freedesktop.impl.portal.PermissionStore \
    --object-path /org/freedesktop/impl/portal/PermissionStore \
    --method org.freedesktop.impl.portal.PermissionStore.GetPermission screenshot screenshot "" \
    2>/dev/null | grep -o "'[a-z]*'" | tr -d "'" || true
}

# gnome_key KEY...: presses keys (Return, Tab, Escape) in the shell through mutter's remote
# desktop interface, as a keyboard would: the shell's own dialogs take them. The session lasts
# as long as its caller's bus connection, so one Python process does it all.
gnome_key() {
  as_user /usr/bin/python3 - "$@" <<'PY'
import sys, time
import gi
gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
def call(path, iface, method, args=None, reply=None):
    return bus.call_sync('org.gnome.Mutter.RemoteDesktop', path, iface, method, args,
                         GLib.VariantType(reply) if reply else None, 0, 5000, None)
session = call('/org/gnome/Mutter/RemoteDesktop', 'org.gnome.Mutter.RemoteDesktop',
               'CreateSession', None, '(o)').unpack()[0]
s = 'org.gnome.Mutter.RemoteDesktop.Session'
call(session, s, 'Start')
keysyms = {'Return': 0xff0d, 'Tab': 0xff09, 'Escape': 0xff1b}
for name in sys.argv[1:]:
    for down in (True, False):
        call(session, s, 'NotifyKeyboardKeysym', GLib.Variant('(ub)', (keysyms[name], down)))
    time.sleep(0.2)
call(session, s, 'Stop')
PY
}

# gnome_touchscreen X Y: a touch screen in the session (scripts/mutter-touchscreen.py, through
# mutter's remote desktop interface), its first touch at X, Y taken by no window (see there);
# mutter's screen cast, which gives the touch points their place, needs PipeWire. finger sends
# it commands. It lasts until the script ends.
gnome_touchscreen() {
  session_start pipewire pipewire
  for _ in $(seq 300); do [ -S "$SESSION_RUNTIME/pipewire-0" ] && break; sleep 0.1; done
  [ -S "$SESSION_RUNTIME/pipewire-0" ] || { cat "$SESSION_RUNTIME/pipewire.log"; fail "PipeWire did not start"; }
  # A copy the session's user may read, wherever the tree lies.
  cp "$(dirname "${BASH_SOURCE[0]}")/mutter-touchscreen.py" "$SESSION_RUNTIME/"
  chown "$SESSION_USER:" "$SESSION_RUNTIME/mutter-touchscreen.py"
  coproc TOUCHSCREEN { "${AS_USER[@]}" /usr/bin/python3 -u "$SESSION_RUNTIME/mutter-touchscreen.py" "$1" "$2" 2>"$SESSION_RUNTIME/touchscreen.log"; }
  DRIVER_PIDS+=("$TOUCHSCREEN_PID")
  local reply=""
  read -r -t 60 reply <&"${TOUCHSCREEN[0]}" || true
  [ "$reply" = ready ] || { cat "$SESSION_RUNTIME/touchscreen.log"; fail "no touch screen: ${reply:-no answer}"; }
}

# finger COMMAND...: the touch screen's commands (down X Y, move X Y, up, wait S), one an
# argument, each taken before finger returns.
finger() {
  local reply=""
  printf '%s\n' "$@" sync >&"${TOUCHSCREEN[1]}"
  read -r -t 120 reply <&"${TOUCHSCREEN[0]}" || true
  [ "$reply" = ok ] || { cat "$SESSION_RUNTIME/touchscreen.log"; fail "the touch screen: ${reply:-no answer}"; }
}
