#!/usr/bin/env bash
# Installs what is missing, builds in Release, installs the VST3 into ~/.vst3,
# installs the default preset into the user's preset folder when it has none and
# starts the standalone program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target TorvelFerrane_VST3 TorvelFerrane_Standalone torvel_default_preset_file

artefacts="$build/plugin/TorvelFerrane_artefacts/Release"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Torvel Ferrane.vst3"
cp -R "$artefacts/VST3/Torvel Ferrane.vst3" "$HOME/.vst3/"

# Every instance starts on "All/-Default-.qval" in the preset folder; one that is
# already there (perhaps the user's own) is kept. The tool prints the folder the
# instances read, so this script need not know the platform's rules.
preset_root="$("$build/tools/torvel_default_preset" --preset-root)"
if [ ! -e "$preset_root/All/-Default-.qval" ]; then
    mkdir -p "$preset_root/All"
    cp "$build/tools/presets/All/-Default-.qval" "$preset_root/All/-Default-.qval"
fi

exec "$artefacts/Standalone/Torvel Ferrane"
