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
