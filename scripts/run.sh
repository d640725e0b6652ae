#!/usr/bin/env bash
# Builds the program and starts it with the project's data folder (data/).
# Without a screen (no DISPLAY) it starts Xvfb for the program and saves a
# screenshot of the main window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target rirerav
export KOLVAR_DATA="${KOLVAR_DATA:-$root/data}"
exe="$root/build/app/rirerav"

if [ -n "${DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi

display=":${KOLVAR_XVFB_DISPLAY:-77}"
echo "No DISPLAY: starting a virtual X server (Xvfb $display) for the program."
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The program detaches from the terminal; wait for its window to appear.
"$exe" "$@"
title="RIRERAV-4.0 (PAW)"
for _ in $(seq 100); do
  xwininfo -name "$title" >/dev/null 2>&1 && break
  sleep 0.1
done
if ! xwininfo -name "$title" >/dev/null 2>&1; then
  echo "The main window did not appear." >&2
  kill "$xvfb_pid" 2>/dev/null || true
  exit 1
fi
sleep 1
shot="$root/build/main-window.png"
import -window "$title" "$shot"
echo "Screenshot of the main window: $shot"
echo "The program runs on the virtual display $display (Xvfb pid $xvfb_pid); stop it with: kill $xvfb_pid"
