#!/usr/bin/env python3
"""Renumber the atoms of an smodels program at random and shuffle its rules.

  bench/renumber.py FILE SEED > OUT
  bench/renumber.py --check PROGRAM.lp [INSTANCE.lp] ...   clasp's verdict unchanged

The program means the same: atom 1 (gringo's false atom) keeps its number, every other
atom gets another one (a permutation drawn from SEED), the rules come in a shuffled
order, and the minimize statements and the external records keep their order among
themselves (it carries their priorities and which record of an atom is the last). A
search that decides by atom number, or meets the rules in their order, meets the same
program in another order: the spread of its times over a few seeds says how much of a
single timing is the luck of one numbering.
"""

import random
import subprocess
import sys


def renumber(text, seed):
    rng = random.Random(seed)
    lines = text.split("\n")
    i = 0
    rules = []
    while lines[i].strip() != "0":
        if lines[i].strip():
            rules.append([int(x) for x in lines[i].split()])
        i += 1
    i += 1
    symbols = []
    while lines[i].strip() != "0":
        if lines[i].strip():
            number, _, name = lines[i].strip().partition(" ")
            symbols.append((int(number), name))
        i += 1
    rest = " ".join(lines[i + 1:]).split()

    def atoms_of(r):
        t = r[0]
        if t == 1:
            return [r[1]] + r[4:4 + r[2]]
        if t == 2:
            return [r[1]] + r[5:5 + r[2]]
        if t in (3, 8):
            nh = r[1]
            return r[2:2 + nh] + r[4 + nh:4 + nh + r[2 + nh]]
        if t == 5:
            return [r[1]] + r[5:5 + r[3]]
        if t == 6:
            return r[4:4 + r[2]]
        if t in (91, 92):
            return [r[1]]
        raise ValueError("rule type %d" % t)

    highest = 1
    for r in rules:
        highest = max([highest] + atoms_of(r))
    for a, _ in symbols:
        highest = max(highest, a)
    for tok in rest:
        if tok not in ("B+", "B-"):
            highest = max(highest, int(tok))
    ids = list(range(2, highest + 1))
    shuffled = ids[:]
    rng.shuffle(shuffled)
    m = dict(zip(ids, shuffled))
    m[1] = 1
    m[0] = 0

    def mapped(r):
        t = r[0]
        out = list(r)
        if t == 1:
            out[1] = m[r[1]]
            out[4:4 + r[2]] = [m[a] for a in r[4:4 + r[2]]]
        elif t == 2:
            out[1] = m[r[1]]
            out[5:5 + r[2]] = [m[a] for a in r[5:5 + r[2]]]
        elif t in (3, 8):
            nh = r[1]
            n = r[2 + nh]
            out[2:2 + nh] = [m[a] for a in r[2:2 + nh]]
            out[4 + nh:4 + nh + n] = [m[a] for a in r[4 + nh:4 + nh + n]]
        elif t == 5:
            out[1] = m[r[1]]
            out[5:5 + r[3]] = [m[a] for a in r[5:5 + r[3]]]
        elif t == 6:
            out[4:4 + r[2]] = [m[a] for a in r[4:4 + r[2]]]
        elif t in (91, 92):
            out[1] = m[r[1]]
        return out

    ordinary = [mapped(r) for r in rules if r[0] not in (6, 91, 92)]
    rng.shuffle(ordinary)
    kept_order = [mapped(r) for r in rules if r[0] in (6, 91, 92)]
    out = [" ".join(map(str, r)) for r in ordinary + kept_order] + ["0"]
    out += ["%d %s" % (m[a], name) for a, name in symbols] + ["0"]
    tail = [t if t in ("B+", "B-") else str(m[int(t)]) for t in rest]
    # B+ ... 0 B- ... 0 models: one token a line, as gringo writes them.
    out += tail
    return "\n".join(out) + "\n"


def clasp_verdict(text):
    """clasp's answer on an smodels text: the result line, the number of answer sets, the optimum."""
    p = subprocess.run(["clasp", "-q", "0", "--opt-mode=optN"], input=text, capture_output=True, text=True)
    keep = ("SATISFIABLE", "UNSATISFIABLE", "OPTIMUM FOUND", "Models", "Optimization", "Optimal")
    verdict = [line.split(":")[0].strip() + ":" + line.partition(":")[2].split("(")[0].strip()
               for line in map(str.strip, p.stdout.splitlines()) if line.startswith(keep)]
    # Optimising, the answer sets found on the way depend on the order; the optimal ones do not.
    if any(v.startswith("Optimization") for v in verdict):
        verdict = [v for v in verdict if not v.startswith("Models")]
    return verdict


def check(lp_files):
    """Grounds the program and compares clasp's verdict before and after three renumberings."""
    p = subprocess.run(["gringo", "-o", "smodels"] + lp_files, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit("gringo failed: " + p.stderr)
    before = clasp_verdict(p.stdout)
    for seed in (1, 2, 3):
        after = clasp_verdict(renumber(p.stdout, seed))
        if after != before:
            sys.exit("renumber.py: seed %d changes %s: %s against %s" % (seed, " ".join(lp_files), after, before))
    print("renumber.py: %s: %s under 3 renumberings" % (" ".join(lp_files), "; ".join(before)))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "--check":
        check(sys.argv[2:])
        sys.exit(0)
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().split("\n")[2].strip())
    with open(sys.argv[1]) as f:
        sys.stdout.write(renumber(f.read(), int(sys.argv[2])))
