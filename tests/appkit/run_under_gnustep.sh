#!/usr/bin/env bash
# Runs one GNUstep test program with a home of its own, so that parallel tests never share
# defaults or lock files, and without GNUstep's name and notification servers, which the tests
# do not use; then under a private X server.
set -euo pipefail
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" GNUSTEP_USER_ROOT="$home/GNUstep"
mkdir -p "$GNUSTEP_USER_ROOT/Defaults"
# A plain property list of the global domain: no distributed objects, no automatic server start.
cat > "$GNUSTEP_USER_ROOT/Defaults/NSGlobalDomain.plist" <<'PLIST'
{
  GSNoGDomap = YES;
  NSUseGDNC = NO;
}
PLIST
"$(dirname "$0")/../e2e/run_under_xvfb.sh" "$@"
