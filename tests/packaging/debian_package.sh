#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks its control fields and contents.
# Usage: debian_package.sh <cpack> <build dir>
set -euo pipefail

cpack="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb="$work/keplow-capsule_1.0.0_$(dpkg --print-architecture).deb"
if [[ ! -f "$deb" ]]; then
  echo "FAIL: cpack made no $(basename "$deb"); it made: $(ls "$work")" >&2
  exit 1
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
field() { dpkg-deb --field "$deb" "$1"; }

[[ "$(field Package)" == keplow-capsule ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == 1.0.0 ]] || fail "Version is '$(field Version)'"
[[ "$(field Maintainer)" == keplow ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n "$(field Section)" ]] || fail "no Section"
summary="$(field Description | head -n 1)"
[[ "$summary" == "云舟纪事 · AI 时间胶囊" ]] || fail "Description starts with '$summary'"

# The linked libraries come from dpkg-shlibdeps (GIO, in libglib2.0-0, opens links and files); the
# GL driver and the CJK font are added by hand.
depends="$(field Depends)"
for package in libwebkit2gtk-4.1-0 libgtk-3-0 libglib2.0-0 libc6 libgl1-mesa-dri fonts-noto-cjk; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

contents="$(dpkg-deb --contents "$deb" | awk '{ print $NF }')"
for path in usr/bin/keplow-capsule usr/share/applications/com.keplow.capsule.desktop \
  usr/share/metainfo/com.keplow.capsule.metainfo.xml \
  usr/share/icons/hicolor/{32x32,128x128,256x256}/apps/com.keplow.capsule.png \
  usr/share/icons/hicolor/scalable/apps/com.keplow.capsule.svg; do
  grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done

mkdir "$work/root"
dpkg-deb --extract "$deb" "$work/root"
file "$work/root/usr/bin/keplow-capsule" | grep -q ', stripped' || fail "the binary is not stripped"

if ((failures)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "the Debian package is complete"
