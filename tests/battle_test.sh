#!/usr/bin/env bash
# The real game under its own X server, driven with X events: the first frame
# shows the arena, both armies and the cursor; a click on the middle strip puts
# a barrier where the cursor is and a click off it puts none; w a s d and the
# wheel move the camera; a battle won shows its result line and space starts
# the next. Everything is judged from the window's pixels.
#
# The 800x600 window looks down from (0, 600, 0): the arena spans about x 128
# to 671 and y 28 to 571, the strip x 155 to 645 and y 245 to 355, the enemy
# base y 55 to 108 and the player's y 491 to 545.
source "$(dirname "$0")/lib/gametest.sh"

# The yellow top of a barrier, with a tolerance per channel (the hull's olive
# is gametest.sh's $hull).
barrier="140 117 40 20"

span() { "$px" span "$work/$1.ppm" "$2"; }
vspan() { "$px" vspan "$work/$1.ppm" "$2"; }
# Clicks and keys at xdotool's own pace. A click's barrier lands where the
# cursor stood as the button went down, whatever moves after it.
click() { xdotool click 1; }
# The game turns motion into a virtual cursor of its own. Where it went is read
# from the frame (put, below), whose measure of the cursor's centre can be off
# by a few pixels where bright effects lie near it: put corrects the move.
move() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.1; }
hold() { xdotool keydown "$1"; sleep 0.5; xdotool keyup "$1"; sleep 0.3; }
wheel() { local i; for i in $(seq 1 "$2"); do xdotool click "$1"; sleep 0.1; done; sleep 0.3; }
near() { (( $1 - $2 <= $3 && $2 - $1 <= $3 )); }  # near A B TOLERANCE

ke_start_game_800x600
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 800 && $HEIGHT == 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, expected 800x600"

# The first battle is on screen once row 200 and column 250 show the arena,
# both in one frame (later, smoke may drift over the arena's edge).
arenaShown() {
  read -r left right < <(span start 200)
  read -r top bottom < <(vspan start 250)
  near "$left" 128 4 && near "$right" 671 4 && near "$top" 28 4 && near "$bottom" 571 4
}
for _ in $(seq 1 100); do
  grab start
  arenaShown && break
  sleep 0.1
done
arenaShown || fail "row 200 shows $left to $right and column 250 $top to $bottom, not the arena"

# Both armies stand in their bases, and nothing of theirs in the field between.
enemies=$(count start 130 55 540 53 $hull)
players=$(count start 130 491 540 54 $hull)
field=$(count start 130 130 540 100 $hull)
(( enemies > 150 && players > 150 && field < 30 )) ||
  fail "tank hulls: $enemies in the enemy base, $players in the player's, $field in the field"

# The cursor starts at the window centre and follows the mouse into the margin.
locate() {  # locate FRAME: the cursor's centre into cx, cy (the only pure white above the HUD)
  read -r cx cy cn < <(spot "$1" 0 0 800 530 255 255 255 12)
  (( cn > 40 )) || fail "no cursor in frame $1"
}
locate start
near "$cx" 400 3 && near "$cy" 300 3 || fail "the cursor starts at $cx,$cy, not at the centre"
put() {  # put X Y FRAME: moves the cursor there (within 3 px), then grabs FRAME
  local i j x0 y0
  grab "$3"
  locate "$3"
  for i in 1 2 3 4 5 6; do
    near "$cx" "$1" 3 && near "$cy" "$2" 3 && return 0
    x0=$cx y0=$cy
    move $(( $1 - cx )) $(( $2 - cy ))
    for j in $(seq 1 30); do  # until a frame shows the move
      grab "$3"
      locate "$3"
      [[ $cx != "$x0" || $cy != "$y0" ]] && break
      sleep 0.1
    done
  done
  near "$cx" "$1" 3 && near "$cy" "$2" 3 || fail "the cursor stays at $cx,$cy, not $1,$2"
}
put 60 300 margin
(( $("$px" region "$work/start.ppm" 0 200 120 200 | cut -d' ' -f4) == 0 )) || fail "the margin was lit before the cursor came"

