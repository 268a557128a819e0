#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test:
# unit tests, page-script tests and end-to-end tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset test
cmake --build --preset test
ctest --preset test -j "$(nproc)"
