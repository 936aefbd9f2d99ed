#!/usr/bin/env python3
"""Convert a ground program from the smodels format to vesk's native format.

  smodels2native.py [IN.smodels|-] [-o OUT]

Smodels atom k becomes native atom k-1 (atom 1, the false atom, becomes the
placeholder 0). Shown atoms keep their names; every other atom is hidden.
  basic / disjunctive rule   rule record (code 1); one-literal rules become
                             fixed atoms (codes 2, 3, 4)
  choice rule {H} :- B       per head atom h and a fresh hidden atom h':
                             h :- B, not h'.   h' :- not h.
  cardinality / weight rule  a fresh aggregate atom g (type 2 in the atom table
                             with aggregates), a count (10) or sum (11) record
                             on g, and the rule  h :- g.
  minimize statement i       one weak constraint (15) per literal, level i+1
                             (the last statement has the highest priority);
                             every other negated literal w: not a becomes
                             -w: a plus a constant w (a weak constraint
                             without literals), unless --no-negative-weights
  compute statement          B+ -> true unsupported (3), B- -> false (4)
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smodels  # noqa: E402

NO_UPPER = 2147483647


def convert(prog, negative_weights=True):
    nid = lambda a: a - 1  # noqa: E731
    next_id = [prog.max_atom]  # first fresh native id (native ids 0..max_atom-1 taken)
    kinds = {}                 # native id -> table type (0 atom, 1 in aggregate set, 2 aggregate atom)

    def fresh(kind=0):
        v = next_id[0]
        next_id[0] += 1
        kinds[v] = kind
        return v

    records = []
    true_sup, true_unsup, false_atoms = [], [], []
    empty_constraint = [False]

    def emit_rule(heads, pos, neg):
        """heads, pos, neg: native ids; writes a rule or a fixed atom."""
        if 0 in pos:
            return  # the body contains the false atom
        pos = list(dict.fromkeys(pos))
        neg = list(dict.fromkeys(a for a in neg if a != 0))
        if set(pos) & set(neg):
            return  # the body never holds
        heads = list(dict.fromkeys(h for h in heads if h != 0))
        if set(heads) & set(pos):
            return  # a head atom in the positive body: always satisfied
        # a head atom whose negation is in the body cannot be supported by the rule
        heads = [h for h in heads if h not in neg]
        lits = [-h for h in heads] + pos + [-a for a in neg]
        if not lits:
            empty_constraint[0] = True
        elif len(lits) == 1:
            if heads:
                true_sup.append(heads[0])
            elif pos:
                false_atoms.append(pos[0])
            else:
                true_unsup.append(neg[0])
        else:
            records.append("1 %d %d %s" % (len(lits), len(heads), " ".join(map(str, lits))))

    aggs = []
    for r in prog.rules:
        if r.kind in ("basic", "disj"):
            emit_rule([nid(h) for h in r.head], [nid(a) for a in r.pos], [nid(a) for a in r.neg])
        elif r.kind == "choice":
            pos = [nid(a) for a in r.pos]
            neg = [nid(a) for a in r.neg]
            for h in r.head:
                h = nid(h)
                if h == 0:
                    continue
                hb = fresh()
                emit_rule([h], pos, neg + [hb])
                emit_rule([hb], [], [h])
        elif r.kind in ("card", "weight"):
            elems = [(nid(a), w) for a, w in zip(r.pos, r.wpos) if w != 0 and a != 1]
            elems += [(-nid(a), w) for a, w in zip(r.neg, r.wneg) if w != 0 and a != 1]
            # not (false atom) always holds
            bound = r.bound - sum(w for a, w in zip(r.neg, r.wneg) if a == 1)
            head = [nid(h) for h in r.head]
            if bound <= 0:
                emit_rule(head, [], [])
                continue
            if not elems or sum(w for _, w in elems) < bound:
                continue  # the body never holds
            g = fresh(2)
            for a, _ in elems:
                kinds.setdefault(abs(a), 1)
                if kinds[abs(a)] == 0:
                    kinds[abs(a)] = 1
            aggs.append((g, bound, elems, r.kind == "card" and not r.neg))
            emit_rule(head, [g], [])
    negated = 0
    for level, r in enumerate(prog.minimize(), start=1):
        before = len(records)
        for a, w in list(zip(r.pos, r.wpos)) + [(-a, w) for a, w in zip(r.neg, r.wneg)]:
            if abs(a) == 1:
                if abs(a) == 1 and a < 0 and w != 0:
                    # not (false atom) always holds: a constant cost
                    c = fresh()
                    true_sup.append(c)
                    records.append("15 %d %d 1 %d" % (w, level, c))
                continue
            if a < 0 and negative_weights:
                negated += 1
                if negated % 2:
                    # w * [not a] = w + (-w) * [a]: a negative weight on a and a
                    # constant w (a weak constraint without literals)
                    records.append("15 %d %d 1 %d" % (-w, level, nid(-a)))
                    records.append("15 %d %d 0" % (w, level))
                    continue
            lit = nid(a) if a > 0 else -nid(-a)
            records.append("15 %d %d 1 %d" % (w, level, lit))
        if len(records) == before:
            # every statement is a level, also one without a literal that can hold
            records.append("15 0 %d 0" % level)
    for a in prog.bplus:
        if a != 1:
            true_unsup.append(nid(a))
    for a in prog.bminus:
        if a != 1:
            false_atoms.append(nid(a))
    if empty_constraint[0]:
        c = fresh()
        true_sup.append(c)
        false_atoms.append(c)

    for a in range(1, next_id[0]):
        kinds.setdefault(a, 0)
    out = ["0 2 0", "-5", "0 0"]
    for a in range(1, next_id[0]):
        name = prog.symbols.get(a + 1, "") if a < prog.max_atom else ""
        k = kinds[a]
        if k == 2:
            out.append("%d 2" % a)
        elif name:
            out.append("%d %d  %s" % (a, k, name))
        else:
            out.append("%d %d" % (a, k))
    out.append("-4")
    out.append(str(next_id[0]))
    for g, bound, elems, is_count in aggs:
        if is_count:
            out.append("10 %d %d %d %d %s" % (g, bound, NO_UPPER, len(elems), " ".join(str(a) for a, _ in elems)))
        else:
            pairs = " ".join("%d %d" % (abs(a), w if a > 0 else -w) for a, w in elems)
            out.append("11 %d %d %d %d %s" % (g, bound, NO_UPPER, len(elems), pairs))
    out.extend(records)
    if true_sup:
        out.append("2 %d %s" % (len(true_sup), " ".join(map(str, true_sup))))
    if true_unsup:
        out.append("3 %d %s" % (len(true_unsup), " ".join(map(str, true_unsup))))
    if false_atoms:
        out.append("4 %d %s" % (len(false_atoms), " ".join(map(str, false_atoms))))
    return "\n".join(out) + "\n"


def linear_cost_bound(levels):
    """1 + the largest linear cost of weak constraints {level: [weights]}, as the
    builder computes it (a negative weight counts with its absolute value)."""
    running = 1
    for level in sorted(levels):
        mult = running
        for w in levels[level]:
            running += mult * abs(w)
    return running


def native_weak_levels(text):
    """{level: [weights]} of the weak-constraint records of a native program."""
    levels = {}
    lines = text.split("\n")
    start = lines.index("-4") + 2 if "-4" in lines else 0  # records follow the atom table
    for line in lines[start:]:
        f = line.split()
        if len(f) >= 3 and f[0] == "15":
            levels.setdefault(int(f[2]), []).append(int(f[1]))
    return levels


def smodels_weak_levels(prog):
    """{level: [weights]} of the weak constraints that `vesk --gringo` makes of the
    minimize statements (statement i is level i + 1)."""
    levels = {}
    for i, r in enumerate(prog.minimize(), start=1):
        levels[i] = [w for a, w in zip(r.pos, r.wpos) if a != 1] + list(r.wneg)
    return levels


def effective_levels(prog):
    """Indices of the minimize statements that give vesk a weak-constraint level: all of them."""
    return list(range(len(prog.minimize())))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("input", nargs="?", default="-")
    ap.add_argument("-o", "--output")
    ap.add_argument("--no-negative-weights", action="store_true",
                    help="keep negated minimize literals with their positive weights")
    a = ap.parse_args()
    text = convert(smodels.parse_file(a.input), not a.no_negative_weights)
    if a.output:
        with open(a.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
