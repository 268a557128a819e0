#!/usr/bin/env bash
# Runs one end-to-end test under a private X server, in the quiet environment the
# toolkit and engine need there (no session bus, in-memory settings, software GL).
set -euo pipefail
export GDK_BACKEND=x11 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1
unset DBUS_SESSION_BUS_ADDRESS
export PYTHONDONTWRITEBYTECODE=1
exec xvfb-run -a -s "-screen 0 1440x900x24" "$@"
