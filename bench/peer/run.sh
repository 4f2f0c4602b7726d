#!/usr/bin/env bash
# The peer column of the benches: the same workloads on Godot 3 headless (Debian's godot3-server,
# whose 3D physics runs on Bullet too), each in its own process, with the empty frame taken off.
# Not part of ./test; install the peer with `apt-get install -y godot3-server` first.
#   bench/peer/run.sh            prints one line per workload
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
godot="$(command -v godot3-server || command -v godot3 || true)"
if [ -z "$godot" ]; then
    echo "bench/peer: godot3-server is not installed (apt-get install -y godot3-server)" >&2
    exit 1
fi
run() { "$godot" --path "$here" --fixed-fps 60 -s peer.gd -- "$@" 2>/dev/null | grep -E 'frame_us|live_ms'; }
frame_us() { run "$@" | sed -E 's/.*frame_us=([0-9.]+).*/\1/'; }
empty="$(frame_us empty)"
echo "empty frame: ${empty} us"
net() {
    local label="$1"; shift
    local line; line="$(run "$@")"
    local us; us="$(sed -E 's/.*frame_us=([0-9.]+).*/\1/' <<<"$line")"
    local extra; extra="$(sed -nE 's/.*(asleep=[0-9]+).*/ \1/p' <<<"$line")"
    awk -v l="$label" -v u="$us" -v e="$empty" -v x="$extra" 'BEGIN { printf "%-44s %10.1f us/frame%s\n", l, u - e, x }'
}
net "update dispatch, 10,000 nodes" dispatch 10000
net "update dispatch, 1,000 nodes" dispatch 1000
net "routines resumed every frame, 1,000" routines 1000
net "routines resumed every frame, 100" routines 100
net "timed waits re-armed every frame, 1,000" timed 1000
net "2,000 static colliders, nothing moving" static 2000
net "2,000 static colliders, one other moving" static_moving 2000
net "settled pile of 5,000 boxes (a step)" pile 5000
net "5,000 moving bodies (a step)" moving 5000
run load 10000 | sed -E 's/load objects=([0-9]+) live_ms=([0-9.]+)/scene load of \1 objects to live            \2 ms/'
