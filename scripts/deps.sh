#!/usr/bin/env bash
# Installs from Debian whatever the build, the program and the tests need and
# the machine lacks, and makes the en_US locale available. Safe to run again:
# what is there already is left alone.
set -euo pipefail

packages=(
  g++ cmake make pkg-config          # build
  dpkg-dev                           # dpkg-buildflags: Debian's build flags
  libgtk2.0-dev                      # GTK+ 2, GDK, cairo
  libgtest-dev                       # tests
  xvfb xauth xfonts-base             # a virtual X server with the core fonts
  x11-utils imagemagick              # screenshot of the main window without a screen
  clang libclang-rt-14-dev           # libFuzzer targets
  ghostscript                        # checks the PostScript we print
  gzip                               # zcat for compressed list-mode files
  locales                            # the en_US locale the program runs in
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing from Debian: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The program sets LC_ALL to "en_US" (ISO-8859-1 on Debian); where that locale
# is missing, the toolkit warns about it at every start.
if ! locale -a 2>/dev/null | grep -qx 'en_US'; then
  echo "Generating the en_US (ISO-8859-1) locale"
  grep -qx 'en_US ISO-8859-1' /etc/locale.gen ||
    echo 'en_US ISO-8859-1' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen
fi
