#!/bin/sh
# phone_sign_in.sh SERVER GAME SCRIPT DIR [--headless]
# Plays SCRIPT on a fresh save against `slots-server` on a free loopback port.
# At the script's "# the code arrives" line it reads the code the server
# texted from its outbox, as the player reads the message, and types it.
set -eu
server=$1 game=$2 script=$3 dir=$4 flag=${5:-}
marker='^# the code arrives'
rm -rf "$dir"
mkdir -p "$dir/server" "$dir/game"
cd "$dir"
"$server" --data "$dir/server" --port 0 --insecure-fast-hashing >server.out 2>server.log &
server_pid=$!
game_pid=
stop() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
}
trap stop EXIT
# Waits up to 60 s for the shell command $1 to hold while both processes live.
await() {
  n=0
  until eval "$1"; do
    kill -0 "$server_pid" 2>/dev/null || { echo "slots-server ended"; cat server.log; exit 1; }
    [ -z "$game_pid" ] || kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early"; exit 1; }
    n=$((n + 1))
    [ "$n" -lt 600 ] || { echo "gave up waiting for: $1"; exit 1; }
    sleep 0.1
  done
}
await 'grep -q "^listening on [0-9]*$" server.out'
port=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' server.out)
mkfifo commands
# A device in Britain: its country heads the phone panel's list.
SLOTS_ACCOUNT_URL="http://127.0.0.1:$port" SLOTS_DATA_DIR="$dir/game" LANG=en_GB.UTF-8 \
  "$game" $flag --script - <commands &
game_pid=$!
exec 3>commands
sed "/$marker/q" "$script" >&3
await 'grep -q " +447700900123 " server/outbox.txt 2>/dev/null'
code=$(grep " +447700900123 " server/outbox.txt | tail -n 1 | grep -o '[0-9]\{6\}$')
echo "type $code" >&3
sed "1,/$marker/d" "$script" >&3
exec 3>&-
status=0
wait "$game_pid" || status=$?
game_pid=
exit "$status"
