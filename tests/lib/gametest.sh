# Sourced by whole-program tests that play the real game at 800x600 under an X
# server of their own and judge it from the window's pixels. After sourcing:
#   game      the binary (the script's first argument)
#   px        the pixel reader (tests/ke_xpixels beside the binary)
#   work      a temporary folder, also the game's HOME; removed at exit
#   pid       the game's process once started; at exit it is ended (see
#             ke_end_game) and a script that passed fails unless the game
#             ended with status 0
#   window    the game window once started
#   fail MSG          prints MSG and the end of the game's output, exits 1
#   ke_start_game_800x600 [ARGS]  X server, preferences of 800x600, launcher, Run
#   grab FRAME        reads the window into $work/FRAME.ppm
#   count FRAME X Y W H R G B TOL   pixels of that colour in the rectangle
#   spot FRAME X Y W H R G B TOL    their centre and number: "X Y N"
#   wait_for SECONDS WHAT TEST...   grabs frame "now" until TEST holds; fails with WHAT
#   hull              the olive top of a tank hull: "R G B TOL" for count
#   enemyHulls FRAME  its pixels in the enemy base (with tanks at its edges whole)
#   barRed FRAME      the mean red under the console bar (y 548 to 566)
#   isOpen, isClosed  the console bar shows in frame "now", or does not
# The 800x600 window shows the 1024x768 canvas at 0.78 px a unit: the console
# bar lies at y 545 to 569, the enemy base at y 55 to 108.
set -euo pipefail
game=$1
ke_tests_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
px=$(dirname "$game")/tests/ke_xpixels
source "$ke_tests_lib/xsession.sh"
source "$ke_tests_lib/launcher.sh"

work=$(mktemp -d)
pid=""
window=""
ke_game_test_cleanup() {
  local status=$?
  if [[ -n $pid ]] && ! ke_end_game "$pid" 2>>"$work/out" && ((status == 0)); then
    echo "FAIL: the checks passed, but the game did not end well" >&2
    echo "--- game output:" >&2
    tail -40 "$work/out" >&2
    status=1
  fi
  pid=""
  ke_stop_xvfb
  rm -rf "$work"
  exit "$status"
}
trap ke_game_test_cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- game output:" >&2; tail -20 "$work/out" >&2 || true; exit 1; }

ke_start_game_800x600() {
  ke_start_xvfb 800x600x24  # the launcher offers the screen's modes: this one
  mkdir -p "$work/Library/Preferences"
  printf '\n-[GRAPHICS]-\nScreen Width -> 800\nScreen Height -> 600\n' >"$work/Library/Preferences/BV preferences.ini"
  export HOME=$work
  ke_launch_game "$game" "$@" >"$work/out" 2>&1 || { pid=$KE_GAME_PID; fail "no game window appeared"; }
  pid=$KE_GAME_PID
  window=$KE_GAME_WINDOW
}

grab() { "$px" grab "$window" "$work/$1.ppm" || fail "cannot read the window"; }
count() { "$px" spot "$work/$1.ppm" "${@:2}" | cut -d' ' -f3; }
spot() { "$px" spot "$work/$1.ppm" "${@:2}"; }
wait_for() {
  local seconds=$1 what=$2 i
  shift 2
  for ((i = 0; i < seconds * 10; i++)); do
    grab now
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}

hull="110 123 72 10"
enemyHulls() { count "$1" 90 25 620 105 $hull; }
barRed() { "$px" region "$work/$1.ppm" 200 548 400 18 | cut -d' ' -f1; }
isOpen() { (( $(barRed now) < 55 )); }
isClosed() { (( $(barRed now) > 65 )); }
