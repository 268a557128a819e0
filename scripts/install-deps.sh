#!/usr/bin/env bash
# Installs the Debian packages this project needs, skipping what is present.
# Usage: scripts/install-deps.sh run|test|bench
set -euo pipefail

# gettext's msgfmt compiles the message catalogues and translates the desktop files.
build=(cmake ninja-build g++ pkg-config gettext libgtk-3-dev libwebkit2gtk-4.1-dev
       nlohmann-json3-dev libbrotli-dev brotli libicu-dev libasio-dev libfmt-dev libsimdjson-dev)
# WebKit aborts without a GL driver, and the product name needs a CJK font; both are only
# recommended by the engine's package. Its web content sandbox runs through bubblewrap and
# xdg-dbus-proxy.
runtime=(libgl1-mesa-dri fonts-noto-cjk bubblewrap xdg-dbus-proxy)
# What the tests use; clang 14 with its runtime libraries (libFuzzer) builds the fuzz targets,
# and llvm-14 has the symbolizer that names the frames of a fuzz crash. libc++ 14 is the
# standard library of the portability check. GNUstep builds and runs the AppKit backend's
# window tests. The end-to-end tests build the locales they run in from the sources of locales.
tests=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils
       imagemagick openbox python3 python3-xlib python3-gi gir1.2-gtk-3.0 nodejs
       desktop-file-utils appstream librsvg2-bin icnsutils dpkg-dev file lintian python3-pyatspi
       at-spi2-core dbus-daemon xclip iproute2 locales openssl clang-14 libclang-rt-14-dev llvm-14
       libc++-14-dev libc++abi-14-dev weston
       libgnustep-gui-dev libgnustep-base-dev gobjc++ gnustep-make gnustep-back0.29
       gnustep-back0.29-cairo)
# Only the benches: the start-up bench compares the program with chromium's app window and
# traces the start with strace.
bench=(chromium strace)

case "${1:-}" in
  run) wanted=("${build[@]}" "${runtime[@]}") ;;
  test) wanted=("${build[@]}" "${runtime[@]}" "${tests[@]}") ;;
  bench) wanted=("${build[@]}" "${runtime[@]}" "${tests[@]}" "${bench[@]}") ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
