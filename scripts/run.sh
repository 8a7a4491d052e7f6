#!/usr/bin/env bash
# Installs what is missing, builds in Release, installs the VST3 into ~/.vst3 and
# starts the standalone program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTF_BUILD_TESTS=OFF
cmake --build "$build" --target TorvelFerrane_VST3 TorvelFerrane_Standalone

artefacts="$build/plugin/TorvelFerrane_artefacts/Release"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Torvel Ferrane.vst3"
cp -R "$artefacts/VST3/Torvel Ferrane.vst3" "$HOME/.vst3/"

exec "$artefacts/Standalone/Torvel Ferrane"
