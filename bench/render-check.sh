#!/usr/bin/env bash
# Renders four seconds of noise through the benchmark's "everything on" chain at 512- and 32-sample blocks and
# through the default chain, and compares fingerprints of the output with bench/render-hashes.txt: a change to the
# processing code that must not change the sound has to leave all three the same. Exits 1 when one differs.
#   --update            write the current fingerprints to the file instead
#   --reference-dir=DIR keep the raw renders in DIR on the first run; later runs print the largest sample difference
#   --bound=LARGEST     with --reference-dir: a render whose largest difference from the kept one is at most this
#                       passes too (for a rewrite whose shared form rounds differently, within its stated bound)
# The fingerprints hold for the machine and libraries they were recorded with (the C library picks its maths
# routines by processor), so refresh them with --update before a rewrite when either changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/configure.sh" "$build" >/dev/null
cmake --build "$build" --target bench_render_check
"$build/bench/bench_render_check" "$root/bench/render-hashes.txt" "$@"
