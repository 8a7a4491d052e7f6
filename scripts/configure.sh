#!/usr/bin/env bash
# Configures the Release tree that both README commands build in, always with the same options: the run command
# builds the program's targets there, the test command everything, and neither rebuilds what the other built. (Were
# one to leave the tests out, CMake's Ninja generator would delete their outputs and the next test run rebuild them;
# and a tree configured without tests has none to run.) The options are named, not left to the cache, so a tree
# configured without tests before gets them back.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: configure.sh BUILD_DIR}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTF_BUILD_TESTS=ON -DTF_BUILD_BENCH=ON
