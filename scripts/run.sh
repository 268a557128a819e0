#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset default
cmake --build --preset default

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
No display found: the application needs a graphical session.
Run this command from a desktop session, or give it a virtual display:
    xvfb-run -a -s "-screen 0 1440x900x24" scripts/run.sh
MSG
  exit 1
fi
exec build/default/src/keplow-capsule
