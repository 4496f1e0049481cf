# Sourced by whole-program tests. The game opens its launcher window first; its
# Run button starts the game. These functions start the binary and work the
# launcher with real X events (xdotool) on $DISPLAY, every wait bounded.
#
#   ke_launch_game BIN [ARGS...]   start BIN ARGS, press Run, wait until the
#                                  launcher is gone and the game window shows
#   ke_show_launcher BIN [ARGS...] start BIN ARGS and wait for the launcher window
#   ke_press_launcher KEY          Alt+KEY in the launcher: r Run, q Quit,
#                                  s Server Browser; f, t, v toggle Fullscreen,
#                                  Trilinear filtering, VBL sync; m the mode popup
#   ke_wait_launcher_gone          wait until the launcher window has closed
#   ke_wait_game_window            wait for the game window, sets KE_GAME_WINDOW
#   ke_end_game PID                end the running game as the system asks a
#                                  program to end, wait for it; its exit status
#   ke_wait_game_exit PID          wait for the game to end by itself; its status
#
# They set KE_GAME_PID (the game's process) and KE_LAUNCHER_WINDOW, and return
# 1 with a message on standard error when a wait runs out (KE_WAIT_SECONDS, 20
# by default). The game writes its preferences under $HOME: give it a temporary
# HOME first (export HOME=$(mktemp -d)). Standard output and error of the game
# go where the caller's go unless redirected around the call.
#
# Every game process a test starts is ended and its exit status checked: in a
# sanitized build (-DKE_SANITIZE=ON) a leak at exit or a fault shows only
# there. script/test names the build's one suppression file for the leak
# checker; a sanitizer's report ends the process with status 23, apart from
# the game's own 0 and 1.

KE_LAUNCHER_TITLE="Brassvale Launcher"
KE_GAME_TITLE="Brassvale"
KE_SANITIZER_STATUS=23

for ke_options in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  export "$ke_options=${!ke_options:+${!ke_options}:}exitcode=$KE_SANITIZER_STATUS"
done
unset ke_options

# ke_wait_window TITLE: the id of the first mapped window with exactly TITLE.
# A search gives up at once when a window it looks at is destroyed meanwhile
# (the launcher's, as the game's opens), so each search is one look, repeated
# until the wait runs out.
ke_wait_window() {
  local id="" end=$((SECONDS + ${KE_WAIT_SECONDS:-20}))
  while [[ -z $id ]] && ((SECONDS < end)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [[ -n $id ]] || sleep 0.1
  done
  echo "$id"
}

ke_show_launcher() {
  "$@" &
  KE_GAME_PID=$!
  KE_LAUNCHER_WINDOW=$(ke_wait_window "$KE_LAUNCHER_TITLE")
  if [[ -z $KE_LAUNCHER_WINDOW ]]; then
    echo "ke_show_launcher: no launcher window within ${KE_WAIT_SECONDS:-20} s" >&2
    return 1
  fi
}

ke_press_launcher() {
  xdotool windowfocus --sync "$KE_LAUNCHER_WINDOW" && xdotool key --clearmodifiers "alt+$1"
}

ke_wait_launcher_gone() {
  local i
  for ((i = 0; i < ${KE_WAIT_SECONDS:-20} * 10; i++)); do
    xwininfo -id "$KE_LAUNCHER_WINDOW" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  echo "ke_wait_launcher_gone: the launcher window is still open" >&2
  return 1
}

ke_wait_game_window() {
  KE_GAME_WINDOW=$(ke_wait_window "$KE_GAME_TITLE")
  if [[ -z $KE_GAME_WINDOW ]]; then
    echo "ke_wait_game_window: no game window within ${KE_WAIT_SECONDS:-20} s" >&2
    return 1
  fi
}

ke_launch_game() {
  ke_show_launcher "$@" && ke_press_launcher r && ke_wait_launcher_gone && ke_wait_game_window
}

# ke_wait_game_exit PID: waits for the game to end by itself; its exit status.
# A game still running after the wait is killed and counts as failed.
ke_wait_game_exit() {
  local pid=$1 i status=0
  for ((i = 0; i < ${KE_WAIT_SECONDS:-20} * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "ke_wait_game_exit: the game did not end within ${KE_WAIT_SECONDS:-20} s" >&2
    return 1
  fi
  wait "$pid" || status=$?
  if ((status == KE_SANITIZER_STATUS)); then
    echo "ke_wait_game_exit: the game ended with a sanitizer's report (status $status)" >&2
  elif ((status != 0)); then
    echo "ke_wait_game_exit: the game ended with status $status" >&2
  fi
  return "$status"
}

# SIGTERM: once the game runs, SDL turns it into a quit event, and the game
# ends through its own exit (status 0) as when its window is closed.
ke_end_game() {
  kill -TERM "$1" 2>/dev/null || true
  ke_wait_game_exit "$1"
}
