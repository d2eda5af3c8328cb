#!/usr/bin/env bash
# on_own_display.sh COMMAND [ARGUMENT...]: runs COMMAND on an X server of its own (Xvfb at
# 1920x1080, openbox, a session bus), with its own home and XDG folders; ends them after.
set -euo pipefail
source "$(dirname "$0")/../../scripts/display-driver.sh"
own_display 1920x1080x24
status=0
"$@" || status=$?
exit "$status"
