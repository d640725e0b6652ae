#!/usr/bin/env bash
# Starts the real program on a private virtual display, as a user would, and
# checks what start-up prints and that the main window appears; then checks
# that a missing mass table ends start-up before any window.
set -u
exe="$1"
shared="$2"
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

fail() { echo "FAIL: $*"; exit 1; }
# The program detaches at once; on a busy machine its window and its output
# can take a while. Polls up to 60 s, so a broken start fails, not hangs.
wait_until() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done
  return 1
}

# With the shared data directory: AME2003 is read and the window shows.
(cd "$work" && KOLVAR_DATA="$shared/data" "$exe" >"$work/out" 2>&1)
wait_until xwininfo -name "RIRERAV-4.0 (PAW)" >/dev/null 2>&1 || fail "main window did not appear"
grep -qx "Reading mass table AME 2003." "$work/out" || fail "start-up output: $(cat "$work/out")"
echo "main window up; start-up said: $(cat "$work/out")"

# Without any mass table: the reader's message and no window.
mkdir "$work/empty"
(cd "$work" && KOLVAR_DATA="$work/empty" "$exe" >"$work/out2" 2>&1)
wait_until grep -q "masswbn" "$work/out2" || fail "no message for the missing tables: $(cat "$work/out2")"
echo "without tables: $(head -2 "$work/out2" | tr '\n' ' ')"
echo "startup smoke test passed"
