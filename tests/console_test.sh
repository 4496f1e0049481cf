#!/usr/bin/env bash
# The console of the real game under its own X server, driven with X events:
# backquote opens it (the bar darkens the bottom of the frame), typed text
# shows on it and moves no camera, "/map N" starts a battle of N enemy tanks
# and closes it, "/map 0" ends at once with the result line, Escape closes it.
# Everything is judged from the window's pixels.
#
# The 800x600 window shows the 1024x768 canvas at 0.78 px a unit: the console
# bar lies at y 545 to 569, the prompt and the line from x 39 and 58, the
# result title centred on x 400 near y 265; the enemy base is y 55 to 108.
source "$(dirname "$0")/lib/gametest.sh"

lineInk() { count "$1" 40 545 200 25 255 255 255 40; }              # white text on the bar
titleInk() { count "$1" 250 245 300 35 224 224 224 30; }            # the result title's white
# Keys at xdotool's own pace: each goes down and up within a few milliseconds.
tap() { xdotool key "$1"; }
typeKeys() { xdotool key "$@"; }
showsResult() { (( $(titleInk now) > 300 )); }
# mapBattle N: "/map N" typed into a freshly opened console; the console closes.
mapBattle() {
  tap grave
  wait_for 5 "backquote did not open the console" isOpen
  typeKeys slash m a p space "$1" Return
  wait_for 5 "\"/map $1\" left the console open" isClosed
  sleep 0.3
  grab "map$1"
}
# hullsOf N: the enemy hull pixels of four battles of N enemy tanks, summed.
# One tank shows 90 to 125 of them as its turret turns; tanks standing close
# hide parts of each other.
hullsOf() {
  local sum=0 i
  for i in 1 2 3 4; do
    mapBattle "$1"
    sum=$(( sum + $(enemyHulls "map$1") ))
  done
  echo "$sum"
}

export LP_NUM_THREADS=2  # tests run side by side: the renderer shares the cores
ke_start_game_800x600

# The first battle is on screen with the console closed and no result.
wait_for 5 "the first battle never showed" eval '(( $(enemyHulls now) > 150 ))'
isClosed || fail "the console bar shows before backquote (mean red $(barRed now))"
showsResult && fail "a result shows while both armies stand"
read -r left right < <("$px" span "$work/now.ppm" 200)

# Backquote opens the console: the bar and the prompt, and no typed backquote.
tap grave
wait_for 5 "backquote did not open the console" isOpen
grab open
prompt=$(lineInk open)
(( prompt > 3 && prompt < 40 )) || fail "the open console shows $prompt white pixels, not the prompt alone"

# Typed text shows on the line; the a of "/map" pans no camera while it is open.
typeKeys slash m a p space 3
wait_for 5 "the typed line never showed" eval '(( $(lineInk now) > prompt + 40 ))'
read -r l r < <("$px" span "$work/now.ppm" 200)
[[ $l == "$left" && $r == "$right" ]] || fail "typing moved the camera: arena $left-$right became $l-$r"

# Return runs "/map 3": a new battle closes the console and fills the enemy
# base with 3 tanks: about three times what battles of one tank show (2.3 to
# 3.4 times; two tanks give 1.8, four 3.8).
tap Return
wait_for 5 "\"/map 3\" left the console open" isClosed
single=$(hullsOf 1)
three=$(hullsOf 3)
echo "enemy hull pixels of four battles: $single of 1 tank, $three of 3 tanks"
(( single > 4 * 40 )) || fail "four battles of 1 enemy tank show $single hull pixels in the enemy base"
(( three * 10 >= single * 23 && three * 10 <= single * 34 )) ||
  fail "four battles of 3 enemy tanks show $three hull pixels in the enemy base, of 1 tank $single"

# A count the game cannot place, or none, starts nothing: the console stays open.
tap grave
wait_for 5 "backquote did not open the console" isOpen
typeKeys slash m a p space 9 9 9 Return
sleep 0.3
grab refused
isOpen || fail "\"/map 999\" closed the console"
(( $(enemyHulls refused) * 40 <= three * 15 )) || fail "\"/map 999\" changed the enemy base"

# Escape closes it.
tap Escape
wait_for 5 "Escape did not close the console" isClosed

# "/map 0": the enemy army is gone from the start, the battle ends at once and
# the result title shows over an empty enemy base.
mapBattle 0
wait_for 5 "no result line after the battle of no enemy tanks" showsResult
(( $(enemyHulls now) < 20 )) || fail "the enemy base of \"/map 0\" shows tanks"

kill -0 "$pid" 2>/dev/null || fail "the game ended on its own"
echo "PASS"
