#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source libglm-dev libmsgsl-dev python3-glad
    libasound2-dev libjack-jackd2-dev libflac-dev libvorbis-dev libogg-dev
    libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev
    libgl-dev mesa-common-dev libgl1-mesa-dri libglx-mesa0
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-inter fonts-league-spartan valgrind
    # The standalone acceptance test: a JACK server on its dummy driver, X pointer and key events, window geometry,
    # screenshots and their pixels. jackd2 asks whether to enable realtime priority; unattended, it takes the
    # default (no).
    jackd2 xdotool x11-utils imagemagick python3
    # The standalone's window under a real window manager.
    openbox
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
