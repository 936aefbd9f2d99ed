#!/bin/sh
# Times the decision heuristics on programs where choosing dominates: many undefined atoms
# and few conflicts (p/q/r below), and queens (long learned constraints). Prints, per
# program and heuristic option, vesk's and clasp's user time and their ratio, measured in
# the same run. Not a test: it asserts nothing.
#   bench/heuristic_scan.sh [VESK] [N]        N: atoms of p/1 (default 30000)
vesk=${1:-$(dirname "$0")/../build/vesk}
n=${2:-30000}
work=${WORK:-/tmp/vesk-heuristic-bench}
mkdir -p "$work"
pqr=$work/pqr-$n.smodels
[ -s "$pqr" ] || echo "p(1..$n). q(X) :- not r(X), p(X). r(X) :- not q(X), p(X)." | gringo -o smodels >"$pqr"
queens=$work/queens-60.smodels
shared=$(dirname "$0")/../../shared/bench
[ -s "$queens" ] || [ ! -d "$shared" ] ||
    gringo -o smodels "$shared/encodings/queens.lp" "$shared/instances/queens-60.lp" >"$queens"

utime() {  # user seconds of a command reading $1
    f=$1
    shift
    /usr/bin/time -f %U "$@" <"$f" 2>&1 >/dev/null | tail -1
}

for f in "$pqr" "$queens"; do
    [ -s "$f" ] || continue
    c=$(utime "$f" clasp -n 1)
    for h in "" --heuristic-berkminbalancedmo --heuristic-berkminmoms --heuristic-berkminlimitedactivity \
        --heuristic-prelookahead --heuristic-prelookaheadlight; do
        case "$f" in *queens*) [ -z "$h" ] || continue ;; esac
        v=$(utime "$f" "$vesk" --gringo -n 1 $h)
        printf '%-22s %-36s vesk %6ss clasp %6ss ratio %s\n' "$(basename "$f" .smodels)" "${h:-default}" "$v" "$c" \
            "$(echo "$v $c" | awk '{ printf "%.1f", ($2 > 0.005 ? $1 / $2 : $1 / 0.005) }')"
    done
done
