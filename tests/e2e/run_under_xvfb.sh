#!/usr/bin/env bash
# Runs one end-to-end test under a private X server, in the quiet environment the
# toolkit and engine need there (no session bus, in-memory settings, software GL).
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
exec xvfb-run -a -s "-screen 0 1440x900x24" "$@"
