#!/usr/bin/env bash
# The real game under its own X server: once the armies fire, shell trails of
# both teams' colours cross the field between the bases and the additive
# orange of muzzle and impact explosions shows. Judged from the window's
# pixels; every wait is bounded.
#
# The 800x600 window looks down from (0, 600, 0): the arena spans about x 128
# to 671 and y 28 to 571; the field between the bases is y 110 to 490.
source "$(dirname "$0")/lib/gametest.sh"

# Colours (with a tolerance per channel): the start colours of the two teams'
# trails at the shell end, and the bright orange of an explosion's sprites.
blueTrail="51 178 255 40"
pinkTrail="255 77 178 40"
orange="255 170 60 60"

ke_start_game_800x600

# Every bot fires within 5 s of the battle's start plus its turning time
# (up to about 6 s): 30 s of frames are plenty.
seenBlue=0 seenPink=0 seenOrange=0
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || fail "the game ended on its own"
  grab frame
  blue=$(count frame 130 110 540 380 $blueTrail)
  pink=$(count frame 130 110 540 380 $pinkTrail)
  fire=$(count frame 130 30 540 540 $orange)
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
