#!/usr/bin/env bash
# As a user would, a kill -9 at several moments of a save at 3840x2160 (Xvfb and openbox): of
# "存" (a BMP of 33 MB) and of Ctrl+Shift+S (a PDF of three pages). Whenever the kill came, no
# cut-short file has a picture's name: every NNNN.bmp is a whole BMP of the screen's size, every
# NNNN.pdf reads back, and the numbers run on from 0001 without a gap. The next start removes
# the temporary file a kill left, and its saves number on from the last whole file.
set -euo pipefail
build="${1:?build folder}"
source "$(dirname "$0")/../../scripts/display-driver.sh"
command -v pdfinfo >/dev/null || { echo "no pdfinfo: skipped"; exit 77; }
work=$WORK
img="$work/prog/img"
bmp_size=$((54 + 3840 * 2160 * 4))

# killed_after KEY WHEN: starts the program afresh (nothing kept from a run before), draws a
# line, gives the key ("存" by its click, or ctrl+shift+s after two more pages), and kills the
# program when WHEN says: a number of seconds after the key, "new" as soon as a new file shows
# in the pictures' folder, or "half" as soon as a new file there holds 16 MB.
temporaries() { ls -A "$img" 2>/dev/null | grep -c '^\.tavrel-saving-' || true; }
LEFT=0 # kills that left a temporary file, each removed by the next start
killed_after() {
  rm -rf "$XDG_STATE_HOME"
  local before; before=$(temporaries)
  start_program "$work/prog/tavrel-whiteboard"
  [ "$(temporaries)" = 0 ] || fail "the start left the temporary files: $(ls -A "$img")"
  [ "$before" = 0 ] || LEFT=$((LEFT + 1))
  start_whiteboard
  drag 300 300 1500 700
  mkdir -p "$img"
  /usr/bin/python3 - "$img" "$APP" "$2" <<'PY' &
import os, signal, sys, time
folder, pid, when = sys.argv[1], int(sys.argv[2]), sys.argv[3]
before = set(os.listdir(folder))

if when in ("new", "half"):
    end = time.monotonic() + 20
    while time.monotonic() < end:
        try:
            new = [e for e in os.scandir(folder) if e.name not in before]
            if new and (when == "new" or any(e.stat().st_size >= 16 << 20 for e in new)):
                break
        except FileNotFoundError:
            pass
else:
    with open(f"/proc/{pid}/stat"):
        pass
    time.sleep(0.1 + float(when))  # from the key, which follows the ready line by 0.1 s
os.kill(pid, signal.SIGKILL)
PY
  local killer=$!
  sleep 0.1
  if [ "$1" = save ]; then
    xdotool mousemove --sync $((PX + $(scaled 379))) $((PY + $(scaled 50))) click 1
  else
    xdotool key Next; drag 300 400 1500 800; xdotool key Next; drag 300 500 1500 900
    sleep 0.3
    xdotool key ctrl+shift+s
  fi
  wait "$killer" || true
  wait "$APP" 2>/dev/null || true
  APP=""
}

# check_files WHEN: every numbered file whole, the numbers without a gap.
check_files() {
  /usr/bin/python3 - "$img" "$bmp_size" "$1" <<'PY'
import os, re, subprocess, sys
from PIL import Image
img, size, when = sys.argv[1], int(sys.argv[2]), sys.argv[3]
bad = []
names = sorted(os.listdir(img)) if os.path.isdir(img) else []
for kind in ("bmp", "pdf"):
    numbers = sorted(int(n[:4]) for n in names if re.fullmatch(r"\d{4}\." + kind, n))
    if numbers != list(range(1, len(numbers) + 1)):
        bad.append(f"{kind} numbers {numbers}")
    for n in numbers:
        path = f"{img}/{n:04d}.{kind}"
        if kind == "bmp":
            ok = os.path.getsize(path) == size
            if ok:
                with Image.open(path) as im:
                    im.load()
                    ok = im.size == (3840, 2160)
        else:
            ok = subprocess.run(["pdfinfo", path], capture_output=True).returncode == 0
        if not ok:
            bad.append(f"{n:04d}.{kind} is cut short ({os.path.getsize(path)} bytes)")
print(f"{when}: {' '.join(names) or 'nothing'}")
if bad:
    print("FAIL " + "; ".join(bad))
    sys.exit(1)
PY
}

own_display 3840x2160x24
show_known_picture "$work/known.png"
mkdir -p "$work/prog"; cp "$build/tavrel-whiteboard" "$work/prog/"
for delay in new half 0 0.01 0.03 0.08; do
  killed_after save "$delay"
  check_files "存, killed after ${delay} s" || fail "a kill during \"存\" left a cut-short picture"
done
for delay in new 0.2 0.4 0.8 1.5; do
  killed_after pdf "$delay"
  check_files "Ctrl+Shift+S, killed after ${delay} s" || fail "a kill during Ctrl+Shift+S left a cut-short PDF"
done

# The next start removes what the last kill left half-written, and numbers on.
bmps=$(ls "$img" | grep -c '^[0-9]\{4\}\.bmp$' || true)
rm -rf "$XDG_STATE_HOME"
[ "$(temporaries)" = 0 ] || LEFT=$((LEFT + 1))
start_program "$work/prog/tavrel-whiteboard"
[ "$(temporaries)" = 0 ] || fail "the start left the temporary files: $(ls -A "$img")"
echo "kills that left a temporary file (removed at the next start): $LEFT"
start_whiteboard
drag 300 300 1500 700
save_picture "$img/$(printf %04d $((bmps + 1))).bmp"
check_files "a save after the start" || fail "the save after the start"
echo "ok   no kill left a cut-short file under a picture's name"
