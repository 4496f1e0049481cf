#!/usr/bin/env bash
# The launcher window of the real binary under Xvfb: Run closes it and opens
# the game window with the chosen settings stored, or with a preferences file
# it could not read reported and left alone; Quit and closing the window end
# the process and leave the preferences file alone; without a display the
# program says so and ends.
set -euo pipefail
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xsession.sh"
source "$here/lib/launcher.sh"

work=$(mktemp -d)
KE_GAME_PID=""
cleanup() {
  [[ -n $KE_GAME_PID ]] && kill "$KE_GAME_PID" 2>/dev/null || true
  ke_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$work"/*.txt >&2 2>/dev/null || true
  exit 1
}

export HOME="$work/home with 'quotes' and \$(touch pwned)"
prefs="$HOME/Library/Preferences/BV preferences.ini"
mkdir -p "$(dirname "$prefs")"
export LP_NUM_THREADS=2
cd "$work"

# The process ends by itself within the wait; its status goes to $ended.
wait_ended() {
  local i
  for ((i = 0; i < 200; i++)); do
    kill -0 "$KE_GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$KE_GAME_PID" 2>/dev/null && fail "$1: the process did not end"
  ended=0
  wait "$KE_GAME_PID" || ended=$?
  KE_GAME_PID=""
}

# preferences TRILINEAR VBL: the file as the game writes it, 1024 x 768 windowed.
preferences() {
  printf '\n-[GRAPHICS]-\nScreen Width -> 1024\nScreen Height -> 768\nFullscreen -> 0\n'
  printf 'VBL Sync -> %s\nTrilinear Filtering -> %s\n' "$2" "$1"
  printf 'Compress Textures -> 0\nRendering Path -> -1\n\n-[INPUT]-\nInvert Y-Axis -> 0\n'
  printf '\n-[PLAYER]-\nPlayer Handle -> DefaultAlias\n'
}

# No display: a clear message and status 1, no hang.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$bin" 2>"$work/nodisplay.txt" || status=$?
[[ $status == 1 ]] || fail "without a display the status is $status, not 1"
grep -q "no X display" "$work/nodisplay.txt" || fail "without a display: $(cat "$work/nodisplay.txt")"

ke_start_xvfb 1024x768x24

# Stored values of the two switches do not reach the window: it starts with
# trilinear filtering on and VBL sync off. The player turns both over and runs.
preferences 0 1 >"$prefs"
ke_show_launcher "$bin" >"$work/run.txt" 2>&1 || fail "the launcher did not show"
xwininfo -id "$KE_LAUNCHER_WINDOW" | grep -q IsViewable || fail "the launcher is not on the screen"
# What the window shows: its texts, and one checked box (the theme's blue):
# trilinear filtering, the second box; after Alt+T and Alt+V the third, VBL sync.
checked_row() {  # the y of the checked box's centre, once the window has drawn one
  local i x y n
  for ((i = 0; i < 100; i++)); do
    "$xpixels" grab "$KE_LAUNCHER_WINDOW" "$work/launcher.ppm"
    read -r x y n < <("$xpixels" spot "$work/launcher.ppm" 0 0 400 300 53 132 228 40)
    (( n > 50 )) && [[ $y != "${1:-}" ]] && { echo "$y"; return; }
    sleep 0.1
  done
  echo none
}
xpixels=$(dirname "$bin")/tests/ke_xpixels
first=$(checked_row)
read -r _ _ text < <("$xpixels" spot "$work/launcher.ppm" 0 0 400 300 46 52 54 40)
(( text > 300 )) || fail "the launcher shows no text ($text dark pixels)"
ke_press_launcher t
ke_press_launcher v
second=$(checked_row "$first")
[[ $first != none && $second != none ]] && (( second - first > 15 )) ||
  fail "the checked box went from row $first to $second, not down one row"
ke_press_launcher r
ke_wait_launcher_gone || fail "Run did not close the launcher"
ke_wait_game_window || fail "Run did not open the game window"
size=$(xwininfo -id "$KE_GAME_WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $size == 1024x768 ]] || fail "the game window is $size, not the chosen 1024x768"
[[ "$(cat "$prefs")" == "$(preferences 0 1)" ]] || fail "after Run the preferences file holds: $(cat "$prefs")"
kill -0 "$KE_GAME_PID" || fail "the game ended"
ended=0
ke_end_game "$KE_GAME_PID" 2>>"$work/run.txt" || ended=$?
KE_GAME_PID=""
[[ $ended == 0 ]] || fail "the game ended with status $ended"

# A preferences file that cannot be read whole (one above the size bound,
# which root cannot read either) is reported on standard output as the
# launcher starts; Run starts the game all the same, says the file was left as
# it was, and leaves it.
{ preferences 0 1; head -c 1100000 /dev/zero | tr '\0' '\n'; } >"$prefs"
before=$(stat -c '%i %s %Y' "$prefs")
ke_show_launcher "$bin" >"$work/unread.txt" 2>&1 || fail "unread file: the launcher did not show"
grep -qxF "couldn't read prefs: $prefs: larger than 1048576 bytes" "$work/unread.txt" ||
  fail "the launcher did not report the file it could not read"
ke_press_launcher r
ke_wait_launcher_gone || fail "unread file: Run did not close the launcher"
ke_wait_game_window || fail "unread file: Run did not open the game window"
grep -qxF "prefs not saved: $prefs was left as it was, since it could not be read" "$work/unread.txt" ||
  fail "Run did not say the file was left as it was"
[[ $(stat -c '%i %s %Y' "$prefs") == "$before" ]] || fail "Run replaced the file it could not read"
ended=0
ke_end_game "$KE_GAME_PID" 2>>"$work/unread.txt" || ended=$?
KE_GAME_PID=""
[[ $ended == 0 ]] || fail "unread file: the game ended with status $ended"

# Quit, and closing the window as a window manager does, end the process and
# keep the file as it was.
printf 'Screen Width -> 640\nodd line\n' >"$prefs"
for how in quit close; do
  ke_show_launcher "$bin" >"$work/$how.txt" 2>&1 || fail "$how: the launcher did not show"
  ke_press_launcher t
  if [[ $how == quit ]]; then
    ke_press_launcher q
  else
    "$(dirname "$bin")/tests/ke_xclose" "$KE_LAUNCHER_WINDOW"
  fi
  wait_ended "$how"
  [[ $ended == 0 ]] || fail "$how ended with status $ended"
  [[ "$(cat "$prefs")" == "$(printf 'Screen Width -> 640\nodd line\n')" ]] || fail "$how changed the file"
done

[[ ! -e "$work/pwned" ]] || fail "a path reached a shell"
echo "launcher: ok"
