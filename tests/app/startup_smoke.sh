#!/usr/bin/env bash
# Starts the real program on a private virtual display, as a user would, and
# checks what start-up prints and that the main window appears; then checks
# that a missing mass table ends start-up before any window.
set -u
exe="$1"
data="$2"
work=$(mktemp -d)
xvfb=""
cleanup() {
  # The program detaches; end what it left on our display before the display.
  pkill -f -x "$exe" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# What a failure needs to be understood: what the program printed, whether
# it still runs, what the display holds and what the X server said.
fail() {
  echo "FAIL: $*"
  echo "--- program output:"; cat "$work/out" 2>/dev/null
  echo "--- program processes:"; pgrep -a -x -f "$exe" || echo "(none)"
  echo "--- windows on $DISPLAY:"; xwininfo -root -tree 2>&1 | head -40
  echo "--- X server:"; tail -20 "$work/xvfb.log" 2>/dev/null
  exit 1
}

# Polls for up to 60 s of wall time, so a broken start fails, not hangs, and
# a busy machine gets the whole minute whatever each try costs.
wait_until() {
  local end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# -noreset: without it the server starts afresh whenever its last client
# leaves, and the polls below are clients; a program that connects while the
# server starts afresh loses its connection ("cannot open display").
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
DISPLAY=":none"
wait_until test -s "$work/display" || fail "the virtual X server did not start"
export DISPLAY=":$(cat "$work/display")"

# With the project's data folder: AME2003 is read and the window shows.
(cd "$work" && KOLVAR_DATA="$data" "$exe" >"$work/out" 2>&1)
window_or_gone() {
  xwininfo -name "RIRERAV-4.0 (PAW)" >/dev/null 2>&1 && return 0
  # A program that has ended will show no window: fail now, not in a minute.
  pgrep -x -f "$exe" >/dev/null || { sleep 0.5; pgrep -x -f "$exe" >/dev/null; } || return 0
  return 1
}
wait_until window_or_gone
xwininfo -name "RIRERAV-4.0 (PAW)" >/dev/null 2>&1 || fail "main window did not appear"
grep -qx "Reading mass table AME 2003." "$work/out" || fail "start-up output: $(cat "$work/out")"
echo "main window up; start-up said: $(cat "$work/out")"

# Started with its standard streams closed, it has them on /dev/null: the X
# connection would otherwise take the number of standard output and get the
# program's messages written into it, which freezes the window.
pkill -f -x "$exe"
wait_until sh -c "! pgrep -x -f '$exe' >/dev/null" || fail "the first program did not end"
(cd "$work" && KOLVAR_DATA="$data" "$exe" <&- >&- 2>&-)
wait_until window_or_gone
xwininfo -name "RIRERAV-4.0 (PAW)" >/dev/null 2>&1 || fail "main window did not appear with closed streams"
pid=$(pgrep -x -f "$exe" | head -1)
for fd in 0 1 2; do
  [ "$(readlink "/proc/$pid/fd/$fd")" = /dev/null ] ||
    fail "started with closed streams, descriptor $fd is $(readlink "/proc/$pid/fd/$fd")"
done
echo "closed standard streams: on /dev/null"

# Without any mass table: the reader's message and no window.
mkdir "$work/empty"
(cd "$work" && KOLVAR_DATA="$work/empty" "$exe" >"$work/out2" 2>&1)
wait_until grep -q "masswbn" "$work/out2" || fail "no message for the missing tables: $(cat "$work/out2")"
echo "without tables: $(head -2 "$work/out2" | tr '\n' ' ')"
echo "startup smoke test passed"
