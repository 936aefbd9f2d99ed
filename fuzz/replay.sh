#!/usr/bin/env bash
# Runs a vesk binary (best a sanitizer build) over every file of a fuzz corpus, through
# the whole pipeline: reader, builder, propagation and search. Every run must end by
# itself with one of vesk's exit statuses and without a sanitizer report.
# Usage: fuzz/replay.sh VESK native|gringo DIR [SECONDS]
set -u
vesk=$1 format=$2 dir=$3 limit=${4:-5}
args=(-n 1)
[ "$format" = gringo ] && args+=(--gringo)
bad=0 runs=0
for f in "$dir"/*; do
    [ -f "$f" ] || continue
    runs=$((runs + 1))
    err=$(timeout -s KILL "$limit" "$vesk" "${args[@]}" --time-limit=$((limit - 2 > 0 ? limit - 2 : 1)) "$f" 2>&1 >/dev/null)
    rc=$?
    case $rc in
        0|1|10|20|30|65) ;;
        *) echo "exit $rc: $f"; bad=$((bad + 1)); continue ;;
    esac
    if grep -q -E 'ERROR: AddressSanitizer|runtime error:|LeakSanitizer' <<<"$err"; then
        echo "sanitizer report: $f"; bad=$((bad + 1))
    fi
done
echo "replay: $((runs - bad)) passed, $bad failed"
[ "$bad" -eq 0 ]
