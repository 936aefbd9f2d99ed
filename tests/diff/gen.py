#!/usr/bin/env python3
"""Seeded random generator of small propositional ASP programs (gringo text).

  gen.py --profile NAME --seed N [--count K] [--out DIR]
  gen.py --list

The same (profile, seed) always gives the same program: each program draws
from random.Random("profile:seed"). Programs have a few atoms and rules, so
that clasp enumerates every answer set in milliseconds. One rule per line
(the shrinker deletes lines).
"""

import argparse
import os
import random
import sys

ATOMS = "abcdefghijkmnpqrstuvwxyz"


class R:
    """A rule: kind in rule|disj|choice|constraint|weak|external|project; body literals are
    (atom, positive). An external carries its initial value in `weak` (None for the default)."""

    def __init__(self, kind, head=(), body=(), aggs=(), weak=None, bounds=None):
        self.kind = kind
        self.head = list(head)
        self.body = list(body)
        self.aggs = list(aggs)      # (func, [(weight, atom, positive)], op, bound)
        self.weak = weak            # (weight, level)
        self.bounds = bounds        # choice bounds (lo, hi) or None

    def pos_atoms(self):
        out = [a for a, p in self.body if p]
        for _, elems, _, _ in self.aggs:
            out += [a for _, a, p in elems if p]
        return out

    def text(self, key):
        parts = [("" if p else "not ") + a for a, p in self.body]
        for func, elems, op, bound in self.aggs:
            el = []
            for i, (w, a, p) in enumerate(elems):
                t = ("%d,e%d" % (w, i)) if func == "#sum" else "e%d" % i
                el.append("%s: %s%s" % (t, "" if p else "not ", a))
            parts.append("%s{%s} %s %d" % (func, "; ".join(el), op, bound))
        body = ", ".join(parts)
        if self.kind == "external":
            return "#external %s.%s" % (self.head[0], " [%s]" % self.weak if self.weak else "")
        if self.kind == "project":
            return "#project %s." % self.head[0]
        if self.kind == "minimize":
            el = []
            for i, (w, level, lits) in enumerate(self.weak):
                cond = ", ".join(("" if p else "not ") + a for a, p in lits)
                el.append("%d@%d,m%d,%d: %s" % (w, level, key, i, cond))
            return "#minimize { %s }." % "; ".join(el)
        if self.kind == "weak":
            return ":~ %s. [%d@%d, w%d]" % (body, self.weak[0], self.weak[1], key)
        if self.kind == "constraint":
            return ":- %s." % body
        if self.kind == "choice":
            h = "{%s}" % "; ".join(self.head)
            if self.bounds:
                h = "%d %s %d" % (self.bounds[0], h, self.bounds[1])
        else:
            h = "; ".join(self.head)
        return h + (" :- " + body if body else "") + "."


