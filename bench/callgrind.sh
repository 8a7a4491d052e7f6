#!/usr/bin/env bash
# Counts the instructions one audio second of the "everything on" chain costs at 512-sample blocks (the audio thread
# only; the analyser threads are left out) under callgrind, and compares the count with the committed figure in
# bench/callgrind-instructions.txt. With --update it writes the new count there instead.
# Exits 1 when the count rose more than 1 % above the figure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
figure="$root/bench/callgrind-instructions.txt"

if ! command -v valgrind >/dev/null; then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends valgrind
fi

"$root/scripts/configure.sh" "$build" >/dev/null
cmake --build "$build" --target bench_callgrind_second

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# One output file per thread: the first is the main thread, which renders the measured second.
valgrind --tool=callgrind --separate-threads=yes --toggle-collect='*renderMeasuredSecond*' \
    --callgrind-out-file="$out/callgrind.out" "$build/bench/bench_callgrind_second" 2>"$out/valgrind.log"
count="$(awk '/^summary:/ { print $2 }' "$out/callgrind.out-01")"
[[ -n "$count" && "$count" -gt 0 ]] || { cat "$out/valgrind.log" >&2; echo "no instruction count" >&2; exit 2; }

if [[ "${1:-}" == "--update" ]]; then
    echo "$count" >"$figure"
    echo "instructions per audio second (everything on, 512-sample blocks): $count (written to $figure)"
    exit 0
fi

committed="$(tr -d '[:space:]' <"$figure")"
awk -v now="$count" -v then="$committed" 'BEGIN {
    change = 100.0 * (now - then) / then
    printf "instructions per audio second (everything on, 512-sample blocks): %d, committed %d (%+.2f %%)\n", now, then, change
    exit change > 1.0 ? 1 : 0
}'
