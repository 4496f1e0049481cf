#!/usr/bin/env bash
# The real game over the network, on 127.0.0.1 and the game's fixed ports,
# against ke_netprobe on the other end, driven through the console with real
# X events. First the game joins ("-c", "/connect", "/homebase") and chats
# (plain lines and "/say") with a probe server, and leaves ("/leave",
# "/disconnect"). Then it hosts ("/serve"): it lists itself with a probe master
# server (rules "Name", "Player Limit", "Player Count"), answers its ping, chats
# with a probe client and withdraws the listing on "/leave".
#
# The ports are fixed, so one run at a time on this machine holds them: the
# test waits (bounded) for a lock that other runs of it take too.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
probe=$(dirname "$game")/tests/ke_netprobe
source "$here/lib/xsession.sh"
source "$here/lib/launcher.sh"

exec 9>"${TMPDIR:-/tmp}/brassvale-game-ports.lock"
flock -w 240 9 || { echo "FAIL: the game's ports stayed taken by another run" >&2; exit 1; }
# The lock is this script's alone (9>&- below): a game or probe left running by
# a run that went wrong must not hold it for every later run.

work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  ke_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  local f
  for f in "$work"/*.log; do echo "--- $(basename "$f"):" >&2; tail -20 "$f" >&2; done
  exit 1
}

# has FILE TEXT [COUNT]: FILE holds the line TEXT at least COUNT (1) times.
has() { (( $(grep -cxF -- "$2" "$1" 2>/dev/null || true) >= ${3:-1} )); }
# wait_line FILE TEXT [COUNT]: waits (at most 15 s) until has FILE TEXT COUNT.
wait_line() {
  local i
  for i in $(seq 1 150); do
    has "$@" && return 0
    sleep 0.1
  done
  fail "$(basename "$1") never said '$2' ${3:-1} times"
}

start_probe() {  # start_probe NAME MODE: a probe in the background, its lines in NAME.log
  "$probe" "$2" 200 >"$work/$1.log" 2>&1 9>&- &
  probe_pid=$!
  pids+=("$probe_pid")
}

# run LINE FILE TEXT [COUNT]: types LINE into the open console at xdotool's
# own pace and runs it with Return; waits until FILE holds TEXT COUNT times
# (see has).
run() {
  local line=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool type "$line"
  xdotool key Return
  wait_line "$@"
}

launch() {  # launch [ARGS...]: the game through its launcher, its output in game.log
  ke_launch_game "$game" "$@" >>"$work/game.log" 2>&1 9>&- || fail "no game window appeared"
  pids+=("$KE_GAME_PID")
  game_pid=$KE_GAME_PID
  window=$KE_GAME_WINDOW
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  # The console opens and stays open: running a line leaves it so.
  xdotool key grave
}
quit_game() { ke_end_game "$game_pid" 2>>"$work/game.log" || fail "the game ended with status $?"; }

ke_start_xvfb 800x600x24
mkdir -p "$work/Library/Preferences"
printf '\n-[GRAPHICS]-\nScreen Width -> 800\nScreen Height -> 600\n\n-[PLAYER]-\nPlayer Handle -> Probe Tester\n' \
  >"$work/Library/Preferences/BV preferences.ini"
export HOME=$work

# Joining.
start_probe server server
server_pid=$probe_pid
wait_line "$work/server.log" ready
launch -c 127.0.0.1
wait_line "$work/server.log" joined
run "hello host" "$work/server.log" "chat hello host"
run "/say two  words" "$work/server.log" "chat two  words"
run "/leave" "$work/server.log" left
run "/connect 127.0.0.1" "$work/server.log" joined 2
run "/disconnect" "$work/server.log" left 2
run "/homebase" "$work/server.log" joined 3
quit_game
kill "$server_pid" 2>/dev/null || true

# Hosting a public game.
start_probe master master
wait_line "$work/master.log" ready
launch
run "/serve" "$work/master.log" "listing 50850 Name=Probe Tester's Game;Player Limit=16;Player Count=1;"
wait_line "$work/master.log" pong
start_probe client client
wait_line "$work/client.log" connected
run "hi joiner" "$work/client.log" "chat hi joiner"
run "/leave" "$work/master.log" "withdraw 50850"
wait_line "$work/client.log" left
quit_game
echo "network: joined, chatted, hosted, listed and withdrew"
