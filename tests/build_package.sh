#!/usr/bin/env bash
# build_package.sh BUILD: the Debian package of the program built in BUILD, made once for the
# tests that install it (the ctest fixture "package"), in BUILD/package/.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
build="${1:?build folder}"
rm -f "$build"/package/tavrel-whiteboard_*.deb
build_package "$build" || { echo "the package did not build"; exit 1; }
ls "$build"/package/tavrel-whiteboard_*.deb
