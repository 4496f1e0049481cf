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

# wait_line FILE TEXT: waits (at most 15 s) until FILE holds the line TEXT.
wait_line() {
  local i
  for i in $(seq 1 150); do
    grep -qxF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$(basename "$1") never said '$2'"
}
# count_lines FILE TEXT: how many lines of FILE are exactly TEXT.
count_lines() { grep -cxF -- "$2" "$1" 2>/dev/null || true; }

start_probe() {  # start_probe NAME MODE: a probe in the background, its lines in NAME.log
  "$probe" "$2" 200 >"$work/$1.log" 2>&1 &
  probe_pid=$!
  pids+=("$probe_pid")
}

# A key pressed and released in different steps of the game (a step is 10 ms).
press() { xdotool keydown "$1"; sleep 0.04; xdotool keyup "$1"; sleep 0.04; }
keysym() {
  case $1 in
    " ") echo space ;; "/") echo slash ;; ".") echo period ;; "'") echo apostrophe ;;
    *) echo "$1" ;;
  esac
}
# console LINE: types LINE into the open console and runs it with Return.
console() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  local i
  for ((i = 0; i < ${#1}; i++)); do press "$(keysym "${1:i:1}")"; done
  press Return
}

launch() {  # launch [ARGS...]: the game through its launcher, its output in game.log
  ke_launch_game "$game" "$@" >>"$work/game.log" 2>&1 || fail "no game window appeared"
  pids+=("$KE_GAME_PID")
  game_pid=$KE_GAME_PID
  window=$KE_GAME_WINDOW
  sleep 0.5
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  press grave  # the console opens and stays open: running a line leaves it so
}
quit_game() { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; }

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
console "hello host"
wait_line "$work/server.log" "chat hello host"
console "/say two  words"
wait_line "$work/server.log" "chat two  words"
console "/leave"
wait_line "$work/server.log" left
console "/connect 127.0.0.1"
for _ in $(seq 1 150); do (( $(count_lines "$work/server.log" joined) == 2 )) && break; sleep 0.1; done
(( $(count_lines "$work/server.log" joined) == 2 )) || fail "\"/connect\" did not join again"
console "/disconnect"
for _ in $(seq 1 150); do (( $(count_lines "$work/server.log" left) == 2 )) && break; sleep 0.1; done
(( $(count_lines "$work/server.log" left) == 2 )) || fail "\"/disconnect\" did not leave"
console "/homebase"
for _ in $(seq 1 150); do (( $(count_lines "$work/server.log" joined) == 3 )) && break; sleep 0.1; done
(( $(count_lines "$work/server.log" joined) == 3 )) || fail "\"/homebase\" did not join this machine"
quit_game
kill "$server_pid" 2>/dev/null || true

# Hosting a public game.
start_probe master master
wait_line "$work/master.log" ready
launch
console "/serve"
wait_line "$work/master.log" "listing 50850 Name=Probe Tester's Game;Player Limit=16;Player Count=1;"
wait_line "$work/master.log" pong
start_probe client client
wait_line "$work/client.log" connected
sleep 0.3  # the host sees the player a moment after the player sees the host
console "hi joiner"
wait_line "$work/client.log" "chat hi joiner"
console "/leave"
wait_line "$work/master.log" "withdraw 50850"
wait_line "$work/client.log" left
quit_game
echo "network: joined, chatted, hosted, listed and withdrew"
