# Shared by scripts/run and scripts/test: installing what is missing, building, and a
# virtual X server with a window manager for the tests and the demonstration. The display
# tests' driver (display-driver.sh) starts its own X servers with start_xvfb too.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

# Debian packages, in two lists, each kept only here.
# RUN_PACKAGES: what scripts/run needs to build the program and start it, or to show its
# demonstration on a virtual display: the build tools, Qt 6 and its translations, the X
# libraries, the fonts, and Xvfb, openbox, xdotool and ImageMagick for the demonstration; the
# lesson file's SQLite driver and Poppler for opening PDF files, both loaded as the program runs.
RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config python3 opencc
  qt6-base-dev qt6-base-private-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev
  libqt6sql6-sqlite libpoppler-qt6-dev zlib1g-dev libpng-dev
  libxcb1-dev libxcb-shm0-dev libxcb-res0-dev libxcb-xtest0-dev libxcb-shape0-dev
  fonts-arphic-uming fonts-dejavu-core
  xvfb openbox xdotool x11-utils x11-xserver-utils dbus-daemon imagemagick
)
# TEST_PACKAGES: what scripts/test needs beyond those: the format and static checks, the
# sanitizer and fuzzer runtime, the benchmarks, the package checks, the tests' readers, and
# the desktops (sway, KWin, GNOME), input method and peer programs the display tests run;
# Xournal++ and rsvg-convert read the exported notebooks and SVG files back, sqlite3 damages
# lesson files.
TEST_PACKAGES=(
  clang-format clang libclang-rt-14-dev clang-tidy
  libbenchmark-dev
  dpkg-dev file desktop-file-utils appstream
  xauth libglib2.0-bin python3-pil xclip poppler-utils xournalpp librsvg2-bin sqlite3
  sway xwayland pipewire xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk grim
  kwin-wayland picom gromit-mpx
  gnome-shell xdg-desktop-portal-gnome wmctrl python3-gi
  fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
)

log() { printf '\033[1m==> %s\033[0m\n' "$*"; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "error: need root (or sudo) to install: $*" >&2; return 1; fi
}

