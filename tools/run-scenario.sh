#!/usr/bin/env bash
# Runs one headless scenario of the game against its own stand-in server: a
# fresh temporary database on a free loopback port, stopped afterwards.
#
#   tools/run-scenario.sh [options] SCRIPT [-- more game options]
#     --game FILE        the game program (build/fairy)
#     --server-bin FILE  the stand-in server (build/fairy-server)
#     --gate-bin FILE    the gate (build/fairy-gate), for --offline
#     --post PATH BODY   before the game starts, post BODY (URL-encoded) to PATH; repeatable
#     --offline N        the first N connections to the server go unanswered
#     --no-server        nothing listens at the game's server address
#     --base-path P      the game's base address gets P after the port (a wrong prefix)
# Exits with the game's status.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
game=$here/build/fairy
server_bin=$here/build/fairy-server
gate_bin=$here/build/fairy-gate
posts=()
offline=0
no_server=0
base_path=""
script=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --server-bin) server_bin=$2; shift 2 ;;
    --gate-bin) gate_bin=$2; shift 2 ;;
    --post) posts+=("$2" "$3"); shift 3 ;;
    --offline) offline=$2; shift 2 ;;
    --no-server) no_server=1; shift ;;
    --base-path) base_path=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "run-scenario: unknown option $1" >&2; exit 2 ;;
    *) script=$1; shift ;;
  esac
done
[ -n "$script" ] || { echo "run-scenario: no script given" >&2; exit 2; }

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Starts a program that prints "listening on ADDR:PORT"; sets $port.
start_listener() {
  local out=$1; shift
  "$@" >"$out" 2>"$out.err" &
  pids+=($!)
  for _ in $(seq 1 200); do
    if grep -q '^listening on ' "$out" 2>/dev/null; then
      port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$out" | head -n 1)
      return 0
    fi
    sleep 0.02
  done
  echo "run-scenario: $1 did not start:" >&2
  cat "$out.err" >&2
  exit 2
}

post() {
  local path=$1 body=$2
  exec 3<>"/dev/tcp/127.0.0.1/$server_port"
  printf 'POST /%s HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s' \
    "$path" "${#body}" "$body" >&3
  cat <&3 >/dev/null
  exec 3>&-
}

if [ "$no_server" = 1 ]; then
  # A port that was free a moment ago; nothing listens there now.
  start_listener "$tmp/probe" "$server_bin" --port 0 --db "$tmp/probe.db" --fast-hash
  game_port=$port
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
else
  start_listener "$tmp/server" "$server_bin" --port 0 --db "$tmp/game.db" --fast-hash
  server_port=$port
  for ((i = 0; i < ${#posts[@]}; i += 2)); do post "${posts[i]}" "${posts[i+1]}"; done
  game_port=$server_port
  if [ "$offline" -gt 0 ]; then
    start_listener "$tmp/gate" "$gate_bin" --target "$server_port" --refuse "$offline"
    game_port=$port
  fi
fi

set +e
"$game" --headless --script "$script" --server "http://127.0.0.1:$game_port/$base_path" "$@"
status=$?
set -e
exit $status
