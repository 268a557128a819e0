#!/usr/bin/env bash
# Runs one end-to-end test under a private X server, in the quiet environment the
# toolkit and engine need there (no session bus, in-memory settings, software GL), with
# an accessibility bus of its own.
# Where the system allows it, the test also gets a network namespace of its own,
# so the service's fixed loopback port never meets another test's.
set -euo pipefail
if [ "${CAPSULE_E2E_ISOLATED:-}" != 1 ] && unshare --net true 2>/dev/null; then
  export CAPSULE_E2E_ISOLATED=1
  exec unshare --net -- bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi
export GDK_BACKEND=x11 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1
unset DBUS_SESSION_BUS_ADDRESS
export PYTHONDONTWRITEBYTECODE=1

# Display numbers are claimed through the lock files in /tmp, which every test
# shares even across network namespaces: a server that finds its number taken
# exits, and the next number is tried. A server started with SIGUSR1 ignored
# signals its parent once it accepts clients. Without -noreset the server would reset
# whenever its last client left, and drop a client connecting meanwhile.
server=""
accessibility=""
registry=""
trap 'for pid in "$server" "$registry" "$accessibility"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
      done; wait 2>/dev/null || true' EXIT
ready=0
trap 'ready=1' USR1
number=$((100 + $$ % 400))
for _ in $(seq 50); do
  (trap '' USR1; exec Xvfb ":$number" -nolisten tcp -noreset -screen 0 1440x900x24 2>/dev/null) &
  server=$!
  while [ "$ready" = 0 ] && kill -0 "$server" 2>/dev/null; do
    wait "$server" 2>/dev/null || true
  done
  [ "$ready" = 1 ] && break
  number=$((number + 1))
done
[ "$ready" = 1 ] || { echo "no X server could be started" >&2; exit 1; }
export DISPLAY=":$number"

# The accessibility bus a desktop session has, with its registry: the engine's sandboxed web
# processes reach it through a proxy, and say so on standard error where there is none.
started="$(dbus-daemon --config-file=/usr/share/defaults/at-spi2/accessibility.conf --fork \
           --print-address=1 --print-pid=1 2>/dev/null)"
accessibility="${started##*$'\n'}"
export AT_SPI_BUS_ADDRESS="${started%%$'\n'*}"
/usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
registry=$!
"$@"
