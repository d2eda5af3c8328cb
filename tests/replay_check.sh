#!/usr/bin/env bash
# Runs a test of the board or the window with every page drawn again from its strokes and
# compared with its picture after each change (TAVREL_REPLAY_CHECK, board/ReplayCheck.h).
# Fails when the test fails, when a page drawn again differs, or when nothing was compared.
# Usage: replay_check.sh TEST_EXECUTABLE [ARGS...]
set -uo pipefail
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# Standard error into the file first, shown after: a pipe through tee could still be writing
# when the count is read.
TAVREL_REPLAY_CHECK=1 "$@" 2>"$log"
rc=$?
cat "$log" >&2
[ "$rc" -eq 0 ] || exit "$rc"
count="$(sed -n 's/^replay check: \([0-9]*\) pictures drawn again and compared, all equal$/\1/p' "$log" | tail -n1)"
if [ -z "$count" ] || [ "$count" -eq 0 ]; then
  echo "replay check: no page was drawn again and compared" >&2
  exit 1
fi
