#!/usr/bin/env bash
# The game opens its window at the size saved in the preferences, runs its
# loop, and ends with status 0 when the window is closed as a window manager
# closes it (an SDL quit event).
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
xclose=$(dirname "$game")/tests/ke_xclose
source "$here/lib/xsession.sh"
source "$here/lib/launcher.sh"

home=$(mktemp -d)
pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  ke_stop_xvfb
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- game output:" >&2; cat "$home/out" >&2 || true; exit 1; }

ke_start_xvfb 640x480x24  # the launcher offers the screen's modes: this one
mkdir -p "$home/Library/Preferences"
printf '\n-[GRAPHICS]-\nScreen Width -> 640\nScreen Height -> 480\n' >"$home/Library/Preferences/BV preferences.ini"

export HOME=$home
ke_launch_game "$game" >"$home/out" 2>&1 || { pid=$KE_GAME_PID; fail "no window appeared"; }
pid=$KE_GAME_PID
window=$KE_GAME_WINDOW
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 640 && $HEIGHT == 480 ]] || fail "window is ${WIDTH}x${HEIGHT}, expected 640x480"
kill -0 "$pid" 2>/dev/null || fail "the game ended on its own"

# Events are read only inside a step of the main loop: a handled close shows the loop runs.
"$xclose" "$window"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end within 10 s of the close"
status=0
wait "$pid" || status=$?
pid=""
[[ $status == 0 ]] || fail "exit status $status, expected 0"
echo "PASS"
