#!/usr/bin/env bash
# Runs a vesk binary (best a sanitizer build) over every file of a fuzz corpus, through
# the whole pipeline: reader, builder, propagation and search. Every run must end by
# itself with one of vesk's exit statuses and without a sanitizer report.
# Usage: fuzz/replay.sh VESK native|gringo|aspif DIR [SECONDS]
set -u
vesk=$1 format=$2 dir=$3 limit=${4:-8}
export vesk format limit
one() {
    local f=$1 args=(-n 1 --time-limit=$((limit / 2)))
    [ "$format" = gringo ] && args+=(--gringo)
    local err rc
    err=$(timeout -s KILL "$limit" "$vesk" "${args[@]}" "$f" 2>&1 >/dev/null)
    rc=$?
    case $rc in
        0|1|10|20|30|65) ;;
        *) echo "FAIL exit $rc: $f"; return ;;
    esac
    if grep -q -E 'ERROR: AddressSanitizer|runtime error:|LeakSanitizer' <<<"$err"; then
        echo "FAIL sanitizer report: $f"; return
    fi
    echo ok
}
export -f one
results=$(find "$dir" -maxdepth 1 -type f -print0 | xargs -0 -n 1 -P "$(nproc)" bash -c 'one "$0"')
grep '^FAIL' <<<"$results"
passed=$(grep -c '^ok$' <<<"$results")
failed=$(grep -c '^FAIL' <<<"$results")
echo "replay $format: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
