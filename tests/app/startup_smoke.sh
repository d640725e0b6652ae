#!/usr/bin/env bash
# Starts the real program on a private virtual display, as a user would, and
# checks what start-up prints and that the main window appears; then checks
# that a missing mass table ends start-up before any window. A copy of the
# program started first on a display of its own stands for a user's: it must
# still run at the end, since the test ends only the copies it started.
set -u
exe="$1"
data="$2"
# started_pid: finds a copy of the program by the token it was started with.
. "$3"
work=$(mktemp -d)
xvfbs=()
tokens=()
cleanup() {
  # The program detaches; end the copies this test started, then the
  # displays.
  local t p
  for t in "${tokens[@]}"; do
    p=$(started_pid "$exe" "$t") && kill "$p" 2>/dev/null
  done
  for p in "${xvfbs[@]}"; do kill "$p" 2>/dev/null && wait "$p"; done
  rm -rf "$work"
}
trap cleanup EXIT

# What a failure needs to be understood: what the program printed, whether
# each copy still runs, what the display holds and what the X server said.
fail() {
  echo "FAIL: $*"
  echo "--- program output:"; cat "$work/out" 2>/dev/null
  echo "--- programs started:"
  local t
  for t in "${tokens[@]}"; do echo "$t: $(started_pid "$exe" "$t" || echo ended)"; done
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

# start_display NAME: a private virtual X server, its log in $work/NAME.log;
# sets DISPLAY to it.
# -noreset: without it the server starts afresh whenever its last client
# leaves, and the polls below are clients; a program that connects while the
# server starts afresh loses its connection ("cannot open display").
start_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/$1.display" \
    >"$work/$1.log" 2>&1 &
  xvfbs+=($!)
  DISPLAY=":none"
  wait_until test -s "$work/$1.display" || fail "the virtual X server did not start"
  export DISPLAY=":$(cat "$work/$1.display")"
}

# start TOKEN [REDIRECTIONS...]: the program with the given data folder
# ($KOLVAR_DATA as set by the caller), in $work, marked with TOKEN.
start() {
  local t=$1
  shift
  tokens+=("$t")
  (cd "$work" && RIRERAV_STARTED_BY="$t" "$exe" "$@")
}

window_up() { xwininfo -name "RIRERAV-4.0 (PAW)" >/dev/null 2>&1; }
# window_or_gone TOKEN: the main window is up, or that copy has ended (a
# program that has ended will show no window: fail now, not in a minute).
window_or_gone() {
  window_up && return 0
  started_pid "$exe" "$1" >/dev/null || { sleep 0.5; started_pid "$exe" "$1" >/dev/null; } || return 0
  return 1
}
gone() { ! started_pid "$exe" "$1" >/dev/null; }
# stop TOKEN: ends that copy and waits until it has gone.
stop() {
  local p
  p=$(started_pid "$exe" "$1") || fail "the program ($1) had already ended"
  kill "$p"
  wait_until gone "$1" || fail "the program (pid $p) did not end"
}

# The bystander: the same program on a display of its own.
start_display bystander
bystander=$(new_start_token)
KOLVAR_DATA="$data" start "$bystander" >"$work/bystander.out" 2>&1
wait_until window_or_gone "$bystander"
window_up || fail "the bystander's main window did not appear"
bystander_pid=$(started_pid "$exe" "$bystander")

start_display xvfb
# With the project's data folder: AME2003 is read and the window shows.
first=$(new_start_token)
KOLVAR_DATA="$data" start "$first" >"$work/out" 2>&1
wait_until window_or_gone "$first"
window_up || fail "main window did not appear"
grep -qx "Reading mass table AME 2003." "$work/out" || fail "start-up output: $(cat "$work/out")"
echo "main window up; start-up said: $(cat "$work/out")"

# Started with its standard streams closed, it has them on /dev/null: the X
# connection would otherwise take the number of standard output and get the
# program's messages written into it, which freezes the window.
stop "$first"
closed=$(new_start_token)
KOLVAR_DATA="$data" start "$closed" <&- >&- 2>&-
wait_until window_or_gone "$closed"
window_up || fail "main window did not appear with closed streams"
pid=$(started_pid "$exe" "$closed") || fail "the program started with closed streams has ended"
for fd in 0 1 2; do
  [ "$(readlink "/proc/$pid/fd/$fd")" = /dev/null ] ||
    fail "started with closed streams, descriptor $fd is $(readlink "/proc/$pid/fd/$fd")"
done
echo "closed standard streams: on /dev/null"
stop "$closed"

# Without any mass table: the reader's message and no window.
mkdir "$work/empty"
KOLVAR_DATA="$work/empty" start "$(new_start_token)" >"$work/out2" 2>&1
wait_until grep -q "masswbn" "$work/out2" || fail "no message for the missing tables: $(cat "$work/out2")"
echo "without tables: $(head -2 "$work/out2" | tr '\n' ' ')"

# The test ended only what it started: the bystander still runs.
[ "$(started_pid "$exe" "$bystander")" = "$bystander_pid" ] ||
  fail "the copy of the program started beside the test (pid $bystander_pid) was ended"
echo "the program started beside the test (pid $bystander_pid) still runs"
stop "$bystander"
echo "startup smoke test passed"
