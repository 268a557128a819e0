#!/usr/bin/env bash
# Checks the disk image as a user gets it: the bundle in it is signed, its signature holds, and
# none of its programs or libraries needs a library from outside the bundle and the system.
# Usage: tests/macos/check_disk_image.sh build/macos/package/keplow-capsule-<version>.dmg
set -euo pipefail
image="$1"
mount="$(mktemp -d)"
hdiutil attach -nobrowse -readonly -mountpoint "$mount" "$image" >/dev/null
trap 'hdiutil detach "$mount" >/dev/null' EXIT

apps=("$mount"/*.app)
[ -d "${apps[0]}" ] || { echo "no application bundle in $image" >&2; exit 1; }
app="${apps[0]}"
codesign --verify --deep --strict --verbose=2 "$app"

outside=0
while IFS= read -r -d '' file; do
  file "$file" | grep -q 'Mach-O' || continue
  # The first line names the file; the others its libraries, each followed by its versions.
  while read -r library _; do
    case "$library" in
      /usr/lib/* | /System/* | @executable_path/* | @loader_path/*) ;;
      *) echo "$file needs $library, which is not in the bundle" >&2; outside=1 ;;
    esac
  done < <(otool -L "$file" | tail -n +2)
done < <(find "$app/Contents/MacOS" "$app/Contents/Frameworks" -type f -print0 2>/dev/null)
exit "$outside"
