#!/usr/bin/env bash
# Installs what is missing, builds everything in Release and runs every test
# (under a virtual display, for the tests that need one); then runs the
# concurrency tests under ThreadSanitizer and the lifetime tests under
# AddressSanitizer, each in its own build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="$(nproc)"
# Every virtual display gets a screen that holds the largest editor window. Xvfb would reset when its last client
# leaves, and a reset deletes the window-manager atoms a test process made as it started (tests/support/HostDisplay),
# under another process that is starting then: the display is kept as it is between tests.
xvfb=(xvfb-run -a -s "-screen 0 2560x1600x24 -noreset")

"$root/scripts/install-deps.sh"

"$root/scripts/configure.sh" "$build"
# Builds the benchmark executables too (bench/); they are not run as tests.
cmake --build "$build" --parallel "$jobs"
# Every ctest call fails when it finds no test: the command never reports success without having run its tests.
"${xvfb[@]}" ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --no-tests=error

# Test suites named *Concurrency run under ThreadSanitizer, *Lifetime under
# AddressSanitizer; each tree builds only the test files that hold such suites.
for sanitizer in thread address; do
    case "$sanitizer" in
        thread) suites='Concurrency' ;;
        address) suites='Lifetime' ;;
    esac
    sbuild="$build-$sanitizer"
    cmake -S "$root" -B "$sbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTF_SANITIZER="$sanitizer" \
        -DTF_SANITIZER_SUITES="$suites"
    cmake --build "$sbuild" --parallel "$jobs" --target all_tests
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ASAN_OPTIONS="detect_leaks=0" \
        "${xvfb[@]}" ctest --test-dir "$sbuild" --output-on-failure --parallel "$jobs" \
        -R "$suites\\." --no-tests=error
done
