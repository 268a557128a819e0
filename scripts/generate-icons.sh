#!/usr/bin/env bash
# Renders the product's artwork (packaging/artwork/icon.svg) into the icon files committed under
# packaging/icons/. Run it again after changing the artwork and commit what it writes.
# Needs librsvg2-bin (rsvg-convert), imagemagick (convert) and icnsutils (png2icns).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
artwork="$root/packaging/artwork/icon.svg"
icons="$root/packaging/icons"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for tool in rsvg-convert convert png2icns; do
  command -v "$tool" >/dev/null || { echo "generate-icons: $tool is not installed" >&2; exit 1; }
done

# Every size is rendered from the vector source: downscaling a large bitmap blurs the small ones.
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" --output "$work/$size.png" "$artwork"
done

mkdir -p "$icons"
cp "$work/32.png" "$icons/32x32.png"
cp "$work/128.png" "$icons/128x128.png"
cp "$work/256.png" "$icons/128x128@2x.png"
# The window's other sizes beside the default 32 px icon, which the program embeds.
mkdir -p "$icons/window"
for size in 16 24 48 64; do cp "$work/$size.png" "$icons/window/${size}x${size}.png"; done
convert "$work"/{16,24,32,48,64,128,256}.png "$icons/icon.ico"
png2icns "$icons/icon.icns" "$work"/{16,32,48,128,256,512}.png >/dev/null

# The default window icon: the 32 px rendering as raw, straight-alpha RGBA rows from the top left.
convert "$icons/32x32.png" -depth 8 "rgba:$icons/32x32.rgba"
