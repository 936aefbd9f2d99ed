#!/bin/sh
# Bounded differential test for CI: a few hundred programs per profile that
# vesk's features cover (see difftest.cfg), plus the regression programs, then
# a few programs per profile in each reasoning mode (every input format).
#   tests/diff/run_sample.sh [VESK] [extra difftest options]
# Exit status non-zero on any failure. COUNT overrides the programs per profile,
# MODE_COUNT those of each reasoning mode (0 skips the modes).
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
vesk=${1:-$root/build/vesk}
[ $# -gt 0 ] && shift
count=${COUNT:-200}
mode_count=${MODE_COUNT:-10}
seed=${SEED:-ci}
out=${OUT:-$root/build/difftest-sample}
rm -rf "$out"
status=0
if [ "$mode_count" -gt 0 ]; then
    for mode in brave cautious project optN; do
        mkdir -p "$out/$mode"
        python3 "$here/difftest.py" --vesk "$vesk" --count "$mode_count" --seed "$seed" \
            --mode "$mode" --out "$out/$mode" "$@" > "$out/$mode/log.txt" || status=1
        sed -n "/^FAIL/p; /^bad input/p; s/^difftest:/difftest --mode $mode:/p" "$out/$mode/log.txt"
    done
fi
python3 "$here/difftest.py" --vesk "$vesk" --count "$count" --seed "$seed" \
    --regressions --out "$out" "$@" || status=1
exit $status
