#!/usr/bin/env bash
# Installs what is missing, builds everything in Release and runs every test
# (under a virtual display, for the tests that need one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
xvfb-run -a ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
