#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test:
# unit tests, page-script tests and end-to-end tests under Xvfb; then the same tests
# under AddressSanitizer (leak checks on) and UndefinedBehaviorSanitizer, and each fuzz
# target for a bounded time (CAPSULE_FUZZ_SECONDS, 25 s) with the replay of its kept inputs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset test
cmake --build --preset test
ctest --preset test -j "$(nproc)"

cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"

cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz -j "$(nproc)"