def _sccs(atoms, rules):
    """Strongly connected components of the positive dependency graph (body -> head)."""
    succ = {a: set() for a in atoms}
    for r in rules:
        if r.kind in ("rule", "disj", "choice"):
            for b in r.pos_atoms():
                for h in r.head:
                    succ[b].add(h)
    index, low, comp, stack, on = {}, {}, {}, [], set()
    counter = [0]

    def strong(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in succ[v]:
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            while True:
                w = stack.pop()
                on.discard(w)
                comp[w] = v
                if w == v:
                    break

    for a in atoms:
        if a not in index:
            strong(a)
    cyclic = {a for a in atoms if a in succ[a]}
    sizes = {}
    for a, c in comp.items():
        sizes[c] = sizes.get(c, 0) + 1
    cyclic |= {a for a in atoms if sizes[comp[a]] > 1}
    return comp, cyclic


def properties(atoms, rules):
    comp, cyclic = _sccs(atoms, rules)
    hcf = True
    for r in rules:
        if r.kind == "disj":
            cs = [comp[h] for h in r.head if h in cyclic]
            if len(cs) != len(set(cs)):
                hcf = False
    choice_in_cycle = any(r.kind == "choice" and any(h in cyclic for h in r.head) for r in rules)
    agg_in_loop = False
    for r in rules:
        for _, elems, _, _ in r.aggs:
            if any(p and a in cyclic and any(comp[a] == comp.get(h) for h in r.head) for _, a, p in elems):
                agg_in_loop = True
    return {"tight": not cyclic, "hcf": hcf, "choice_in_cycle": choice_in_cycle, "agg_in_loop": agg_in_loop}


class Gen:
    def __init__(self, rng):
        self.rng = rng
        self.n = rng.randint(3, 8)
        self.atoms = list(ATOMS[:self.n])

    def lit(self, candidates, neg_p=0.35, atoms=None):
        rng = self.rng
        if candidates and rng.random() >= neg_p:
            return (rng.choice(candidates), True)
        return (rng.choice(atoms or self.atoms), False)

    def body(self, lo, hi, pos_from, neg_p=0.35):
        k = self.rng.randint(lo, hi)
        out = []
        for _ in range(k):
            l = self.lit(pos_from, neg_p)
            if l not in out:
                out.append(l)
        return out

    def below(self, head, tight):
        """Atoms allowed in positive bodies of rules with these heads."""
        if not tight:
            return self.atoms
        m = min(self.atoms.index(h) for h in head)
        return self.atoms[:m]

    def normal(self, tight):
        h = self.rng.choice(self.atoms)
        return R("rule", [h], self.body(0, 3, self.below([h], tight)))

    def fact(self):
        return R("rule", [self.rng.choice(self.atoms)])

    def constraint(self):
        return R("constraint", body=self.body(1, 3, self.atoms))

    def choice(self, tight, with_body=None):
        k = self.rng.randint(1, min(3, self.n))
        head = self.rng.sample(self.atoms, k)
        if with_body is None:
            with_body = self.rng.random() < 0.5
        body = self.body(1, 2, self.below(head, tight)) if with_body else []
        return R("choice", head, body)

    def disj(self, tight):
        k = self.rng.randint(2, min(3, self.n))
        head = self.rng.sample(self.atoms, k)
        return R("disj", head, self.body(0, 3, self.below(head, tight)))

    def aggregate(self, pos_from, func=None):
        rng = self.rng
        func = func or rng.choice(["#count", "#sum"])
        k = rng.randint(1, 4)
        elems = []
        for _ in range(k):
            a, p = self.lit(pos_from, 0.4)
            w = 1 if func == "#count" else rng.choice([1, 1, 2, 3, -1, -2])
            elems.append((w, a, p))
        op = rng.choice([">=", ">=", ">=", ">", "<=", "<", "=", "!="])
        total = sum(abs(w) for w, _, _ in elems)
        bound = rng.randint(-1 if func == "#sum" else 0, total)
        return (func, elems, op, bound)

    def agg_rule(self, tight):
        rng = self.rng
        if rng.random() < 0.25:
            return R("constraint", body=self.body(0, 1, self.atoms), aggs=[self.aggregate(self.atoms)])
        h = rng.choice(self.atoms)
        pf = self.below([h], tight)
        return R("rule", [h], self.body(0, 1, pf), aggs=[self.aggregate(pf or None)])

    def weak(self, levels, weights):
        return R("weak", body=self.body(1, 3, self.atoms), weak=(self.rng.choice(weights), self.rng.choice(levels)))


def _mix(g, tight, choice=0, disj=0, normal=0, cons=0, facts=0, aggs=0):
    rules = []
    for kind, cnt in (("choice", choice), ("disj", disj), ("normal", normal), ("cons", cons),
                      ("fact", facts), ("agg", aggs)):
        for _ in range(cnt):
            if kind == "choice":
                rules.append(g.choice(tight))
            elif kind == "disj":
                rules.append(g.disj(tight))
            elif kind == "normal":
                rules.append(g.normal(tight))
            elif kind == "cons":
                rules.append(g.constraint())
            elif kind == "fact":
                rules.append(g.fact())
            else:
                rules.append(g.agg_rule(tight))
    g.rng.shuffle(rules)
    return rules


def _externals(g):
    """Externals over some atoms, each with a random initial value. An atom with rules
    keeps only its rules; there it is declared false (the default) or released,
    since which of its rules count as defining it differs between solvers (clasp
    drops rules whose bodies its preprocessing finds false, depending on the order
    of the statements)."""
    rng = g.rng
    rules = _mix(g, False, choice=rng.randint(0, 2), normal=rng.randint(1, 5), cons=rng.randint(0, 2))
    heads = {h for r in rules for h in r.head}
    for a in rng.sample(g.atoms, rng.randint(1, min(4, g.n))):
        values = [None, "false", "release"] + ([] if a in heads else ["true", "free", "free"])
        rules.append(R("external", [a], weak=rng.choice(values)))
    rng.shuffle(rules)
    return rules


def _weak_profile(g, levels, weights, n):
    r = g.rng
    rules = _mix(g, True, choice=r.randint(1, 3), normal=r.randint(1, 4), cons=r.randint(0, 2))
    rules += [g.weak(levels, weights) for _ in range(n)]
    return rules


def build(profile, rng):
    """Rules of one program; retries until the profile's property holds."""
    for _ in range(200):
        g = Gen(rng)
        r = rng.randint
        if profile == "normal":
            rules = _mix(g, True, normal=r(2, 9))
        elif profile == "constraints":
            rules = _mix(g, True, normal=r(2, 7), cons=r(1, 3))
        elif profile == "choice":
            rules = _mix(g, True, choice=r(1, 3), normal=r(0, 5), cons=r(0, 2))
            if rng.random() < 0.5:
                rules.append(g.choice(True, with_body=False))
        elif profile == "disjunction":
            rules = _mix(g, True, disj=r(1, 3), normal=r(1, 5), cons=r(0, 2))
        elif profile == "hcf-recursion":
            rules = _mix(g, False, disj=r(0, 2), normal=r(2, 8), cons=r(0, 1))
        elif profile == "disjunctive-cycles":
            rules = _mix(g, False, disj=r(1, 3), normal=r(2, 7), cons=r(0, 1))
        elif profile == "choice-in-cycles":
            rules = _mix(g, False, choice=r(1, 3), normal=r(2, 7), cons=r(0, 2))
        elif profile == "aggregates":
            rules = _mix(g, True, choice=r(1, 3), normal=r(0, 3), aggs=r(1, 3))
            if rng.random() < 0.2:
                c = g.choice(True, with_body=False)
                lo = rng.randint(0, len(c.head))
                c.bounds = (lo, rng.randint(lo, len(c.head)))
                rules.append(c)
        elif profile == "aggregates-in-loops":
            rules = _mix(g, False, choice=r(0, 2), normal=r(1, 4), aggs=r(1, 3))
        elif profile == "weak-one":
            rules = _weak_profile(g, [rng.choice([-3, 0, 1])], [-2, 0, 1, 2, 3, 5], r(1, 5))
        elif profile == "weak-levels":
            rules = _weak_profile(g, [-2, 0, 1, 2, 3, 7], [0, 1, 2, 3], r(2, 6))
        elif profile == "weak-negative":
            rules = _weak_profile(g, [-1, 1, 2], [-3, -1, 0, 1, 2, 4], r(2, 6))
        elif profile == "weak-huge":
            rules = _weak_profile(g, [1, 2, 3], [0, 70000, 300000, -1000000, 1000000, 4000000], r(3, 7))
        elif profile in ("large", "large-weak"):
            # more atoms and conflicts, for restarts, deletion and the heuristics
            g.n = r(12, len(ATOMS))
            g.atoms = list(ATOMS[:g.n])
            rules = _mix(g, False, choice=r(1, 3), normal=r(2, g.n // 2), disj=r(0, 2), aggs=r(0, 2))
            rules.append(R("choice", g.atoms))
            for _ in range(r(g.n + g.n // 5, 2 * g.n)):
                rules.append(R("constraint", body=g.body(2, 3, g.atoms, 0.5)))
            if profile == "large-weak":
                rules += [g.weak([-1, 1, 2, 3], [0, 1, 2, 5, 70000, -300000, 4000000]) for _ in range(r(3, 10))]
        elif profile == "sat":
            # random 3-SAT near the threshold under a choice rule: hundreds of
            # conflicts, so restarts and deletion of learned constraints happen
            g.n = r(50, 70)
            g.atoms = ["x%d" % i for i in range(g.n)]
            rules = [R("choice", g.atoms)] + _mix(g, False, normal=r(0, 4))
            for _ in range(int(4.3 * g.n)):
                rules.append(R("constraint", body=[(a, rng.random() < 0.5) for a in rng.sample(g.atoms, 3)]))
        elif profile == "externals":
            rules = _externals(g)
        elif profile == "projection":
            # the answer sets stay those of the program without the statements
            rules = _mix(g, False, choice=r(1, 3), normal=r(1, 5), disj=r(0, 1), cons=r(0, 2))
            rules += [R("project", [a]) for a in rng.sample(g.atoms, r(1, min(3, g.n)))]
            rng.shuffle(rules)
        elif profile == "priorities":
            # minimize statements whose elements have priorities as written (0 and
            # negative ones too) and weights of any sign and 0
            rules = _mix(g, True, choice=r(1, 3), normal=r(1, 4), cons=r(0, 2))
            for _ in range(r(1, 3)):
                elems = [(rng.choice([-2, -1, 0, 1, 3]), rng.choice([-3, -1, 0, 2, 5]), g.body(1, 2, g.atoms))
                         for _ in range(r(1, 4))]
                rules.append(R("minimize", weak=elems))
        elif profile == "facts":
            rules = _mix(g, False, facts=r(1, 5), normal=r(1, 6), choice=r(0, 1), cons=r(0, 2))
        else:
            raise ValueError("unknown profile " + profile)
        p = properties(g.atoms, rules)
        ok = {
            "hcf-recursion": not p["tight"] and p["hcf"],
            "disjunctive-cycles": not p["hcf"],
            "choice-in-cycles": p["choice_in_cycle"],
            "aggregates-in-loops": p["agg_in_loop"],
        }.get(profile, True)
        if ok:
            return rules
    raise RuntimeError("no program for profile " + profile)


PROFILES = ["normal", "constraints", "choice", "disjunction", "hcf-recursion", "disjunctive-cycles",
            "choice-in-cycles", "aggregates", "aggregates-in-loops", "weak-one", "weak-levels",
            "weak-negative", "weak-huge", "facts", "large", "large-weak", "sat", "externals", "projection",
            "priorities"]


def generate(profile, seed):
    rng = random.Random("%s:%s" % (profile, seed))
    rules = build(profile, rng)
    lines = ["%% %s seed %s" % (profile, seed)]
    lines += [r.text(i) for i, r in enumerate(rules)]
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--profile", default="normal")
    ap.add_argument("--seed", default="0")
    ap.add_argument("--count", type=int, default=1)
    ap.add_argument("--out", help="directory: write PROFILE-SEED.lp files there")
    ap.add_argument("--list", action="store_true")
    a = ap.parse_args()
    if a.list:
        print("\n".join(PROFILES))
        return 0
    for i in range(a.count):
        seed = a.seed if a.count == 1 else "%s.%d" % (a.seed, i)
        text = generate(a.profile, seed)
        if a.out:
            os.makedirs(a.out, exist_ok=True)
            with open(os.path.join(a.out, "%s-%s.lp" % (a.profile, seed)), "w") as f:
                f.write(text)
        else:
            sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
