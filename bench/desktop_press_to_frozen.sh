#!/usr/bin/env bash
# The time from a click on "开始" to the frozen screen with the panel at the top right, measured
# from outside the same way on each desktop the program captures on: X11 (Xvfb, openbox; the
# program reads the screen itself), GNOME (headless GNOME Shell, the desktop portal, the
# permission granted) and KDE Plasma (headless KWin: KWin's own screenshot for the installed
# program; the desktop portal for a copy KWin refuses, when xdg-desktop-portal-kde runs here).
# 200 ms of each are the wait before the capture. Prints the first time after launch and the
# median of the later ones. Desktops that cannot run here are reported as skipped; a desktop
# whose measurement gets no answer, or fails, fails the script (the figures keep no thresholds).
# Its last line counts the desktops measured, skipped and failed.
#
#   bench/desktop_press_to_frozen.sh BUILD [ROUNDS] [DESKTOPS...]   (x11 gnome kde kde-portal)
set -uo pipefail
build="$(cd "${1:?build folder}" && pwd)"
rounds="${2:-5}"
desktops=("${@:3}")
[ ${#desktops[@]} -gt 0 ] || desktops=(x11 gnome kde kde-portal)
root="$(cd "$(dirname "$0")/.." && pwd)"

# One desktop in a process of its own: each session script stops what it started on exit.
measure() {
  local desktop="$1"
  # A desktop that stops answering is reported as failed after 5 minutes, never waited for.
  timeout -k 10 300 bash -euo pipefail -s "$build" "$rounds" "$desktop" "$root" <<'SCRIPT'
build="$1"; rounds="$2"; desktop="$3"; root="$4"
SESSION_USER="tavrel-bench-$desktop" # a user of this measurement's own for its session
source "$root/scripts/display-driver.sh"
convert -size 1920x1080 gradient:'#e8f0ff'-'#8098b8' -depth 8 "$WORK/known.png"
program="$build/tavrel-whiteboard"
install_for_user() {
  mkdir -p "$WORK/home/.local"
  install_build "$build" "$WORK/home/.local"
  program="$WORK/home/.local/bin/tavrel-whiteboard"
}
case "$desktop" in
  x11)
    own_display 1920x1080x24
    show_known_picture "$WORK/known.png" ;;
  gnome)
    source "$root/scripts/gnome-session.sh"
    install_for_user
    gnome_session 1920x1080 "$WORK/known.png"
    gnome_permission yes ;;
  kde)
    source "$root/scripts/kde-session.sh"
    install_for_user
    kde_session 1920x1080 "$WORK/known.png" ;;
  kde-portal)
    source "$root/scripts/kde-session.sh"
    [ -x /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde ] || { echo "no KDE portal: skipped"; exit 77; }
    kde_session 1920x1080 "$WORK/known.png"
    kde_portal_start
    mkdir -p "$WORK/copy" "$WORK/home/Pictures"
    cp "$build/tavrel-whiteboard" "$WORK/copy/"; chown -R "$SESSION_USER:" "$WORK/copy" "$WORK/home/Pictures"
    program="$WORK/copy/tavrel-whiteboard" ;;
esac
start_program "$program"
restX=$X; restY=$Y
sleep 1
panel_x=$((PRIMARY_W - 468))
# The panel's top rows (palette and tools) look the same at rest and in whiteboard mode.
press_to_frozen() {
  "$build/watch-screen" click-window $((PX + 339)) $((PY + 50)) "$WID" 5 0 "$panel_x" 0 468 29 20000
}
times=()
for _ in $(seq $((rounds + 1))); do
  times+=("$(press_to_frozen)")
  wait_for_geometry 0 0 "$PRIMARY_W" "$PRIMARY_H"
  panel_in_whiteboard
  sleep 0.3
  end_whiteboard "$restX" "$restY"
  sleep 0.5
done
later=("${times[@]:1}")
median=$(printf '%s\n' "${later[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "$desktop: press to frozen, first after launch ${times[0]} ms; later ($rounds) median $median ms; all: ${later[*]}"
SCRIPT
  local status=$?
  case $status in
    0) measured=$((measured + 1)) ;;
    77) echo "$desktop: skipped"; skipped=$((skipped + 1)) ;;
    124) echo "$desktop: failed: no answer within 5 minutes"; failed=$((failed + 1)) ;;
    *) echo "$desktop: failed (status $status)"; failed=$((failed + 1)) ;;
  esac
}

measured=0 skipped=0 failed=0
for d in "${desktops[@]}"; do measure "$d"; done
echo "desktops: $measured measured, $skipped skipped, $failed failed"
[ "$failed" = 0 ]
