#!/usr/bin/env python3
"""Answer sets of a small ground program by the definition.

Reads the smodels format (rule types 1, 2, 3, 5, 6, 8, symbol table, compute
statement). A candidate set M of atoms is an answer set when M satisfies the
program and M is a minimal model of the reduct of the program by M:
  basic/disjunctive rule  H :- B+, not B-   ->  H :- B+        if B- misses M
  choice rule {H} :- B+, not B-            ->  h :- B+ (h in H and M) if B- misses M
  weight rule h :- k [B+=w, not B-=v]       ->  h :- k' [B+=w], k' = k - (weights of B- missing M)
Minimize statements give each answer set a cost vector (highest priority,
i.e. the last statement, first), as clasp prints it.

  brute.py FILE.smodels          print every answer set (projected on shown atoms)
  brute.py --check "a b" FILE    is there an answer set whose shown atoms are a b?
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smodels  # noqa: E402

MAX_ATOMS = 24


class TooBig(Exception):
    pass


def _body_sum(r, T):
    """Weight of the satisfied body literals of r in the set T."""
    s = 0
    for a, w in zip(r.pos, r.wpos):
        if a in T:
            s += w
    for a, w in zip(r.neg, r.wneg):
        if a not in T:
            s += w
    return s


def _body_holds(r, T):
    if r.kind in ("card", "weight"):
        return _body_sum(r, T) >= r.bound
    return all(a in T for a in r.pos) and not any(a in T for a in r.neg)


def satisfies(prog, M):
    for r in prog.rules:
        if r.kind in ("min", "choice"):
            continue
        if _body_holds(r, M) and not any(h in M for h in r.head):
            return False
    if any(a not in M for a in prog.bplus):
        return False
    if any(a in M for a in prog.bminus):
        return False
    return True


def reduct(prog, M):
    """Positive rules (head list, positive atoms with weights, bound)."""
    out = []
    for r in prog.rules:
        if r.kind == "min":
            continue
        if r.kind in ("card", "weight"):
            k = r.bound - sum(w for a, w in zip(r.neg, r.wneg) if a not in M)
            out.append((list(r.head), list(zip(r.pos, r.wpos)), k))
            continue
        if any(a in M for a in r.neg):
            continue
        body = [(a, 1) for a in r.pos]
        if r.kind == "choice":
            for h in r.head:
                if h in M:
                    out.append(([h], body, len(body)))
        else:
            out.append((list(r.head), body, len(body)))
    return out


def _least_model(red):
    T = set()
    changed = True
    while changed:
        changed = False
        for head, body, k in red:
            if head and head[0] not in T and sum(w for a, w in body if a in T) >= k:
                T.add(head[0])
                changed = True
    return T


def _smaller_model_exists(red, M):
    """Is there a model N of the positive program red with N a proper subset of M?"""
    order = sorted(M)
    rules = []
    for head, body, k in red:
        if sum(w for a, w in body if a in M) < k:
            continue  # body false under every subset of M
        rules.append(([h for h in head if h in M], [(a, w) for a, w in body if a in M], k))
    val = {}

    def violated():
        for head, body, k in rules:
            lo = sum(w for a, w in body if val.get(a) is True)
            if lo >= k and all(val.get(h) is False for h in head):
                return True
        return False

    def rec(i, dropped):
        if violated():
            return False
        if i == len(order):
            return dropped
        a = order[i]
        for v in (False, True):
            val[a] = v
            if rec(i + 1, dropped or not v):
                return True
            del val[a]
        return False

    return rec(0, False)


def is_answer_set(prog, M):
    if not satisfies(prog, M):
        return False
    red = reduct(prog, M)
    if all(len(h) <= 1 for h, _, _ in red):
        return _least_model(red) == M
    return not _smaller_model_exists(red, M)


def cost(prog, M):
    vec = []
    for r in prog.minimize():
        c = sum(w for a, w in zip(r.pos, r.wpos) if a in M)
        c += sum(w for a, w in zip(r.neg, r.wneg) if a not in M)
        vec.append(c)
    return list(reversed(vec))


def _candidates(prog, atoms, fixed):
    """Assignments of atoms (list) extending fixed (dict) that satisfy the program classically."""
    atoms = [a for a in atoms if a not in fixed]
    pos_of = {a: i for i, a in enumerate(atoms)}
    checks = [[] for _ in range(len(atoms) + 1)]
    for r in prog.rules:
        if r.kind in ("min", "choice"):
            continue
        last = max([pos_of.get(a, -1) for a in r.atoms()] + [-1])
        checks[last + 1].append(r)
    M = {a for a, v in fixed.items() if v}
    fixed_false = {a for a, v in fixed.items() if not v}
    for a in prog.bplus:
        if a in fixed_false:
            return
    sys.setrecursionlimit(10000)

    def ok(i):
        for r in checks[i]:
            if _body_holds(r, M) and not any(h in M for h in r.head):
                return False
        return True

    def rec(i):
        if not ok(i):
            return
        if i == len(atoms):
            yield set(M)
            return
        a = atoms[i]
        if a in prog.bminus or a == 1:
            yield from rec(i + 1)
            return
        M.add(a)
        yield from rec(i + 1)
        M.discard(a)
        if a not in prog.bplus:
            yield from rec(i + 1)

    yield from rec(0)


def answer_sets(prog, limit=MAX_ATOMS):
    """All answer sets as (frozenset of shown names, cost vector)."""
    atoms = [a for a in prog.all_atoms() if any(a in r.atoms() for r in prog.rules) or a in prog.symbols]
    if len(atoms) > limit:
        raise TooBig("%d atoms" % len(atoms))
    out = []
    for M in _candidates(prog, atoms, {}):
        if is_answer_set(prog, M):
            out.append((frozenset(prog.symbols[a] for a in M if a in prog.symbols), cost(prog, M)))
    return out


def projections(prog, shown, limit=MAX_ATOMS):
    """Answer sets whose shown atoms are exactly the names in shown."""
    by_name = {n: a for a, n in prog.symbols.items()}
    if any(n not in by_name for n in shown):
        return []
    fixed = {a: (n in shown) for a, n in prog.symbols.items()}
    hidden = [a for a in prog.all_atoms() if a not in fixed and any(a in r.atoms() for r in prog.rules)]
    if len(hidden) > limit:
        raise TooBig("%d hidden atoms" % len(hidden))
    out = []
    for M in _candidates(prog, hidden, fixed):
        if is_answer_set(prog, M):
            out.append((frozenset(shown), cost(prog, M)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("file")
    ap.add_argument("--check", metavar="ATOMS", help="blank-separated shown atoms of one candidate")
    ap.add_argument("--limit", type=int, default=MAX_ATOMS)
    a = ap.parse_args()
    prog = smodels.parse_file(a.file)
    try:
        if a.check is not None:
            res = projections(prog, set(a.check.split()), a.limit)
            print("yes" if res else "no")
            for _, c in res[:1]:
                if c:
                    print("cost", " ".join(map(str, c)))
            return 0 if res else 1
        res = answer_sets(prog, a.limit)
    except TooBig as e:
        print("too big:", e, file=sys.stderr)
        return 2
    for s, c in sorted(res, key=lambda x: sorted(x[0])):
        print("{" + ", ".join(sorted(s)) + "}" + ("  cost " + " ".join(map(str, c)) if c else ""))
    print("answer sets:", len(res))
    return 0


if __name__ == "__main__":
    sys.exit(main())
