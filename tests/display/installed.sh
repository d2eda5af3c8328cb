#!/usr/bin/env bash
# The program as a package installs it: the Debian package (built once for the tests, the ctest
# fixture "package": tests/build_package.sh), its desktop entry and software-centre listing
# pass their validators, apt can install it on a machine that has nothing yet, and the
# installed program, started by an unprivileged user with a home folder, saves into that
# user's pictures folder and writes nothing beside itself. A copy of the program in a folder of
# the user's keeps the portable layout: its own img.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
[ "$(id -u)" = 0 ] || { echo "needs root (to run the program as another user): skipped"; exit 77; }
user=tavrel-install
own_display 1920x1080x24

debs=("$build"/package/tavrel-whiteboard_*.deb)
[ ${#debs[@]} = 1 ] && [ -s "${debs[0]}" ] || fail "no one package in $build/package (the fixture package builds it): ${debs[*]}"
deb="$(realpath "${debs[0]}")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends Recommends

# Installed on a machine with no package at all: apt finds every dependency in the archive.
: > "$WORK/empty-status"
apt-get install --simulate -q -o Dir::State::status="$WORK/empty-status" "$deb" > "$WORK/apt.txt" 2>&1 ||
  { cat "$WORK/apt.txt"; fail "apt cannot install the package"; }
grep -q "^Inst tavrel-whiteboard " "$WORK/apt.txt" || { cat "$WORK/apt.txt"; fail "apt would not install it"; }
echo "apt would install it with $(grep -c '^Inst' "$WORK/apt.txt") packages on an empty machine"

# The package's files in a staging root, owned by root as an installation would be.
root="$WORK/root"
chmod 0755 "$WORK"; mkdir "$root"; dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
for f in applications/org.tavrel.Whiteboard.desktop metainfo/org.tavrel.Whiteboard.metainfo.xml \
         icons/hicolor/scalable/apps/org.tavrel.Whiteboard.svg man/man1/tavrel-whiteboard.1.gz \
         man/zh_CN/man1/tavrel-whiteboard.1.gz; do
  [ -s "$share/$f" ] || fail "the package lacks $f"
done
for size in 16 22 24 32 48 64 128 256; do
  [ "$(/usr/bin/python3 -c "from PIL import Image; print(Image.open('$share/icons/hicolor/${size}x$size/apps/org.tavrel.Whiteboard.png').size)")" = "($size, $size)" ] ||
    fail "icon ${size}x$size"
done
out="$(desktop-file-validate "$share/applications/org.tavrel.Whiteboard.desktop")"
echo "$out"
! grep -qE ": (error|warning):" <<<"$out" || fail "desktop entry"
appstreamcli validate --no-net "$share/metainfo/org.tavrel.Whiteboard.metainfo.xml" || fail "metainfo"
for page in man/man1 man/zh_CN/man1; do
  gzip -t "$share/$page/tavrel-whiteboard.1.gz" || fail "manual page $page"
done
zcat "$share/man/zh_CN/man1/tavrel-whiteboard.1.gz" | grep -q "^\.SH 选项" || fail "the Chinese manual page"
# The Chinese name, comment and description for software centres and menus.
grep -q "^Comment\[zh_CN\]=" "$share/applications/org.tavrel.Whiteboard.desktop" || fail "no Chinese comment"
grep -q '<p xml:lang="zh_CN">' "$share/metainfo/org.tavrel.Whiteboard.metainfo.xml" ||
  fail "no Chinese description"
# The licence: a Debian copyright file naming MIT, and the listing's project licence; no
# address in the metadata that does not exist.
grep -q "^License: MIT" "$share/doc/tavrel-whiteboard/copyright" || fail "no MIT copyright file"
grep -q "<project_license>MIT</project_license>" "$share/metainfo/org.tavrel.Whiteboard.metainfo.xml" ||
  fail "no project licence in the listing"
! grep -q "tavrel.org" "$share/metainfo/org.tavrel.Whiteboard.metainfo.xml" || fail "an invented address"
! dpkg-deb -f "$deb" Maintainer Homepage | grep -q "@\|http" || fail "an invented address in the package"
installed="$root/usr/bin/tavrel-whiteboard"
[ "$("$installed" --version)" = "tavrel-whiteboard $(dpkg-deb -f "$deb" Version)" ] || fail "--version"
# The help read whole first: grep -q leaves a pipe at its first match, and a help longer than
# one write would end in SIGPIPE, which pipefail counts as a failure.
help="$(LANG=C "$installed" --help)" || fail "--help"
grep -q "^Usage: tavrel-whiteboard" <<<"$help" || fail "--help"
# The translation travels inside the program.
help="$(LANG=zh_CN.UTF-8 "$installed" --help)" || fail "--help in Chinese"
grep -q "^用法：tavrel-whiteboard" <<<"$help" || fail "--help in Chinese"

# An unprivileged user with a home folder and nothing in it from before.
test_user "$user" || fail "no user $user"
home="$(getent passwd "$user" | cut -d: -f6)"
rm -rf "$home/Pictures" "$home/portable" "$home/.config/user-dirs.dirs"
runtime="$WORK/user-runtime"; mkdir -m 0700 "$runtime"; chown "$user:" "$runtime"
PROGRAM_RUNNER=(setpriv --reuid="$user" --regid="$user" --init-groups --reset-env
                env DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime")
pictures="$home/Pictures/Tavrel白板"

# draw_and_save PROGRAM FILE: whiteboard mode, a blue pen stroke, "存" (waits for FILE),
# then back to rest and closed.
draw_and_save() {
  start_program "$1"
  local restx=$X resty=$Y
  start_whiteboard
  pick_colour 1 5                     # blue
  choose_tool 2; drag 200 300 600 300 # pen
  save_picture "$2"
  end_whiteboard "$restx" "$resty"
  press close; wait_for_exit; APP=""
}
check_picture() {
  /usr/bin/python3 - "$1" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1])
assert im.format == "BMP" and im.size == (int(sys.argv[2]), int(sys.argv[3])), im.size
p = im.convert("RGB").load()
assert all(p[x, 300] == (0, 0, 255) for x in range(210, 590, 10)), "no pen stroke"
print("ok   %s: %dx%d with the pen stroke" % (sys.argv[1], *im.size))
PY
}

draw_and_save "$installed" "$pictures/0001.bmp"
check_picture "$pictures/0001.bmp"
[ "$(stat -c %U "$pictures/0001.bmp")" = "$user" ] || fail "the picture is not the user's"
extra="$(cd "$root" && find . -newer "$deb" ! -type d)"
[ -z "$extra" ] || fail "written into the installation: $extra"
[ ! -e "$root/usr/bin/img" ] || fail "img beside the installed program"
echo "ok   installed: saved into $pictures, nothing beside the program"

# The portable layout: the program in a folder the user can write keeps its pictures there.
setpriv --reuid="$user" --regid="$user" --init-groups mkdir "$home/portable"
cp "$installed" "$home/portable/"; chown "$user:" "$home/portable/tavrel-whiteboard"
draw_and_save "$home/portable/tavrel-whiteboard" "$home/portable/img/0001.bmp"
check_picture "$home/portable/img/0001.bmp"
[ "$(ls "$pictures")" = "0001.bmp" ] || fail "the portable program wrote into the pictures folder"
echo "ok   portable: saved into its own img"
rm -rf "$home/Pictures" "$home/portable"
echo "1 passed, 0 failed"