# The game's first click, on the strip, drops one barrier under the cursor;
# clicks beside the strip and above it drop nothing.
barrierAt() { count "$1" $(( $2 - 30 )) $(( $3 - 15 )) 60 30 $barrier; }  # barrierAt FRAME X Y
put 500 300 aim
bx=$cx by=$cy
click
put 660 300 beside
click
put 400 205 above
click
put 60 300 barrier
(( $(barrierAt margin 660 300) + $(barrierAt barrier 660 300) < 5 )) || fail "a click beside the strip dropped a barrier"
(( $(barrierAt margin 400 205) + $(barrierAt barrier 400 205) < 5 )) || fail "a click above the strip dropped a barrier"
(( $(barrierAt margin "$bx" "$by") < 5 )) || fail "the strip showed barrier colours before the click"
read -r x y n < <(spot barrier $(( bx - 30 )) $(( by - 15 )) 60 30 $barrier)
(( n > 15 )) && near "$x" "$bx" 4 && near "$y" "$by" 4 ||
  fail "barrier at $x,$y ($n px), expected under the cursor at $bx,$by"
(( $(count barrier 155 245 490 110 $barrier) - n < 20 )) || fail "more than one barrier appeared on the strip"

# Panning: d moves the eye +x (the arena slides left), a back; s moves it +z
# (the arena slides up), w back. The wheel zooms in and out about the centre.
pan() {  # pan KEY FRAME: the arena's edges after holding KEY
  hold "$1"
  grab "$2"
}
pan d right; read -r l1 r1 < <(span right 200)
(( l1 < left - 20 && r1 < right - 20 )) || fail "after d the arena spans $l1 to $r1 (was $left to $right)"
pan a back; read -r l2 r2 < <(span back 200)
(( l2 > l1 + 20 )) || fail "after a the arena's left edge is at $l2 (was $l1)"
pan s up; read -r t1 b1 < <(vspan up 400)
pan w down; read -r t2 b2 < <(vspan down 400)
read -r t0 b0 < <(vspan back 400)
(( b1 < b0 - 20 && b2 > b1 + 20 )) || fail "s then w: the arena's bottom edge went $b0, $b1, $b2"
read -r l0 r0 < <(span down 300)
wheel 4 5
grab zoomin; read -r l3 r3 < <(span zoomin 300)
(( r3 - l3 > r0 - l0 + 20 )) || fail "wheel up: arena $((r0 - l0)) px wide, now $((r3 - l3))"
wheel 5 10
grab zoomout; read -r l4 r4 < <(span zoomout 300)
(( r4 - l4 < r0 - l0 - 20 )) || fail "wheel down: arena $((r0 - l0)) px wide, now $((r4 - l4))"

# "/map 0" in the console starts a battle without enemies, which is won at
# once: the HUD says so, and space brings 10 enemies against the 10 survivors,
# all placed afresh (the camera, too, starts again).
armies() {  # armies FRAME: the enemy's and the player's hull pixels in their bases
  enemies=$(count "$1" 130 55 540 53 $hull)
  players=$(count "$1" 130 491 540 54 $hull)
}
hudText="235 235 235 15"
# The result line marks the new battle: the panned and zoomed view before it
# may show few hulls in the enemy base too.
xdotool key grave slash m a p space 0 Return
for _ in $(seq 1 50); do
  grab won
  (( $(count won 250 255 300 35 $hudText) > 100 )) && break
  sleep 0.1
done
(( $(count won 250 255 300 35 $hudText) > 100 )) || fail "no result line over the strip after the won battle"
armies won
(( enemies < 20 && players > 150 )) || fail "after /map 0: $enemies px of enemy hulls, $players of the player's"
xdotool key space
for _ in $(seq 1 50); do
  grab next
  armies next
  (( enemies > 150 )) && break
  sleep 0.1
done
(( enemies > 150 && players > 150 )) || fail "space after the victory: $enemies px of enemy hulls, $players of the player's"
(( $(count next 250 255 300 35 $hudText) < 20 )) || fail "the result line stayed after space"

kill -0 "$pid" 2>/dev/null || fail "the game ended on its own"
echo "PASS"
