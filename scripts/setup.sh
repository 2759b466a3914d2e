#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Ruverezu need, but only those that are
# missing: with everything present it runs no apt command and takes well under a second.
set -euo pipefail

packages=(
    # Toolchain and build tools.
    build-essential cmake ninja-build pkg-config git python3
    # Qt 6: Core, Gui, Widgets, Network (qt6-base-dev), Svg, and the image format plugins for pictures.
    # Qt6Gui's CMake package looks for OpenGL (WrapOpenGL), so the GL headers must be there (libgl-dev).
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-image-formats-plugins libgl-dev
    # The offscreen and xcb platform plugins: on Debian 12 they ship in libqt6gui6, not in qt6-qpa-plugins.
    libqt6gui6
    # Qt Linguist tools (Qt6LinguistTools for CMake) to compile kit's own translations, and Qt's own
    # translations of the texts its widgets draw.
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    # Property lists.
    libplist-dev
    # Unicode text rules: full lowercase mapping, normalisation, character properties.
    libicu-dev
    # Tests and benchmarks.
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    # Fonts that cover Arabic script (Noto Naskh Arabic, Noto Sans Arabic) and Latin.
    fonts-noto-core fonts-dejavu-core
    # The format check, and the fuzz target (libFuzzer with the address and undefined-behaviour sanitizers).
    clang-format clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo=()
if ((EUID != 0)); then
    command -v sudo >/dev/null || { echo "setup: not root and no sudo: install ${missing[*]} by hand" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# apt's own output goes to a log that is shown only when a step fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() {
    if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "setup: failed: $*" >&2
        exit 1
    fi
}
run apt-get update -q
run apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done" >&2
