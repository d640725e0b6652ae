#!/usr/bin/env bash
# Builds the program and starts it with the project's data folder (data/),
# or the one KOLVAR_DATA names. Without a screen (no DISPLAY) it starts a
# virtual X server (Xvfb) on a free display for the program and saves a
# screenshot of the main window. It says which processes it started and how
# to end them; when the program ends during start-up it says why and ends the
# X server it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/started_pid.sh"
bash "$root/scripts/deps.sh" program
# Configured exactly as scripts/test.sh configures build/, so that the tests
# rebuild nothing that is built here.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVAR_WERROR=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target rirerav
export KOLVAR_DATA="${KOLVAR_DATA:-$root/data}"
exe="$root/build/app/rirerav"
title="RIRERAV-4.0 (PAW)"

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  # -displayfd: the server takes the first free display and writes its number.
  # -noreset: a server that starts afresh when its last client leaves would
  # drop the program if it connected just then.
  log=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$log.display" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$log.display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break
    sleep 0.1
  done
  if ! [ -s "$log.display" ]; then
    echo "The virtual X server (Xvfb) did not start:" >&2
    cat "$log" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    rm -f "$log" "$log.display"
    exit 1
  fi
  DISPLAY=":$(cat "$log.display")"
  export DISPLAY
  rm -f "$log" "$log.display"
  echo "No DISPLAY: started a virtual X server (Xvfb, pid $xvfb_pid) on display $DISPLAY for the program."
fi

# The program detaches from this script at once (its pid is not $!): it is
# found again by a token in its environment.
token=$(new_start_token)
# Interrupted before it has said what runs, the script ends what it started.
interrupted() {
  local p
  p=$(started_pid "$exe" "$token") && kill "$p" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  exit 130
}
trap interrupted INT TERM
RIRERAV_STARTED_BY="$token" "$exe" "$@"

# main_window PID: the id of PID's main window, once it is there.
main_window() {
  local w
  for w in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}'); do
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -qx "_NET_WM_PID(CARDINAL) = $1" && echo "$w" && return 0
  done
  return 1
}
# Waits until the main window is up (up to 60 s) or the program has ended.
# Without the X tools (a screen of one's own may lack them) the window
# cannot be seen: a program that ends during start-up does so within a
# second or two.
x_tools=false
command -v xwininfo >/dev/null && command -v xprop >/dev/null && x_tools=true
pid=""
window=""
end=$((SECONDS + 60))
$x_tools || end=$((SECONDS + 2))
while [ "$SECONDS" -lt "$end" ]; do
  pid=$(started_pid "$exe" "$token") || { pid=""; break; }
  if $x_tools && window=$(main_window "$pid"); then break; fi
  sleep 0.1
done

if [ -z "$pid" ]; then
  {
    echo
    echo "The program ended during start-up (what it said is above)."
    echo "It read its data from the folder $KOLVAR_DATA"
    echo "(KOLVAR_DATA; run.sh uses the project's data/ unless KOLVAR_DATA is set)."
    if [ -e "$KOLVAR_DATA/MASS_EXP.MAS03" ]; then
      echo "The mass table MASS_EXP.MAS03 is there."
    else
      echo "The mass table MASS_EXP.MAS03 must be in that folder, and it is not:"
      echo "copy it there, or set KOLVAR_DATA to the folder that holds it, e.g."
      echo "    KOLVAR_DATA=$root/data bash scripts/run.sh"
    fi
  } >&2
  if [ -n "$xvfb_pid" ]; then
    { kill "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true
    echo "The virtual X server it was started on (pid $xvfb_pid) has been ended." >&2
  fi
  exit 1
fi
trap - INT TERM
status=0
if $x_tools && [ -z "$window" ]; then
  echo "The main window did not appear within a minute." >&2
  status=1
fi

if [ -n "$xvfb_pid" ]; then
  if [ -n "$window" ]; then
    sleep 1
    shot="$root/build/main-window.png"
    import -window "$window" "$shot"
    echo "Screenshot of the main window: $shot"
  fi
  echo "The program runs (pid $pid) on the virtual display $DISPLAY (Xvfb pid $xvfb_pid)."
  echo "End both with: kill $pid $xvfb_pid"
else
  echo "The program runs (pid $pid) on display $DISPLAY. End it with: kill $pid"
fi
exit $status
