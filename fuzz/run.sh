#!/usr/bin/env bash
# Builds the three reader fuzzers and runs them side by side for SECONDS each (default 600),
# then replays the grown corpora through a sanitizer build of the whole solver.
# Findings land in fuzz/out/ as crash-*, leak-* or timeout-* files.
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${1:-600}
out="$here/out"
mkdir -p "$out/native" "$out/gringo" "$out/aspif"
command -v clang++ >/dev/null || { echo "fuzz/run.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }
sh "$here/build.sh" "$out/bin"
cp -n "$here"/corpus/native/* "$out/native/" 2>/dev/null || true
cp -n "$here"/corpus/gringo/* "$out/gringo/" 2>/dev/null || true
cp -n "$here"/corpus/aspif/* "$out/aspif/" 2>/dev/null || true
pids=()
for f in native gringo aspif; do
    "$out/bin/fuzz_$f" -close_fd_mask=3 -max_total_time="$seconds" -max_len=20000 \
        -artifact_prefix="$out/$f-" "$out/$f" > "$out/$f.log" 2>&1 &
    pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for f in native gringo aspif; do tail -n 1 "$out/$f.log"; done
asan="$root/build-asan"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$(nproc)" --target vesk >/dev/null
"$here/replay.sh" "$asan/vesk" native "$out/native" || status=1
"$here/replay.sh" "$asan/vesk" gringo "$out/gringo" || status=1
"$here/replay.sh" "$asan/vesk" aspif "$out/aspif" || status=1
exit $status
