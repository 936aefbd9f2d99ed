#!/bin/sh
# Bounded differential test for CI: a few hundred programs per profile that
# vesk's features cover (see difftest.cfg), plus the regression programs.
#   tests/diff/run_sample.sh [VESK] [extra difftest options]
# Exit status non-zero on any failure. COUNT overrides the programs per profile.
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
vesk=${1:-$root/build/vesk}
[ $# -gt 0 ] && shift
count=${COUNT:-200}
seed=${SEED:-ci}
out=${OUT:-$root/build/difftest-sample}
rm -rf "$out"
exec python3 "$here/difftest.py" --vesk "$vesk" --count "$count" --seed "$seed" \
    --regressions --out "$out" "$@"
