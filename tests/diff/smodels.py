"""Reader for the lparse/smodels numeric format written by `gringo -o smodels`.

A rule is a Rule record:
  kind   'basic' | 'choice' | 'disj' | 'card' | 'weight' | 'min'
  head   list of head atoms (empty for an integrity constraint)
  pos    positive body atoms,   wpos their weights
  neg    negative body atoms,   wneg their weights
  bound  lower bound of 'card' / 'weight' rules, None otherwise
Basic, choice and disjunctive bodies are conjunctions (weights 1, bound None).
Atom 1 is gringo's false atom: a rule with head 1 becomes a constraint.
Externals (records 91 a v, v 0 false, 1 true, 2 free, and 92 a, release) of
atoms that no rule defines (after the simplification that drops rules whose
body never holds and head atoms negated in the body) become rules: free a choice, true a fact; false
and release leave the atom false. `rule_types` still lists 91 and 92.
"""

import sys


class Rule:
    __slots__ = ("kind", "head", "pos", "neg", "wpos", "wneg", "bound")

    def __init__(self, kind, head, pos, neg, wpos=None, wneg=None, bound=None):
        self.kind = kind
        self.head = head
        self.pos = pos
        self.neg = neg
        self.wpos = wpos if wpos is not None else [1] * len(pos)
        self.wneg = wneg if wneg is not None else [1] * len(neg)
        self.bound = bound

    def atoms(self):
        return set(self.head) | set(self.pos) | set(self.neg)

    def __repr__(self):
        return "Rule(%s, %r, +%r, -%r, %r)" % (self.kind, self.head, self.pos, self.neg, self.bound)


class Program:
    def __init__(self):
        self.rules = []
        self.symbols = {}      # atom -> name (shown atoms)
        self.bplus = []
        self.bminus = []
        self.models = 1
        self.max_atom = 1
        self.externals = {}    # atom -> 0 false, 1 true, 2 free, 3 release (the last record)

    def all_atoms(self):
        return range(2, self.max_atom + 1)

    def minimize(self):
        return [r for r in self.rules if r.kind == "min"]

    def rule_types(self):
        t = {"basic": 1, "card": 2, "choice": 3, "weight": 5, "min": 6, "disj": 8}
        types = {t[r.kind] for r in self.rules}
        if self.externals:
            types.add(91)
        if 3 in self.externals.values():
            types.add(92)
        return types

    def has_negative_card(self):
        return any(r.kind == "card" and r.neg for r in self.rules)

    def has_disjunction(self):
        return any(r.kind == "disj" and len(r.head) > 1 for r in self.rules)


class ParseError(Exception):
    pass


def _tokens(text):
    for line in text.splitlines():
        yield from line.split()


def parse(text):
    lines = text.split("\n")
    prog = Program()
    pos = 0
    # rules: whitespace-separated integers until the rule type 0
    toks = []
    li = 0
    nums = []
    # read rule section line by line (gringo writes one rule per line)
    while li < len(lines):
        line = lines[li].strip()
        li += 1
        if not line:
            continue
        if line == "0":
            break
        nums = [int(x) for x in line.split()]
        if nums[0] in (91, 92):
            prog.externals[nums[1]] = nums[2] if nums[0] == 91 else 3
            prog.max_atom = max(prog.max_atom, nums[1])
            continue
        prog.rules.append(_rule(nums, prog))
    else:
        raise ParseError("no end of rules")
    # symbol table until 0
    while li < len(lines):
        line = lines[li].rstrip("\n")
        li += 1
        if line.strip() == "0":
            break
        if not line.strip():
            continue
        num, _, name = line.strip().partition(" ")
        a = int(num)
        prog.symbols[a] = name
        prog.max_atom = max(prog.max_atom, a)
    rest = " ".join(lines[li:]).split()
    i = 0
    if rest[i] != "B+":
        raise ParseError("B+ expected")
    i += 1
    while rest[i] != "0":
        prog.bplus.append(int(rest[i]))
        i += 1
    i += 1
    if rest[i] != "B-":
        raise ParseError("B- expected")
    i += 1
    while rest[i] != "0":
        prog.bminus.append(int(rest[i]))
        i += 1
    i += 1
    prog.models = int(rest[i])
    for a in prog.bplus + prog.bminus:
        prog.max_atom = max(prog.max_atom, a)
    defined = set()
    for r in prog.rules:
        # the head atoms that the rule's simplification keeps: not when the body
        # never holds, not when negated in the body; a positive body atom drops a
        # normal rule and only itself from a choice
        if r.kind in ("basic", "disj", "choice"):
            if 1 in r.pos or set(r.pos) & set(r.neg):
                continue
            if r.kind != "choice" and set(r.head) & set(r.pos):
                continue
            defined |= {h for h in r.head if h not in r.neg and h not in r.pos}
        else:
            defined |= set(r.head)
    for a, v in sorted(prog.externals.items()):
        if a in defined:
            continue
        if v == 2:
            prog.rules.append(Rule("choice", [a], [], []))
        elif v == 1:
            prog.rules.append(Rule("basic", [a], [], []))
    return prog


def _rule(n, prog):
    t = n[0]
    if t == 1:
        h, cnt, m = n[1], n[2], n[3]
        neg, pos = n[4:4 + m], n[4 + m:4 + cnt]
        r = Rule("basic", [] if h == 1 else [h], pos, neg)
    elif t == 2:
        h, cnt, m, b = n[1], n[2], n[3], n[4]
        neg, pos = n[5:5 + m], n[5 + m:5 + cnt]
        r = Rule("card", [] if h == 1 else [h], pos, neg, bound=b)
    elif t == 3 or t == 8:
        k = n[1]
        heads = n[2:2 + k]
        cnt, m = n[2 + k], n[3 + k]
        body = n[4 + k:4 + k + cnt]
        neg, pos = body[:m], body[m:]
        r = Rule("choice" if t == 3 else "disj", heads, pos, neg)
    elif t == 5:
        h, b, cnt, m = n[1], n[2], n[3], n[4]
        lits = n[5:5 + cnt]
        ws = n[5 + cnt:5 + 2 * cnt]
        r = Rule("weight", [] if h == 1 else [h], lits[m:], lits[:m], ws[m:], ws[:m], bound=b)
    elif t == 6:
        cnt, m = n[2], n[3]
        lits = n[4:4 + cnt]
        ws = n[4 + cnt:4 + 2 * cnt]
        r = Rule("min", [], lits[m:], lits[:m], ws[m:], ws[:m])
    else:
        raise ParseError("unsupported rule type %d" % t)
    for a in r.atoms():
        prog.max_atom = max(prog.max_atom, a)
    return r


def parse_file(path):
    if path == "-":
        return parse(sys.stdin.read())
    if path.endswith(".gz"):
        import gzip
        with gzip.open(path, "rt") as f:
            return parse(f.read())
    with open(path) as f:
        return parse(f.read())
