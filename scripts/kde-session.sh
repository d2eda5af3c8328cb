# A KDE Wayland session for display tests, sourced after scripts/display-driver.sh: headless
# KWin (virtual back end, XWayland) with a known picture shown full screen by an X client, a
# session bus of its own, all run as an unprivileged user. KWin runs from a copy of its binary:
# the file capability the installed one carries (cap_sys_resource) cannot be had in a container.
# Everything is stopped when the script ends (through the driver's cleanup).
#
# After kde_session: DISPLAY is XWayland's (root may use it), as_user runs a command in the
# session. kde_portal_start adds the desktop portal with KDE's back end.

source "$(dirname "${BASH_SOURCE[0]}")/wayland-session.sh" # as_user, session_start, bus_has

# kde_session WxH PICTURE: the session, PICTURE (WxH pixels) covering the screen. The user's
# home is $WORK/home, new for each test: programs installed into its ~/.local are the user's
# own, and KWin's cache of desktop entries starts afresh.
kde_session() {
  local size="$1" picture="$2"
  [ "$(id -u)" = 0 ] || { echo "a KDE session needs root (to run it as another user): skipped"; exit 77; }
  session_user_and_bus "$picture"
  chmod 0644 "$WORK/session-bus.conf"
  cp /usr/bin/kwin_wayland "$SESSION_RUNTIME/kwin_wayland" # without the file capability
  chown "$SESSION_USER:" "$SESSION_RUNTIME/kwin_wayland"
  mkdir -p "$WORK/home"; chown -R "$SESSION_USER:" "$WORK/home"
  SESSION_ENV=(HOME="$WORK/home" USER="$SESSION_USER" PATH=/usr/bin:/bin
               XDG_RUNTIME_DIR="$SESSION_RUNTIME" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE)
  as_user_is_set
  session_bus
  local w="${size%x*}" h="${size#*x}"
  # KWin starts the command given after XWayland, with DISPLAY set: it tells the display.
  session_start kwin env QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=KWIN_UTILS.debug=true "$SESSION_RUNTIME/kwin_wayland" --virtual \
    --xwayland --width "$w" --height "$h" --no-lockscreen --socket wayland-kde \
    "sh -c 'echo \$DISPLAY > $SESSION_RUNTIME/display'"
  for _ in $(seq 600); do [ -s "$SESSION_RUNTIME/display" ] && break; sleep 0.1; done
  [ -s "$SESSION_RUNTIME/display" ] || { cat "$SESSION_RUNTIME/kwin.log"; fail "KWin did not start"; }
  SESSION_ENV+=(WAYLAND_DISPLAY=wayland-kde DISPLAY="$(cat "$SESSION_RUNTIME/display")")
  as_user_is_set
  export DISPLAY="$(cat "$SESSION_RUNTIME/display")"
  for _ in $(seq 300); do as_user timeout 10 xhost +si:localuser:root >/dev/null 2>&1 && break; sleep 0.1; done
  # The known picture, full screen, under everything started later.
  desktop_backdrop "$picture"
}

# kde_portal_start: xdg-desktop-portal with KDE's back end.
kde_portal_start() {
  session_start portal-kde env QT_QPA_PLATFORM=wayland /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde
  for _ in $(seq 300); do bus_has org.freedesktop.impl.portal.desktop.kde && break; sleep 0.1; done
  portal_start
}
