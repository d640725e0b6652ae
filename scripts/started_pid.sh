# shellcheck shell=bash
# Sourced by the scripts and tests that start the program. The program
# detaches from whoever started it (daemon()), so $! is not its pid; and
# other copies of the same program may run beside it, a user's among them.
# Each start is given a token of its own in the environment
# (RIRERAV_STARTED_BY=TOKEN) and found again by it, so that a script ends
# only what it started.

# new_start_token: a token no other start shares.
new_start_token() {
  echo "$$-$(date +%s%N)-$RANDOM"
}

# started_pid EXE TOKEN: prints the pid of the running EXE whose environment
# holds TOKEN; fails (printing nothing) once it has ended.
started_pid() {
  local exe=$1 token=$2 p
  for p in /proc/[0-9]*; do
    [ "$p/exe" -ef "$exe" ] || continue
    grep -qzxF "RIRERAV_STARTED_BY=$token" "$p/environ" 2>/dev/null || continue
    echo "${p#/proc/}"
    return 0
  done
  return 1
}
