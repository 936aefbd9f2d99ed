#!/usr/bin/env python3
"""Writes the larger optimisation instances of the corpus (seeded, reproducible).

  examples/gen_opt.py vc N EDGES SEED          > vc-N.lp        (for vertexcover.lp)
  examples/gen_opt.py vcw N EDGES SEED         > vcw-N.lp       (for vertexcover2.lp)
  examples/gen_opt.py facility SITES CUSTOMERS CAP SEED > ...   (for facility.lp)

vc: a random graph on N vertices with EDGES distinct edges.
vcw: the same graph as vc with the same arguments, and a weight 1..9 per vertex.
facility: every customer has a distance 1..9 to every site; a site serves at
most CAP customers. Level 2 counts the open sites, level 1 sums the distances.
"""

import random
import sys


def vc(n, m, seed):
    rng = random.Random("vc:%d:%d:%d" % (n, m, seed))
    edges = set()
    while len(edges) < m:
        u, v = rng.sample(range(1, n + 1), 2)
        edges.add((min(u, v), max(u, v)))
    out = ["%% random graph: %d vertices, %d edges, seed %d" % (n, m, seed), "vertex(1..%d)." % n]
    out += ["edge(%d,%d)." % e for e in sorted(edges)]
    return "\n".join(out) + "\n"


def vcw(n, m, seed):
    rng = random.Random("vcw:%d:%d:%d" % (n, m, seed))
    weights = " ".join("weight(%d,%d)." % (v, rng.randint(1, 9)) for v in range(1, n + 1))
    return vc(n, m, seed) + weights + "\n"


def facility(sites, customers, cap, seed):
    rng = random.Random("facility:%d:%d:%d:%d" % (sites, customers, cap, seed))
    out = ["%% %d sites, %d customers, capacity %d, seed %d" % (sites, customers, cap, seed),
           "site(1..%d)." % sites, "customer(1..%d)." % customers]
    for c in range(1, customers + 1):
        out.append(" ".join("dist(%d,%d,%d)." % (c, f, rng.randint(1, 9)) for f in range(1, sites + 1)))
    out.append(":- site(F), #count { C : serve(C,F) } > %d." % cap)
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) >= 1 and argv[0] == "vc" and len(argv) == 4:
        sys.stdout.write(vc(*map(int, argv[1:])))
    elif len(argv) >= 1 and argv[0] == "vcw" and len(argv) == 4:
        sys.stdout.write(vcw(*map(int, argv[1:])))
    elif len(argv) >= 1 and argv[0] == "facility" and len(argv) == 5:
        sys.stdout.write(facility(*map(int, argv[1:])))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
