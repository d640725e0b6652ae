#!/usr/bin/env bash
# Installs from Debian what the machine lacks for the named groups, and
# generates the locales they need. Safe to run again: what is there already
# is left alone.
#   bash scripts/deps.sh [GROUP...]
#   program   building and starting the program (the default); without a
#             screen (no DISPLAY) also the virtual X server that
#             scripts/run.sh starts and the tools for a screenshot of the
#             main window
#   tests     the test suite (GoogleTest, Xvfb, Ghostscript, ...)
#   fuzz      the libFuzzer targets (clang)
#   hardened  Debian's build flags (dpkg-buildflags)
#   ci        everything .ci/run builds and runs
# Every group includes what building and starting the program needs.
# Installing needs root: a user who is not root gets sudo where there is
# one, otherwise the command to run as root.
set -euo pipefail

add_build() {
  packages+=(g++ cmake make pkg-config   # build
             libgtk2.0-dev               # GTK+ 2, GDK, cairo
             gzip                        # zcat for compressed list-mode files
             locales)                    # the en_US locale the program runs in
  locales+=("en_US ISO-8859-1")
}
add_program() {
  if [ -z "${DISPLAY:-}" ]; then
    packages+=(xvfb xauth xfonts-base    # a virtual X server with the core fonts
               x11-utils imagemagick)    # screenshot of the main window
  fi
}
add_tests() {
  packages+=(libgtest-dev                # GoogleTest
             xvfb xauth xfonts-base      # xvfb-run: the GUI tests' X server
             x11-utils                   # xwininfo: the start-up test's window check
             ghostscript                 # checks the PostScript we print
             gzip)                       # compressed list-mode files
  # A locale with a decimal comma, for the list-mode reals test.
  locales+=("de_DE.UTF-8 UTF-8")
}
add_fuzz() { packages+=(clang libclang-rt-14-dev); }
add_hardened() { packages+=(dpkg-dev); }

packages=()
locales=()
add_build
[ $# -gt 0 ] || set -- program
for group in "$@"; do
  case "$group" in
    program) add_program ;;
    tests) add_tests ;;
    fuzz) add_fuzz ;;
    hardened) add_hardened ;;
    ci) add_tests; add_fuzz; add_hardened ;;
    *)
      echo "usage: $0 [program | tests | fuzz | hardened | ci]..." >&2
      exit 2
      ;;
  esac
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    sudo="none"
  fi
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$sudo" = none ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and there is no sudo here. As root, run:" >&2
    echo "    $install" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  echo "Installing from Debian: ${missing[*]}"
  if ! { $sudo env DEBIAN_FRONTEND=noninteractive apt-get update &&
         $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; }; then
    echo "Installing the Debian packages failed. As root, run:" >&2
    echo "    $install" >&2
    exit 1
  fi
fi

# The program sets LC_ALL to "en_US" (ISO-8859-1 on Debian); where that
# locale is missing, the toolkit warns about it at every start. Where no
# decimal-comma locale is installed, the test that reads reals under one is
# skipped.
need=()
for l in "${locales[@]}"; do
  name=${l%% *}
  charset=${l#* }
  # locale -a lists "de_DE.UTF-8" as "de_DE.utf8", and "en_US ISO-8859-1" as "en_US".
  case "$name" in
    *.UTF-8) listed="${name%.UTF-8}.utf8" ;;
    *) listed="$name" ;;
  esac
  locale -a 2>/dev/null | grep -qx "$listed" || need+=("$name $charset")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$sudo" = none ]; then
    echo "These locales are missing: ${need[*]}" >&2
    echo "Generating them needs root, and there is no sudo here; going on without them." >&2
    echo "As root, add these lines to /etc/locale.gen and run locale-gen:" >&2
    printf '    %s\n' "${need[@]}" >&2
  else
    echo "Generating the locales: ${need[*]}"
    for l in "${need[@]}"; do
      grep -qx "$l" /etc/locale.gen || echo "$l" | $sudo tee -a /etc/locale.gen >/dev/null
    done
    $sudo locale-gen
  fi
fi
