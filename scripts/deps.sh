#!/usr/bin/env bash
# Installs from Debian whatever the build, the program and the tests need and
# the machine lacks. Safe to run again: installed packages are left alone.
set -euo pipefail

packages=(
  g++ cmake make pkg-config          # build
  libgtk2.0-dev                      # GTK+ 2, GDK, cairo
  libgtest-dev                       # tests
  xvfb xauth xfonts-base             # a virtual X server with the core fonts
  x11-utils imagemagick              # screenshot of the main window without a screen
  clang libclang-rt-14-dev           # libFuzzer targets
  ghostscript                        # checks the PostScript we print
  gzip                               # zcat for compressed list-mode files
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing from Debian: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
