#!/usr/bin/env bash
# Typing into the console of the real game in a battle big enough that a frame
# takes longer than a keystroke ("/map 400": 400 enemy tanks against 10), with
# real X events: a line typed at xdotool's own speed, each key down and up
# within a few milliseconds, draws exactly the pixels of the same line typed
# with every key held a quarter of a second; so does the line typed while the
# game is stopped, all of it then reaching one step of the game. A quick
# Ctrl+Q ends the game with status 0.
#
# The camera is first raised until the arena's bottom edge is well above the
# console bar, so that only black margin lies behind the bar and its pixels
# show nothing but the line. The 800x600 window shows the 1024x768 canvas at
# 0.78 px a unit: the bar lies at y 545 to 569, the line from x 58; the
# frame counter, further right on the same row, is left out.
source "$(dirname "$0")/lib/gametest.sh"

line="/say Hello brave new world"
lineBox="39 545 580 25"  # the prompt and the line, not the frame counter

lineInk() { count "$1" $lineBox 255 255 255 40; }
# lineDiffers A B: pixels of the bar's line that differ between frames A and B.
lineDiffers() { "$px" changed "$work/$1.ppm" "$work/$2.ppm" $lineBox 0; }
# settled FRAME: grabs FRAME once the line has stayed the same for two seconds.
settled() {
  local i same=0
  grab "$1"
  for i in $(seq 1 120); do
    sleep 0.5
    grab settle
    if (( $(lineDiffers "$1" settle) == 0 )); then
      (( ++same < 4 )) || return 0
    else
      same=0
      mv "$work/settle.ppm" "$work/$1.ppm"
    fi
  done
  fail "the console line kept changing"
}
# showsHeld FRAME WHAT: waits (at most 30 s) until the line of frame FRAME is
# the held one's, then until it has settled, and checks it stayed so.
showsHeld() {
  local i
  for i in $(seq 1 300); do
    grab "$1"
    (( $(lineDiffers held "$1") == 0 )) && break
    sleep 0.1
  done
  (( $(lineDiffers held "$1") == 0 )) ||
    fail "$2, the line differs from the one typed with held keys in $(lineDiffers held "$1") pixels"
  settled "$1"
  (( $(lineDiffers held "$1") == 0 )) || fail "$2, the line went on to change"
}
keysym() {
  case $1 in
    " ") echo space ;; "/") echo slash ;;
    *) echo "$1" ;;
  esac
}
# typeHeld TEXT: every key held a quarter of a second, Shift around capitals.
typeHeld() {
  local i c
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    if [[ $c == [A-Z] ]]; then
      xdotool keydown shift keydown "$c"; sleep 0.25; xdotool keyup "$c" keyup shift
    else
      xdotool keydown "$(keysym "$c")"; sleep 0.25; xdotool keyup "$(keysym "$c")"
    fi
    sleep 0.05
  done
}
emptyLine() {
  xdotool key Down
  wait_for 20 "Down did not empty the line" eval '(( $(lineInk now) <= prompt ))'
}

export LP_NUM_THREADS=2  # tests run side by side: the renderer shares the cores
ke_start_game_800x600
wait_for 20 "the first battle never showed" eval '(( $(enemyHulls now) > 150 ))'

# The big battle; the console closes when it starts.
xdotool key grave
wait_for 20 "backquote did not open the console" isOpen
xdotool type "/map 400"
xdotool key Return
wait_for 60 "\"/map 400\" left the console open" isClosed
wait_for 20 "the enemy base of \"/map 400\" is not full" eval '(( $(enemyHulls now) > 3000 ))'

# q held raises the camera until the arena ends above y 470.
xdotool keydown q
arenaEnds() {
  local top bottom
  read -r top bottom < <("$px" vspan "$work/now.ppm" 400)
  (( bottom > 0 && bottom < 470 ))
}
wait_for 60 "holding q did not raise the camera" arenaEnds
xdotool keyup q
(( $("$px" region "$work/now.ppm" $lineBox | cut -d' ' -f4) == 0 )) || fail "the margin behind the bar is lit"

# Over the black margin the bar darkens nothing: the prompt shows it open.
xdotool key grave
wait_for 20 "backquote did not open the console" eval '(( $(lineInk now) > 3 ))'
grab open
prompt=$(lineInk open)
(( prompt > 3 && prompt < 40 )) || fail "the open console shows $prompt white pixels, not the prompt alone"

typeHeld "$line"
settled held
(( $(lineInk held) > prompt + 300 )) || fail "the line typed with held keys shows only $(lineInk held) white pixels"

emptyLine
xdotool type "$line"
showsHeld quick "typed at xdotool's speed"

# All of it while the game is stopped: on waking, one step gets every event.
kill -STOP "$pid"
xdotool key Down
xdotool type "$line"
kill -CONT "$pid"
showsHeld stopped "typed while the game was stopped"

# A quick Ctrl+Q quits, also while the console is open.
xdotool key ctrl+q
status=0
ke_wait_game_exit "$pid" 2>>"$work/out" || status=$?
pid=""
(( status == 0 )) || fail "a quick Ctrl+Q did not end the game with status 0 (status $status)"
echo "PASS"
