#!/usr/bin/env python3
"""A large random ground program as readable ASP text, for reading time and memory.

  bench/bigprogram.py [--rules R] [--seed S] > big.lp
  gringo -o smodels big.lp > big.sm   (or --output=intermediate for aspif)

R rules over R/4 choice atoms x(i) and R/4 derived atoms y(i): a choice rule per x,
normal rules y(i) :- x(j), not x(k), y(l) (a positive loop through y is possible), and a
few short constraints (about one per 40 atoms: easy to satisfy, so the search is short
and the run measures reading).
"""

import argparse
import random


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rules", type=int, default=1000000)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    n = max(4, a.rules // 4)
    out = []
    out.append("{ x(1..%d) }." % n)
    left = a.rules - n
    constraints = n // 40
    for _ in range(left - constraints):
        i, j, k, l = (rng.randint(1, n) for _ in range(4))
        if rng.random() < 0.5:
            out.append("y(%d) :- x(%d), not x(%d), y(%d)." % (i, j, k, l))
        else:
            out.append("y(%d) :- x(%d), not x(%d)." % (i, j, k))
    for _ in range(constraints):
        i, j, k = (rng.randint(1, n) for _ in range(3))
        out.append(":- x(%d), not x(%d), y(%d)." % (i, j, k))
    print("\n".join(out))


if __name__ == "__main__":
    main()
