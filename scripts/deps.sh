#!/usr/bin/env bash
# The one list of Debian packages Lumora needs to build, run and test. Installs what is
# missing when run as root; otherwise prints the one line to run and fails.
set -euo pipefail

PACKAGES=(
    # toolchain
    g++ cmake ninja-build pkg-config
    # window, input, renderer, audio, pictures, system fonts
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    fonts-dejavu-core fonts-dejavu-extra libfontconfig-dev
    # property lists, embedded particle textures, the store, host documents, downloads
    libpugixml-dev zlib1g-dev libsqlite3-dev libjsoncpp-dev libcurl4-openssl-dev
    # the asset generator: vector art, glyphs, mp3 encoding
    libcairo2-dev libfreetype-dev libmp3lame-dev libpng-dev
    # the Debian package: CPack's library dependencies (dpkg-shlibdeps, file)
    dpkg-dev file
    # tests and benchmarks (libssl-dev: the HTTPS test server and its certificates)
    libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
    # the JNI bridge test: jni.h and a real JVM
    openjdk-17-jdk-headless
)

missing=()
for package in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Lumora needs these packages; install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "installing: ${missing[*]}"
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