# install_missing LIST...: installs the packages of the named lists (RUN_PACKAGES,
# TEST_PACKAGES) that are not installed yet.
install_missing() {
  local missing=() list p
  local -a wanted=()
  for list in "$@"; do
    local -n packages="$list"
    wanted+=("${packages[@]}")
    unset -n packages
  done
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then log "All packages present"; return 0; fi
  log "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# check_format: every C++ file of the tree as .clang-format has it.
check_format() {
  log "Format check (clang-format)"
  local files
  mapfile -t files < <(cd "$ROOT" && git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.inl' 2>/dev/null ||
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.inl' \) -print)
  (cd "$ROOT" && clang-format --dry-run --Werror "${files[@]}")
  # A merge's conflict markers left in any file the project keeps (the READMEs too).
  local marked
  marked="$(cd "$ROOT" && git grep -n -E '^(<<<<<<< |>>>>>>> )' -- . 2>/dev/null || true)"
  [ -z "$marked" ] || { echo "conflict markers left:"; echo "$marked"; return 1; }
}

# build DIR [cmake options...]: configures and builds every target, or only the targets
# named in BUILD_TARGETS.
build() {
  local dir="$1"; shift
  local -a targets=()
  [ -z "${BUILD_TARGETS:-}" ] || targets=(--target ${BUILD_TARGETS})
  log "Building in $dir"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" "${targets[@]}" -- -j"$(nproc)"
}

# install_build BUILD PREFIX: installs the program built in BUILD under PREFIX (cmake --install),
# as a user installs it into ~/.local. The installation writes the desktop entry it installs
# into the build folder first (its Exec names the prefix), and so does the package's build:
# tests beside each other take turns at it (a lock in the build folder), so that none installs
# another's entry.
install_build() {
  flock -w 600 "$1/install.lock" cmake --install "$1" --prefix "$2" >/dev/null
}

# build_package BUILD: the Debian package of the program built in BUILD, in BUILD/package/ (the
# target package; under the lock of install_build).
build_package() {
  flock -w 600 "$1/install.lock" cmake --build "$1" --target package >/dev/null
}

# stop_pids PID...: asks the processes to end, gives them 5 s, then kills what is left, so that
# a process stuck in its shutdown never holds up a test run.
stop_pids() {
  local pid left
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  for _ in $(seq 50); do
    left=""
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && left=1; done
    [ -n "$left" ] || break
    sleep 0.1
  done
  [ -z "$left" ] || kill -9 "$@" 2>/dev/null || true
  for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
}

STARTED_PIDS=()
stop_started() {
  stop_pids "${STARTED_PIDS[@]}"
  STARTED_PIDS=()
}

# test_user NAME: makes the unprivileged user NAME (with a home folder) unless it is there; the
# tests run programs as such users, one for each test that needs one, made once and kept. Made
# under a lock of the tests' own, so that two tests beside each other do not both find the user
# missing and both make it; and tried again while something else holds the lock useradd takes
# on /etc/passwd (it gives up at once instead of waiting for it).
test_user() {
  local name="$1"
  id "$name" >/dev/null 2>&1 && return 0
  (
    flock -w 300 9 || { echo "error: no lock to make the user $name" >&2; exit 1; }
    for _ in $(seq 60); do
      id "$name" >/dev/null 2>&1 && exit 0
      useradd --create-home --shell /bin/sh "$name" 2>/dev/null && exit 0
      sleep 0.5
    done
    id "$name" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$name"
  ) 9>>/run/lock/tavrel-test-users.lock
}

# start_xvfb PIDS WxHxDEPTH [DPI] [none]: Xvfb on a display number the X server picks itself
# (-displayfd: it takes the first number no other server holds, which probing lock files
# beforehand cannot promise when tests start side by side), with -noreset (the screen keeps its
# picture when its last client leaves), Xft.dpi merged before anything else starts when DPI is
# given, a D-Bus session bus of its own, and openbox unless "none" (waited for until it manages
# the screen). Exports DISPLAY and DBUS_SESSION_BUS_ADDRESS and appends every process it starts
# to the array named PIDS, also when it fails; returns 1 with a message when the X server or the
# bus does not start.
start_xvfb() {
  local -n xvfb_pids="$1"
  local size="$2" dpi="${3:-}" wm="${4:-openbox}" bus fifo n=""
  fifo="$(mktemp -u)"
  mkfifo -m 0600 "$fifo" || { echo "error: no fifo for Xvfb's display number" >&2; return 1; }
  # The server writes its number to the fifo once it takes clients; its end of the fifo closes
  # when it fails first, and the read gets nothing.
  Xvfb -displayfd 3 -screen 0 "$size" -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  read -r -t 120 n <"$fifo" || true
  rm -f "$fifo"
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "error: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  xdpyinfo >/dev/null 2>&1 || { echo "error: Xvfb does not answer on $DISPLAY" >&2; return 1; }
  [ -z "$dpi" ] || echo "Xft.dpi: $dpi" | xrdb -merge
  bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)" ||
    { echo "error: no D-Bus session bus" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS="$(echo "$bus" | head -n1)"
  xvfb_pids+=("$(echo "$bus" | sed -n 2p)")
  if [ "$wm" = openbox ]; then
    openbox >/dev/null 2>&1 &
    xvfb_pids+=($!)
    # Waits with a busy machine's margin: each ends as soon as its condition holds.
    for _ in $(seq 300); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1
    done
    # openbox names itself before it takes windows in: a window mapped just then is never
    # shown. A probe window, shown once openbox has taken it, says it is ready.
    wm_ready || { echo "error: openbox did not take a window on $DISPLAY" >&2; return 1; }
  fi
}

# wm_ready: maps a probe window (xmessage) until the window manager takes it (sets WM_STATE);
# a probe the manager missed is closed and another one sent.
wm_ready() {
  local probe w
  for _ in 1 2 3 4 5; do
    xmessage -name wm-probe -geometry +0+0 probe >/dev/null 2>&1 &
    probe=$!
    for _ in $(seq 50); do
      w="$(xdotool search --pid "$probe" --classname '^wm-probe$' 2>/dev/null | head -n1 || true)"
      if [ -n "$w" ] && xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state'; then
        kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null
        return 0
      fi
      sleep 0.1
    done
    kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null
  done
  return 1
}

# start_virtual_display [WxHxDEPTH]: the X server for the demonstration (no Xft.dpi, with
# openbox and a session bus); stop_started ends it.
start_virtual_display() {
  local size="${1:-1920x1080x24}"
  start_xvfb STARTED_PIDS "$size" || return 1
  log "Virtual display $DISPLAY ($size) with openbox"
}
