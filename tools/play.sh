#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and plays it: the stand-in
# game server runs on a free loopback port with its database in the user's
# data folder, and the game's window is pointed at it. Extra options go to
# the game (see build/fairy --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target fairy fairy-server fairy_sounds

data="${XDG_DATA_HOME:-$HOME/.local/share}/fairy"
mkdir -p "$data"
out=$(mktemp)
build/fairy-server --port 0 --db "$data/fairy.db" >"$out" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$out"' EXIT
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$out" | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || { echo "play: the game server did not start" >&2; exit 1; }
  sleep 0.05
done
[ -n "$port" ] || { echo "play: the game server did not start" >&2; exit 1; }
echo "play: the game server listens on http://127.0.0.1:$port/ with its database in $data/fairy.db"
build/fairy --server "http://127.0.0.1:$port/" "$@"
