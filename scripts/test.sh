#!/usr/bin/env bash
# Installs what is missing, then:
# - runs the README's run command (scripts/run.sh) under Xvfb until the main window appears,
#   closes the window and expects status 0; then builds the Debian package from that
#   application build and checks it;
# - builds the test configuration and runs every test: unit tests, page-script tests and
#   end-to-end tests under Xvfb; the macOS backend's window tests under GNUstep; then the same
#   tests as the test preset under AddressSanitizer (leak checks on)
#   and UndefinedBehaviorSanitizer, and each fuzz target for a bounded time
#   (CAPSULE_FUZZ_SECONDS, 25 s) with the replay of its kept inputs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

# Debian's python, which has the packages the harness uses (python3-xlib).
(cd tests/e2e && ./run_under_xvfb.sh /usr/bin/python3 -m unittest -v run_command_check)
cpack --preset default
tests/packaging/debian_package.sh \
  "build/default/package/keplow-capsule_1.0.0-1_$(dpkg --print-architecture).deb"

cmake --preset test
cmake --build --preset test
ctest --preset test -j "$(nproc)"

cmake --preset gnustep
cmake --build --preset gnustep
ctest --preset gnustep -j "$(nproc)"

cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"

cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz -j "$(nproc)"
