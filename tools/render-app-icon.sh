#!/usr/bin/env bash
# Renders the program's icon (packaging/icons/org.tavrel.Whiteboard.svg) into the PNG sizes
# the hicolor theme lists, beside it. Needs rsvg-convert (Debian: librsvg2-bin). Run it after
# changing the SVG and commit the PNGs: the build takes them as they are.
set -euo pipefail
icons="$(cd "$(dirname "$0")/../packaging/icons" && pwd)"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$icons/org.tavrel.Whiteboard.svg" \
    -o "$icons/${size}x${size}/org.tavrel.Whiteboard.png"
done
