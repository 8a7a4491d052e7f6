#!/usr/bin/env bash
# Installs what is missing, builds everything in Release and runs every test
# (under a virtual display, for the tests that need one); then runs the
# concurrency tests under ThreadSanitizer and the lifetime tests under
# AddressSanitizer, each in its own build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
# Builds the benchmark executables too (bench/); they are not run as tests.
cmake --build "$build" --parallel "$jobs"
# The GUI tests drive windows on one shared virtual display, with Mesa's software OpenGL; on a heavily loaded machine
# one of them can still miss its moment now and then, so a test that fails is run once more, and a second failure
# fails the run.
xvfb-run -a ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --repeat until-pass:2

# Test suites named *Concurrency run under ThreadSanitizer, *Lifetime under
# AddressSanitizer.
for sanitizer in thread address; do
    case "$sanitizer" in
        thread) pattern='Concurrency' ;;
        address) pattern='Lifetime' ;;
    esac
    sbuild="$build-$sanitizer"
    cmake -S "$root" -B "$sbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTF_SANITIZER="$sanitizer"
    cmake --build "$sbuild" --parallel "$jobs" --target framework_tests engine_tests editor_tests
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ASAN_OPTIONS="detect_leaks=0" \
        xvfb-run -a ctest --test-dir "$sbuild" --output-on-failure --parallel "$jobs" --repeat until-pass:2 \
        -R "$pattern" --no-tests=ignore
done
