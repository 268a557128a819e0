#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Said before the build, so that a machine without a display learns it at once.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
No display found: the application needs a graphical session.
Run this command from a desktop session, or give it a virtual display:
MSG
  # xvfb-run comes with Xvfb and needs xauth, which Xvfb only recommends.
  if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo "
    echo "    ${sudo}apt-get install xvfb xauth" >&2
  fi
  echo '    xvfb-run -a -s "-screen 0 1440x900x24" scripts/run.sh' >&2
  exit 1
fi

scripts/install-deps.sh run
cmake --preset default
cmake --build --preset default
exec build/default/src/keplow-capsule
