#!/usr/bin/env bash
# Checks the control fields and contents of the Debian package that `cpack --preset default`
# makes from the application build.
# Usage: debian_package.sh <package file>
set -euo pipefail
# A command that fails outside a check ends the script: say which, rather than end silently.
trap 'echo "FAIL: line $LINENO: \`$BASH_COMMAND\` exited with status $?" >&2' ERR

deb="$1"
if [[ ! -f "$deb" ]]; then
  echo "FAIL: there is no package $deb" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
field() { dpkg-deb --field "$deb" "$1"; }

[[ "$(field Package)" == keplow-capsule ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == 1.0.0-1 ]] || fail "Version is '$(field Version)'"
[[ "$(field Maintainer)" =~ ^keplow\ \<[^@\>]+@[^@\>]+\>$ ]] ||
  fail "Maintainer is '$(field Maintainer)', not keplow with a contact address"
[[ -n "$(field Section)" ]] || fail "no Section"
# Not `| head -n 1`: dpkg-deb writes the field in two writes, and once head has gone the second
# one ends dpkg-deb with SIGPIPE, which pipefail turns into a failure now and then.
summary="$(field Description)"
summary="${summary%%$'\n'*}"
[[ "$summary" == "云舟纪事 · AI 时间胶囊" ]] || fail "Description starts with '$summary'"

# The linked libraries come from dpkg-shlibdeps (GIO, in libglib2.0-0, opens links and files); the
# GL driver, the CJK font and the sandbox's tools are added by hand.
depends="$(field Depends)"
for package in libwebkit2gtk-4.1-0 libgtk-3-0 libglib2.0-0 libc6 libgl1-mesa-dri fonts-noto-cjk \
               bubblewrap xdg-dbus-proxy; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

contents="$(dpkg-deb --contents "$deb" | awk '{ print $NF }')"
for path in usr/bin/keplow-capsule usr/share/applications/com.keplow.capsule.desktop \
  usr/share/metainfo/com.keplow.capsule.metainfo.xml \
  usr/share/icons/hicolor/{32x32,128x128,256x256}/apps/com.keplow.capsule.png \
  usr/share/icons/hicolor/scalable/apps/com.keplow.capsule.svg \
  usr/share/man/man1/keplow-capsule.1.gz \
  usr/share/doc/keplow-capsule/{copyright,changelog.Debian.gz}; do
  grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done

mkdir "$work/root"
dpkg-deb --extract "$deb" "$work/root"
[[ "$(file "$work/root/usr/bin/keplow-capsule")" == *", stripped"* ]] || fail "the binary is not stripped"

# Errors and warnings fail; the overrides the package carries say why each one cannot apply.
lintian --fail-on error,warning "$deb" || fail "lintian rejects the package"

if ((failures)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "the Debian package is complete"
