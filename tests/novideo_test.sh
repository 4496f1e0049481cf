#!/usr/bin/env bash
# Without a display the game says why on standard error and ends with status 1,
# and it never falls back to a text-mode video driver on the terminal.
set -uo pipefail
game=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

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

check "display that does not answer" "Video query failed: No available video device" DISPLAY=$missing
check "x11 driver, no display" "Video query failed: No available video device" DISPLAY=$missing SDL_VIDEODRIVER=x11
check "no DISPLAY at all" "Video query failed: No available video device"
check "driver without OpenGL" "Video mode set failed: OpenGL not available" SDL_VIDEODRIVER=dummy

((failures == 0)) && echo "PASS"
exit $((failures > 0))
