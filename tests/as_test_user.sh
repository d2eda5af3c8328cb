#!/usr/bin/env bash
# as_test_user.sh USER COMMAND [ARGUMENT...]: run by root, runs COMMAND as the unprivileged user
# USER (made once, scripts/common.sh's test_user), with a home and a runtime folder of its own
# made for the run: what a folder it may not write or a file it may not read does to the
# program can only be seen by a user whom permissions bind, and root is bound by none. Run by
# anyone else, runs COMMAND as it is. Exits 77 (skipped) when USER cannot reach COMMAND (a build
# inside a folder only root may enter).
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
user="${1:?user}"; shift
[ "$(id -u)" = 0 ] || exec "$@"
test_user "$user"
if ! setpriv --reuid="$user" --regid="$user" --init-groups test -x "$1"; then
  echo "$user cannot run $1 (a folder above it is closed to other users): skipped"
  exit 77
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -m 0700 "$home/runtime"
chown -R "$user:" "$home"
status=0
setpriv --reuid="$user" --regid="$user" --init-groups \
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
      HOME="$home" USER="$user" LOGNAME="$user" XDG_RUNTIME_DIR="$home/runtime" "$@" || status=$?
exit "$status"
