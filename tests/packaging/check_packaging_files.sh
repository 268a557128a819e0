#!/usr/bin/env bash
# Checks the committed icon files, then installs the desktop component into a staging directory
# and validates what landed there: desktop entry, AppStream metadata and hicolor icons.
# Usage: check_packaging_files.sh <cmake> <packaging source dir> <build dir>
set -euo pipefail

cmake="$1"
icons="$2/icons"
build="$3"
app_id="com.keplow.capsule"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# "format width height channels depth" of the first image in a file.
describe() { identify -format '%m %w %h %[channels] %z' "$1[0]" 2>/dev/null || true; }

expect_png() {
  local got
  got="$(describe "$1")"
  [[ "$got" == "PNG $2 $2 srgba 8" ]] || fail "$1: want an 8-bit RGBA PNG of $2 x $2, got '$got'"
}

# Sizes of every image in a file, ascending, one line.
sizes_of() { identify -format '%wx%h\n' "$@" | sort -n | tr '\n' ' '; }

echo "== committed icons"
expect_png "$icons/32x32.png" 32
expect_png "$icons/128x128.png" 128
expect_png "$icons/128x128@2x.png" 256

rgba="$icons/32x32.rgba"
[[ "$(stat -c %s "$rgba")" == 4096 ]] || fail "$rgba: want 4096 bytes, got $(stat -c %s "$rgba")"
convert "$icons/32x32.png" -depth 8 rgba:"$work/from-png.rgba"
cmp -s "$rgba" "$work/from-png.rgba" || fail "$rgba: differs from the pixels of 32x32.png"
# Premultiplied pixels never have a colour channel above their alpha.
od -An -v -tu1 -w4 "$rgba" |
  awk '$4 > 0 && $4 < 255 && ($1 > $4 || $2 > $4 || $3 > $4) { straight = 1 }
       END { exit !straight }' ||
  fail "$rgba: the pixels look premultiplied"

want_ico="16x16 24x24 32x32 48x48 64x64 128x128 256x256 "
got_ico="$(sizes_of "$icons/icon.ico")"
[[ "$got_ico" == "$want_ico" ]] || fail "icon.ico: want sizes '$want_ico', got '$got_ico'"

mkdir "$work/icns"
icns2png --extract --output "$work/icns" "$icons/icon.icns" >/dev/null ||
  fail "icon.icns: cannot be extracted"
want_icns="16x16 32x32 48x48 128x128 256x256 512x512 "
got_icns="$(sizes_of "$work"/icns/*.png 2>/dev/null || true)"
[[ "$got_icns" == "$want_icns" ]] || fail "icon.icns: want sizes '$want_icns', got '$got_icns'"

echo "== installed desktop files"
stage="$work/stage"
"$cmake" --install "$build" --prefix "$stage" --component desktop >/dev/null
share="$stage/share"
desktop="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"

for size in 32 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [[ -f "$icon" ]]; then expect_png "$icon" "$size"; else fail "missing $icon"; fi
done
svg="$share/icons/hicolor/scalable/apps/$app_id.svg"
{ grep -qs '<svg ' "$svg" && identify "$svg" >/dev/null 2>&1; } ||
  fail "$svg: missing or no SVG image"

if [[ -f "$desktop" ]]; then
  desktop-file-validate "$desktop" || fail "$desktop: desktop-file-validate rejects it"
  key() { awk -v key="$1=" 'index($0, key) == 1 { print substr($0, length(key) + 1) }' "$desktop"; }
  want_key() { [[ "$(key "$1")" == "$2" ]] || fail "desktop $1 is '$(key "$1")', not '$2'"; }
  # The product's name in every language; the rest in English and in each Chinese locale.
  for locale in "" "[zh]" "[zh_CN]" "[zh_TW]" "[zh_HK]" "[zh_MO]"; do
    want_key "Name$locale" "云舟纪事"
  done
  want_key Comment "AI time capsule"
  want_key "Comment[zh_CN]" "AI 时间胶囊"
  want_key "Comment[zh_TW]" "AI 時間膠囊"
  want_key "Comment[zh_HK]" "AI 時間膠囊"
  want_key Keywords "AI;time capsule;"
  want_key "Keywords[zh_CN]" "AI;时间胶囊;time capsule;"
  want_key "Keywords[zh_TW]" "AI;時間膠囊;time capsule;"
  want_key Icon "$app_id"
  want_key Exec "keplow-capsule"
  [[ -n "$(key StartupWMClass)" ]] || fail "desktop entry has no StartupWMClass"
else
  fail "missing $desktop"
fi

if [[ -f "$metainfo" ]]; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "$metainfo: appstreamcli rejects it"
  for element in "<id>$app_id</id>" "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
    "<name>云舟纪事</name>" '<name xml:lang="zh_TW">云舟纪事</name>' \
    "<summary>AI time capsule</summary>" '<summary xml:lang="zh_CN">AI 时间胶囊</summary>' \
    '<summary xml:lang="zh_TW">AI 時間膠囊</summary>' \
    '<p xml:lang="zh_CN">云舟纪事是一个 AI 时间胶囊。' '<p xml:lang="zh_HK">云舟纪事是一個 AI 時間膠囊。' \
    '<release version="1.0.0"'; do
    grep -qF "$element" "$metainfo" || fail "$metainfo lacks $element"
  done
else
  fail "missing $metainfo"
fi

if ((failures)); then
  echo "$failures packaging check(s) failed" >&2
  exit 1
fi
echo "all packaging checks passed"
