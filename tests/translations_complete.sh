#!/usr/bin/env bash
# Every text the program's folders mark for translation is translated in each .ts file, and no
# entry is left over from a text that is gone: lupdate brings a copy of each file in step with
# the sources, and the copy must hold nothing unfinished, vanished or obsolete. (The target
# update_translations brings the files themselves in step; then translate what it added.)
set -euo pipefail
lupdate="${1:?lupdate}"
root="${2:?source folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
shopt -s nullglob
files=("$root"/translations/*.ts)
[ ${#files[@]} -gt 0 ] || { echo "no .ts file in $root/translations"; exit 1; }
for ts in "${files[@]}"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" "$root/app" "$root/board/tools" "$root/capture" "$root/lesson" "$root/saving" -extensions cpp,h -locations none \
    -ts "$copy" >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log"; exit 1; }
  # lupdate's own warnings (a tr() it cannot place, a text outside any context) count too.
  if grep -i "warning" "$work/lupdate.log"; then status=1; fi
  entries="$(grep -c "<message" "$copy" || true)"
  open="$(grep -E -B4 'type="(unfinished|vanished|obsolete)"' "$copy" || true)"
  if [ -n "$open" ]; then
    echo "$(basename "$ts"): not translated, or left over from a text that is gone:"
    echo "$open"
    status=1
  else
    echo "$(basename "$ts"): all $entries texts translated"
  fi
done
exit $status
