#!/usr/bin/env bash
# Without a display the game says why on standard error and ends with status 1,
# and it never falls back to a text-mode video driver on the terminal.
set -uo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xsession.sh"
source "$here/lib/launcher.sh"
home=$(mktemp -d)
KE_GAME_PID=""
trap '[[ -n $KE_GAME_PID ]] && kill "$KE_GAME_PID" 2>/dev/null; ke_stop_xvfb; rm -rf "$home"' EXIT

# A display number that no test's Xvfb takes (they use 100 to 999).
missing=:4999
failures=0
check() {  # check WHAT EXPECTED-STDERR-LINE env-assignments...
  local what=$1 expected=$2
  shift 2
  local status=0
  env -u DISPLAY -u SDL_VIDEODRIVER HOME="$home" "$@" timeout 20 "$game" >"$home/out" 2>"$home/err" </dev/null || status=$?
  if [[ $status != 1 ]] || ! grep -qxF "$expected" "$home/err" || [[ -s $home/out ]]; then
    echo "FAIL ($what): status $status, stderr:" >&2
    cat "$home/err" >&2
    echo "stdout: $(head -c 200 "$home/out" | od -c | head -3)" >&2
    failures=$((failures + 1))
  fi
}

# The launcher window comes first: without a display it cannot show.
nolauncher="Brassvale: cannot open the launcher window: no X display (is DISPLAY set?)"
check "display that does not answer" "$nolauncher" DISPLAY=$missing
check "x11 driver, no display" "$nolauncher" DISPLAY=$missing SDL_VIDEODRIVER=x11
check "no DISPLAY at all" "$nolauncher"

# A display for the launcher, but a video driver without OpenGL for the game.
ke_start_xvfb
status=0
SDL_VIDEODRIVER=dummy HOME="$home" ke_show_launcher "$game" >"$home/out" 2>"$home/err" </dev/null &&
  ke_press_launcher r || status=$?
for _ in $(seq 1 200); do
  kill -0 "$KE_GAME_PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$KE_GAME_PID" 2>/dev/null; then
  status="still running"
elif [[ $status == 0 ]]; then
  wait "$KE_GAME_PID" || status=$?
fi
KE_GAME_PID=""
if [[ $status != 1 ]] || ! grep -qxF "Video mode set failed: OpenGL not available" "$home/err" || [[ -s $home/out ]]; then
  echo "FAIL (driver without OpenGL): status $status, stderr:" >&2
  cat "$home/err" >&2
  failures=$((failures + 1))
fi

((failures == 0)) && echo "PASS"
exit $((failures > 0))
