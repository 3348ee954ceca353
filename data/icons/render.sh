#!/bin/sh
# Renders the icon's PNG sizes from mudpinwheel.svg (librsvg2-bin). The PNGs
# are kept in the repository, so this runs only when the drawing changes.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" mudpinwheel.svg --output "mudpinwheel-$size.png"
done
