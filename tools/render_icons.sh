#!/bin/sh
# Renders the program's icon data/icons/tarv.svg into the PNG sizes of the desktop's icon theme
# (data/icons/<size>.png), which the window and the menu entry use. Run it after changing the SVG
# (needs rsvg-convert, Debian librsvg2-bin); the PNGs are kept in the repository.
set -eu
cd "$(dirname "$0")/../data/icons"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" tarv.svg -o "$size.png"
done
