#!/usr/bin/env bash
# Runs one GNUstep test program under a private X server, with a home, defaults and message-port
# names of its own, so that parallel tests never share a lock file or a server. GNUstep's
# application connects to the distributed notification server, gdnc, and starts one (that
# outlives the test) when it finds none: each test gets one of its own instead, stopped at the
# end.
set -euo pipefail
home="$(mktemp -d)"
gdnc=""
# The test's own status stands: nothing here may fail. The server's state is of no further use,
# and nothing it might do on SIGTERM may hold the test.
cleanup() {
  if [ -n "$gdnc" ]; then
    kill -KILL "$gdnc" 2>/dev/null || true
    wait "$gdnc" 2>/dev/null || true
  fi
  rm -rf "$home" || true
}
trap cleanup EXIT
export HOME="$home" GNUSTEP_USER_ROOT="$home/GNUstep" TEMP="$home/tmp"
mkdir -p "$GNUSTEP_USER_ROOT/Defaults"
# GNUstep finds the user's folders (defaults, Application Support) under the home of the
# password database, not HOME: the system's configuration, with the user's folders moved into
# the test's home.
export GNUSTEP_CONFIG_FILE="$home/GNUstep.conf"
{
  cat /etc/GNUstep/GNUstep.conf
  echo "GNUSTEP_USER_CONFIG_FILE=$home/.GNUstep.conf"
  echo "GNUSTEP_USER_DEFAULTS_DIR=$GNUSTEP_USER_ROOT/Defaults"
  echo "GNUSTEP_USER_DIR_LIBRARY=$GNUSTEP_USER_ROOT/Library"
} >"$GNUSTEP_CONFIG_FILE"
# Private to the user, so GNUstep keeps its message ports in it directly.
mkdir -m 700 "$TEMP"

gdnc --no-fork </dev/null >/dev/null 2>&1 &
gdnc=$!
# The server is ready once its name is registered: the file is named by "GDNCServer" in base64.
registered="$TEMP/NSMessagePort/names/R0ROQ1NlcnZlcg=="
for _ in $(seq 600); do
  [ -e "$registered" ] && break
  kill -0 "$gdnc" 2>/dev/null || { echo "gdnc ended before it registered" >&2; exit 1; }
  sleep 0.05
done
[ -e "$registered" ] || { echo "gdnc did not register" >&2; exit 1; }

"$(dirname "$0")/../e2e/run_under_xvfb.sh" "$@"
