#!/usr/bin/env bash
# The real game under its own X server: once the armies fire, shell trails of
# both teams' colours cross the field between the bases and the additive
# orange of muzzle and impact explosions shows. Judged from the window's
# pixels; every wait is bounded.
#
# The 800x600 window looks down from (0, 600, 0): the arena spans about x 128
# to 671 and y 28 to 571; the field between the bases is y 110 to 490.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
px=$(dirname "$game")/tests/ke_xpixels
source "$here/lib/xsession.sh"
source "$here/lib/launcher.sh"

work=$(mktemp -d)
pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  ke_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- game output:" >&2; tail -20 "$work/out" >&2 || true; exit 1; }

# Colours (with a tolerance per channel): the start colours of the two teams'
# trails at the shell end, and the bright orange of an explosion's sprites.
blueTrail="51 178 255 40"
pinkTrail="255 77 178 40"
orange="255 170 60 60"

count() { "$px" spot "$work/frame.ppm" "$@" | cut -d' ' -f3; }  # count X Y W H COLOUR

ke_start_xvfb 800x600x24
mkdir -p "$work/Library/Preferences"
printf '\n-[GRAPHICS]-\nScreen Width -> 800\nScreen Height -> 600\n' >"$work/Library/Preferences/BV preferences.ini"
export HOME=$work
ke_launch_game "$game" >"$work/out" 2>&1 || { pid=$KE_GAME_PID; fail "no game window appeared"; }
pid=$KE_GAME_PID
window=$KE_GAME_WINDOW

# Every bot fires within 5 s of the battle's start plus its turning time
# (up to about 6 s): 30 s of frames are plenty.
seenBlue=0 seenPink=0 seenOrange=0
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || fail "the game ended on its own"
  "$px" grab "$window" "$work/frame.ppm" || fail "cannot read the window"
  blue=$(count 130 110 540 380 $blueTrail)
  pink=$(count 130 110 540 380 $pinkTrail)
  fire=$(count 130 30 540 540 $orange)
  (( blue > seenBlue )) && seenBlue=$blue
  (( pink > seenPink )) && seenPink=$pink
  (( fire > seenOrange )) && seenOrange=$fire
  (( seenBlue > 20 && seenPink > 20 && seenOrange > 100 )) && break
  sleep 0.25
done
(( seenBlue > 20 )) || fail "no blue trail in the field (at most $seenBlue pixels)"
(( seenPink > 20 )) || fail "no pink trail in the field (at most $seenPink pixels)"
(( seenOrange > 100 )) || fail "no explosion (at most $seenOrange orange pixels)"
echo "trails: $seenBlue blue and $seenPink pink pixels; explosions: $seenOrange orange pixels"
