#!/usr/bin/env bash
# As a user would: a save that cannot create its file shows the error box (caption
# "Tavrel白板"), and after OK the program goes on.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/common.sh"
# A file named img beside the program: the folder cannot be made, nor the picture created.
cp "$build/tavrel-whiteboard" "$WORK/"
echo "not a folder" > "$WORK/img"
start_program "$WORK/tavrel-whiteboard"
click $((X + 5 + 53)) $((Y + 5))           # a palette pick gives the edit layer a picture
click $((X + 5 + 367 + 12)) $((Y + 50))    # 存
box="$(other_window)"
[ -n "$box" ] || { echo "FAIL: no error box"; exit 1; }
title="$(xdotool getwindowname "$box")"
echo "error box: '$title'"
[ "$title" = "Tavrel白板" ] || { echo "FAIL: caption"; exit 1; }
import -window root "$WORK/box.png"
cp "$WORK/box.png" "${ERROR_BOX_SCREENSHOT:-/dev/null}" 2>/dev/null || true
xdotool key Return; sleep 0.5
[ -z "$(xdotool search --pid "$APP" --onlyvisible 2>/dev/null | grep -vx "$WID" || true)" ] || { echo "FAIL: box still open"; exit 1; }
kill -0 "$APP" || { echo "FAIL: the program ended"; exit 1; }
[ ! -e "$WORK/img/0001.bmp" ] || { echo "FAIL: something was written"; exit 1; }
click $((X + 5 + 396 + 12)) $((Y + 50))    # 关 still works
for _ in $(seq 30); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP" 2>/dev/null; then echo "FAIL: still running"; exit 1; fi
echo "1 passed, 0 failed"
