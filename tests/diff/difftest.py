#!/usr/bin/env python3
"""Differential tester: vesk against clasp on random programs.

For each generated program (gen.py): ground it with `gringo -o smodels`, take
clasp's answer sets as the reference (`clasp 0`, with `--opt-mode=enum` for
programs with minimize statements so that every answer set comes with its
cost; a program with more than 200,000 answer sets counts as bad input), run `vesk --gringo -n 0` on the ground file and `vesk -n 0` on its
native form (smodels2native.py); ground it also with plain `gringo` (the
aspif format), run `vesk -n 0` on that file and compare it with clasp on the
same aspif file, whose cost vectors carry the program's own priorities (the
levels vesk must print). Compare:
  * without weak constraints: the same set of answer sets, none printed
    twice, "INCOHERENT" exactly when there is none, exit status 0;
  * with weak constraints: every printed set is an answer set, its cost line
    is its cost, costs strictly decrease, the last one is optimal, "OPTIMUM"
    is printed, exit status 30 ("INCOHERENT" and 0 when there is none).
With --mode the same programs test a reasoning mode instead (vesk and clasp on
the same ground file, every input format: smodels, native, aspif):
  * brave / cautious: `--enum-mode=brave|cautious -n 0` against clasp's last
    consequences (weak constraints ignored: `--opt-mode=ignore` for clasp);
    each printed estimate must grow (brave) or shrink (cautious);
  * project: `--project -n 0` (weak constraints ignored) against `clasp
    --project 0`: the same projections onto the shown atoms, each once (in
    aspif onto the atoms of its projection statements, when it has any);
  * optN: `--opt-mode=optN -n 0` against `clasp --opt-mode=optN 0`: the
    improving answer sets as in the default mode, then every optimal answer
    set once, "OPTIMUM" and exit status 30;
  * proof: every program without answer sets and every optimisation program is
    solved with `--proof` in each format (smodels, native, aspif: the aspif run
    judged by clasp on the same file) and `vesk-check` must verify the proof
    with clasp's verdict as its claim; the empty proof, the proof without its
    last line and the proof against the program with one rule removed (where
    that makes the claim false) must be rejected; `-v` shows what each
    program proved;
  * one: `-n 1`: one of the answer sets ("INCOHERENT" when there is none);
    programs with weak constraints as in the default mode (e.g. with
    --vesk-args "-t 4", where one answer set is a race of the searches).
On a mismatch the program is settled by brute.py (the definition of answer
sets): if vesk agrees with the definition, clasp was wrong and the program is
kept as a regression case; otherwise the failure is shrunk (rules deleted
while it persists) and saved with its ground form and all outputs.

  difftest.py [--profile P ...] [--count N] [--seed S] [--vesk PATH]
              [--jobs N] [--skip-profile P ...] [--vesk-args "..."] [--out DIR]
"""

import argparse
import json
import re
import multiprocessing
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import brute  # noqa: E402
import gen  # noqa: E402
import smodels  # noqa: E402
import smodels2native  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
BANNER = "VESK 1.0[ BETA ]"
TIMEOUT = 20
SHRINK_SECONDS = 120
MAX_MODELS = 20000  # a failure that times out would otherwise shrink for hours
# clasp is asked for at most one answer set more than CLASP_CAP: a program with millions
# of answer sets would otherwise fill gigabytes with clasp's output and its parse, in
# every worker at once. Such a program counts as bad input, like one clasp cannot finish.
CLASP_CAP = 200000
CLASP_MODELS = str(CLASP_CAP + 1)


def load_config(path=os.path.join(HERE, "difftest.cfg")):
    cfg = {"skip": {}, "gringo-types": {1, 2, 3, 8}, "gringo-card-negative": False}
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w or w[0].startswith("#"):
                continue
            if w[0] == "skip":
                cfg["skip"][w[1]] = " ".join(w[2:])
            elif w[0] == "gringo-types":
                cfg["gringo-types"] = {int(x) for x in w[1:]}
            elif w[0] == "gringo-card-negative":
                cfg["gringo-card-negative"] = w[1] == "yes"
    return cfg


def run(cmd, stdin_text, timeout=TIMEOUT):
    try:
        p = subprocess.run(cmd, input=stdin_text, capture_output=True, text=True, timeout=timeout)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
        return None, out, "timeout after %ds" % timeout


# ---------------------------------------------------------------- parsing

def parse_clasp(out):
    """[(frozenset of atoms, cost vector)] in clasp's order, and whether it finished."""
    models = []
    lines = out.split("\n")
    for i, l in enumerate(lines):
        if l.startswith("Answer:"):
            atoms = frozenset(lines[i + 1].split())
            cost = []
            if i + 2 < len(lines) and lines[i + 2].startswith("Optimization:"):
                cost = [int(x) for x in lines[i + 2].split()[1:]]
            models.append((atoms, cost))
    done = any(l.strip() in ("SATISFIABLE", "UNSATISFIABLE", "OPTIMUM FOUND") for l in lines)
    return models, done and len(models) <= CLASP_CAP


def unfinished(what, models, err):
    """Why clasp's reference is missing: too many answer sets, or clasp's own message."""
    if len(models) > CLASP_CAP:
        return "%s: more than %d answer sets" % (what, CLASP_CAP)
    return "%s: %s" % (what, err.strip())


def parse_vesk(out):
    """dict: sets [(frozenset, [(cost, level)] or None)], incoherent, optimum, errors."""
    res = {"sets": [], "incoherent": False, "optimum": False, "errors": []}
    lines = out.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if lines and lines[0] == BANNER:
        lines = lines[1:]
    elif lines and not lines[0].startswith("{"):
        res["errors"].append("no banner: %r" % lines[0])
    for l in lines:
        if l == "":
            continue
        if l.startswith("{") and l.endswith("}"):
            inner = l[1:-1]
            atoms = inner.split(", ") if inner else []
            res["sets"].append([frozenset(atoms), None, len(atoms)])
        elif l.startswith("COST"):
            if not res["sets"] or res["sets"][-1][1] is not None:
                res["errors"].append("cost line without answer set: %r" % l)
                continue
            cl = []
            for tok in l.split()[1:]:
                c, _, lv = tok.partition("@")
                cl.append((int(c), int(lv)))
            res["sets"][-1][1] = cl
        elif l == "INCOHERENT":
            res["incoherent"] = True
        elif l == "OPTIMUM":
            res["optimum"] = True
        else:
            res["errors"].append("unexpected line: %r" % l)
    for s in res["sets"]:
        if len(s[0]) != s[2]:
            res["errors"].append("atom printed twice in one answer set: %s" % fmt(s[0]))
    return res


def vesk_sets(out):
    """The printed sets of a run (cost lines and the banner skipped)."""
    return [frozenset(l[1:-1].split(", ")) - {""} for l in out.split("\n") if l.startswith("{") and l.endswith("}")]


def fmt(s):
    return "{" + ", ".join(sorted(s)) + "}"


# ------------------------------------------------------------- comparison

OVERFLOW_MESSAGE = "the total cost does not fit in 64 bits."
INT64_MAX = 2 ** 63 - 1


def compare(ref, out, rc, err, prog, opt_levels, overflow=False, limit=0, priorities=None):
    """Errors of one vesk run against a reference [(set, cost vector)]. With
    `overflow` the linear costs of the run's input do not fit in 64 bits: vesk
    must refuse the program before the search. With `priorities` (an aspif
    run: the priorities of the minimize statements, highest first) the cost
    vectors of the reference are per priority and vesk prints those levels."""
    errors = []
    if rc is None:
        return ["timeout"] + ([err] if err else [])
    if overflow and not (not ref and rc == 0 and parse_vesk(out)["incoherent"]):
        # (the gringo reader ends at once on an empty constraint, before any cost is computed)
        if rc != 65:
            errors.append("exit status %s for linear costs above 64 bits, expected 65" % rc)
        if OVERFLOW_MESSAGE not in err:
            errors.append("no overflow message on standard error")
        if out.strip():
            errors.append("output for a program refused: %r" % out.strip()[:80])
        return errors
    v = parse_vesk(out)
    errors += v["errors"]
    ref_sets = {}
    for s, c in ref:
        ref_sets.setdefault(s, []).append(c)
    m = len(prog.minimize())
    if priorities is not None:
        opt_levels = priorities
    if not opt_levels:
        printed = [s for s, _, _ in v["sets"]]
        seen = set()
        for s in printed:
            if s in seen:
                errors.append("printed twice: %s" % fmt(s))
            seen.add(s)
        for s in sorted(seen - set(ref_sets), key=sorted):
            errors.append("not an answer set: %s" % fmt(s))
        if limit:
            # -n limit: that many answer sets, all different
            if len(printed) != limit:
                errors.append("%d answer sets printed with -n %d" % (len(printed), limit))
        else:
            for s in sorted(set(ref_sets) - seen, key=sorted):
                errors.append("missing: %s" % fmt(s))
        if any(c is not None for _, c, _ in v["sets"]):
            errors.append("cost line without weak constraints")
        if v["optimum"]:
            errors.append("OPTIMUM without weak constraints")
        if ref and v["incoherent"]:
            errors.append("INCOHERENT printed for a coherent program")
        if not ref and not v["incoherent"]:
            errors.append("INCOHERENT missing")
        if rc != 0:
            errors.append("exit status %d, expected 0" % rc)
        return errors
    # optimisation: expected cost list of a vector, highest priority first
    def expect(vec):
        if priorities is not None:
            return list(vec)
        return [vec[m - 1 - i] for i in sorted(opt_levels, reverse=True)]
    if not ref:
        if v["sets"]:
            errors.append("answer set printed for an incoherent program")
        if not v["incoherent"]:
            errors.append("INCOHERENT missing")
        if v["optimum"]:
            errors.append("OPTIMUM for an incoherent program")
        if rc != 0:
            errors.append("exit status %d, expected 0" % rc)
        return errors
    best = min(expect(c) for _, c in ref)
    prev = None
    for s, cl, _ in v["sets"]:
        if s not in ref_sets:
            errors.append("not an answer set: %s" % fmt(s))
            continue
        if cl is None:
            errors.append("no cost line after %s" % fmt(s))
            continue
        levels = [lv for _, lv in cl]
        if levels != sorted(set(levels), reverse=True):
            errors.append("cost levels not strictly descending: %s" % cl)
        if priorities is not None and levels != priorities:
            errors.append("cost levels %s, the program's priorities are %s" % (levels, priorities))
        got = [c for c, _ in cl]
        wanted = [expect(c) for c in ref_sets[s]]
        if got not in wanted:
            errors.append("cost of %s printed %s, is %s" % (fmt(s), got, wanted[0]))
        if prev is not None and not got < prev:
            errors.append("cost %s does not improve on %s" % (got, prev))
        prev = got
    if not v["sets"]:
        errors.append("no answer set printed (optimum %s)" % best)
    elif prev is not None and prev != best:
        errors.append("last cost %s is not the optimum %s" % (prev, best))
    if not v["optimum"]:
        errors.append("OPTIMUM missing")
    if v["incoherent"]:
        errors.append("INCOHERENT printed for a coherent program")
    if rc != 30:
        errors.append("exit status %s, expected 30" % rc)
    return errors


def compare_consequences(ref_models, out, rc, brave):
    """Errors of a brave/cautious run against the answer sets of the reference."""
    errors = []
    if rc is None:
        return ["timeout"]
    v = parse_vesk(out)
    errors += v["errors"]
    if rc != 0:
        errors.append("exit status %d, expected 0" % rc)
    if not ref_models:
        if v["sets"] or not v["incoherent"]:
            errors.append("incoherent program: expected INCOHERENT only")
        return errors
    sets = [s for s, _, _ in v["sets"]]
    if not sets:
        return errors + ["no consequences printed"]
    union = frozenset().union(*ref_models)
    want = union if brave else frozenset.intersection(*ref_models)
    if sets[-1] != want:
        errors.append("consequences %s, expected %s" % (fmt(sets[-1]), fmt(want)))
    for a, b in zip(sets, sets[1:]):
        if (brave and not a < b) or (not brave and not b < a):
            errors.append("estimate %s then %s does not strictly %s" % (fmt(a), fmt(b), "grow" if brave else "shrink"))
            break
    if any(c is not None for _, c, _ in v["sets"]):
        errors.append("cost line in a consequence run")
    if v["incoherent"] or v["optimum"]:
        errors.append("INCOHERENT or OPTIMUM in a coherent consequence run")
    return errors


def compare_projection(ref_models, out, rc, limit, onto=None):
    """Errors of a projection run against the answer sets of the reference (their shown
    atoms). Without `onto` the shown atoms are projected: each printed set is one
    projection. With `onto` (the names of the projection atoms of an aspif input) each
    printed set is the shown part of one witness, whose projection is its part in `onto`."""
    errors = []
    if rc is None:
        return ["timeout"]
    v = parse_vesk(out)
    errors += v["errors"]
    if rc != 0:
        errors.append("exit status %d, expected 0" % rc)
    key = (lambda s: s) if onto is None else (lambda s: s & onto)
    sets = [s for s, _, _ in v["sets"]]
    if onto is not None:
        for s in sorted(set(sets) - set(ref_models), key=sorted):
            errors.append("witness not an answer set: %s" % fmt(s))
    keys = [key(s) for s in sets]
    if len(set(keys)) != len(keys):
        errors.append("a projection printed twice")
    ref = {key(s) for s in ref_models}
    for s in sorted(set(keys) - ref, key=sorted):
        errors.append("not a projection: %s" % fmt(s))
    if limit:
        if len(sets) != limit:
            errors.append("%d projections printed with -n %d" % (len(sets), limit))
    else:
        for s in sorted(ref - set(keys), key=sorted):
            errors.append("missing projection: %s" % fmt(s))
    if ref and v["incoherent"]:
        errors.append("INCOHERENT printed for a coherent program")
    if not ref and not v["incoherent"]:
        errors.append("INCOHERENT missing")
    if any(c is not None for _, c, _ in v["sets"]):
        errors.append("cost line in a projection run")
    return errors


def compare_optn(ref, out, rc, err, prog, opt_levels, overflow, priorities=None):
    """optN: the default checks on every printed set, then the optimal ones: after the
    improving sequence (which ends with one optimal set) every optimal answer set once.
    With `priorities` (an aspif run) the reference's cost vectors are per priority."""
    if (not opt_levels and not priorities) or overflow or rc is None or not ref:
        return compare(ref, out, rc, err, prog, opt_levels, overflow, priorities=priorities)
    m = len(prog.minimize())

    def expect(vec):
        if priorities is not None:
            return list(vec)
        return [vec[m - 1 - i] for i in sorted(opt_levels, reverse=True)]
    v = parse_vesk(out)
    best = min(expect(c) for _, c in ref)
    optimal = {s for s, c in ref if expect(c) == best}
    printed = v["sets"]
    k = 0
    while k < len(printed) and (printed[k][1] is None or [c for c, _ in printed[k][1]] != best):
        k += 1
    # the improving part, up to the first optimal set, as the default mode prints it
    errors = []
    improving = printed[:k + 1]
    tail = [s for s, _, _ in printed[k + 1:]]
    rebuilt = "\n".join([BANNER, ""] + ["{%s}\nCOST %s\n" % (", ".join(sorted(s)), " ".join("%d@%d" % t for t in cl or []))
                                        for s, cl, _ in improving] + (["OPTIMUM"] if v["optimum"] else [])) + "\n"
    errors += compare(ref, rebuilt, rc, err, prog, opt_levels, overflow, priorities=priorities)
    errors += v["errors"]
    for s, cl, _ in printed[k + 1:]:
        if cl is None or [c for c, _ in cl] != best:
            errors.append("after the optimum, %s printed with cost %s" % (fmt(s), cl))
    if len(set(tail)) != len(tail):
        errors.append("an optimal answer set printed twice after the optimum")
    for s in sorted(set(tail) - optimal, key=sorted):
        errors.append("not an optimal answer set: %s" % fmt(s))
    for s in sorted(optimal - set(tail), key=sorted):
        errors.append("optimal answer set missing: %s" % fmt(s))
    return errors


# ---------------------------------------------------------------- aspif

def aspif_minimize(text):
    """{priority: [weights]} of the minimize statements of an aspif text."""
    levels = {}
    for line in text.split("\n"):
        f = line.split()
        if f and f[0] == "2":
            n = int(f[2])
            levels.setdefault(int(f[1]), []).extend(int(w) for w in f[4:4 + 2 * n:2])
    return levels


def aspif_projection(text):
    """The names of the atoms of the projection statements of an aspif text, None when it
    has none (then a projection is onto the shown atoms). A fact needs no name (gringo
    shows it without a condition): its value is the same in every answer set. Raises
    KeyError for any other atom without a name."""
    names, facts, onto = {}, set(), None
    for line in text.split("\n"):
        f = line.split()
        if f and f[0] == "3":
            onto = (onto or set()) | {int(x) for x in f[2:2 + int(f[1])]}
        elif f and f[0] == "4" and f[3:] and int(f[3]) == 1 and int(f[4]) > 0:
            names[int(f[4])] = f[2]
        elif f[:3] == ["1", "0", "1"] and f[4:] == ["0", "0"]:
            facts.add(int(f[3]))
    return None if onto is None else frozenset(names[a] for a in onto if a in names or a not in facts)


def without_projection(text):
    """The program without its #project lines, which the smodels format cannot hold
    (they do not change the answer sets)."""
    return "\n".join(l for l in text.split("\n") if not l.startswith("#project")) + "\n"


# ---------------------------------------------------------------- checking

def with_hidden_atoms(text):
    """The program with every other of its propositional atoms shown (by name order), so
    that a projection hides the rest, and its projection atoms shown, so that the
    projection of a printed witness can be read off; unchanged when it already has show
    statements."""
    if "#show" in text:
        return text
    body = "\n".join(l for l in text.split("\n") if not l.startswith("%"))
    names = sorted(set(re.findall(r"(?<![#\w])([a-z]\w*)\b(?!\s*\()", body)) - {"not", "project"})
    projected = set(re.findall(r"^#project\s+([a-z]\w*)\s*\.", body, re.M))
    shown = sorted(set(names[::2]) | projected)
    return text + "".join("#show %s/0.\n" % n for n in shown)


MODES = ("default", "brave", "cautious", "project", "optN", "proof", "json", "one")
MODE_ARGS = {"default": [], "brave": ["--enum-mode=brave"], "cautious": ["--enum-mode=cautious"],
             "project": ["--project", "--opt-mode=ignore"], "optN": ["--opt-mode=optN"], "proof": [],
             "json": [], "one": []}


def compare_json(vout, vrc, jout, jrc):
    """Errors of a run with --outf=2 against the same run with the default output: one JSON
    document with the same answer sets and costs in the same order, the result and summary
    that go with them, and the standard exit status."""
    if vrc is None or jrc is None:
        return [] if vrc is None else ["--outf=2: timeout"]
    if vrc == 65:
        # refused before the search: nothing on standard output either way
        return [] if jrc == 65 and not jout.strip() else ["--outf=2: exit status %s and %r for a refused program" % (jrc, jout[:80])]
    try:
        doc = json.loads(jout)
    except ValueError as e:
        return ["--outf=2: not one JSON document (%s): %r" % (e, jout[-200:])]
    errors = []
    v = parse_vesk(vout)
    try:
        witnesses = doc["Call"][0].get("Witnesses", [])
        got = [(frozenset(w["Value"]), len(w["Value"]), w.get("Costs")) for w in witnesses]
        result, models = doc["Result"], doc["Models"]
        number, more = models["Number"], models["More"]
    except (KeyError, IndexError, TypeError) as e:
        return ["--outf=2: key missing or misplaced: %r" % e]
    want = [(s, n, None if cl is None else [c for c, _ in cl]) for s, cl, n in v["sets"]]
    if got != want:
        first = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
        errors.append("--outf=2: %d witnesses, %d answer sets in the default output; first difference at %d" %
                      (len(got), len(want), first))
    if v["incoherent"]:
        expected, rc = "UNSATISFIABLE", 20
    elif v["optimum"]:
        expected, rc = "OPTIMUM FOUND", 30
    else:
        expected, rc = "SATISFIABLE", 10 if more == "yes" else 30
    if result != expected:
        errors.append("--outf=2: Result %r, expected %r" % (result, expected))
    if number != len(want):
        errors.append("--outf=2: Models.Number %s for %d answer sets" % (number, len(want)))
    if v["optimum"] and want and models.get("Costs") != want[-1][2]:
        errors.append("--outf=2: Models.Costs %s, last cost %s" % (models.get("Costs"), want[-1][2]))
    if jrc != rc:
        errors.append("--outf=2: exit status %s, expected %s" % (jrc, rc))
    return errors


class Checker:
    def __init__(self, vesk, vesk_args, cfg, mode="default", json_check=False):
        self.vesk = vesk
        self.vesk_args = vesk_args
        self.cfg = cfg
        self.mode = mode
        # also run every command with --outf=2 and hold it to the default output
        self.json_check = json_check or mode == "json"

    def compare_mode(self, ref, vout, vrc, verr, prog, levels, big, limit, priorities=None, onto=None):
        """Errors of one run in the mode under test; `priorities` for an aspif run (the
        reference's costs are per priority), `onto` its projection atoms."""
        if self.mode in ("brave", "cautious"):
            if big:
                return compare(ref, vout, vrc, verr, prog, levels, big, priorities=priorities)
            return compare_consequences([s for s, _ in ref], vout, vrc, self.mode == "brave")
        if self.mode == "project":
            if big:
                return compare(ref, vout, vrc, verr, prog, levels, big, priorities=priorities)
            return compare_projection([s for s, _ in ref], vout, vrc, limit, onto)
        if self.mode == "optN":
            return compare_optn(ref, vout, vrc, verr, prog, levels, big, priorities)
        return compare(ref, vout, vrc, verr, prog, levels, big, limit, priorities)

    def gringo_path_ok(self, prog):
        if not prog.rule_types() <= self.cfg["gringo-types"]:
            return False
        if prog.has_negative_card() and not self.cfg["gringo-card-negative"]:
            return False
        return True

    def check_proof(self, text):
        """Proof mode: every program without answer sets and every optimisation program is
        solved with --proof in each input format, and vesk-check must verify the proof and
        its claim must be clasp's verdict; the proof must be rejected when it is empty, when
        its last line is missing, and against the program with one rule removed where that
        makes the claim false."""
        art = {"program.lp": text}
        rc, ground, err = run(["gringo", "-o", "smodels"], without_projection(text))
        if rc != 0:
            return "bad-input", ["gringo: " + err.strip()], art
        art["ground.smodels"] = ground
        prog = smodels.parse(ground)
        levels = smodels2native.effective_levels(prog)
        optimising = bool(prog.minimize())
        crc, cout, cerr = run(["clasp", CLASP_MODELS] + (["--opt-mode=enum"] if optimising else []), ground)
        art["clasp.out"] = cout
        ref, done = parse_clasp(cout)
        if not done:
            return "bad-input", [unfinished("clasp did not finish", ref, cerr)], art
        if ref and not optimising:
            return "pass", [], art
        native = smodels2native.convert(prog)
        art["native.txt"] = native
        m = len(prog.minimize())
        expect = lambda vec: [vec[m - 1 - i] for i in sorted(levels, reverse=True)]  # noqa: E731
        best = min(expect(c) for _, c in ref) if ref else None
        checker = os.path.join(os.path.dirname(self.vesk), "vesk-check")
        msgs = []
        mutated = 0
        runs = []
        if self.gringo_path_ok(prog):
            runs.append(("gringo", ["--gringo"], ground,
                         smodels2native.linear_cost_bound(smodels2native.smodels_weak_levels(prog)) > INT64_MAX))
        runs.append(("native", [], native,
                     smodels2native.linear_cost_bound(smodels2native.native_weak_levels(native)) > INT64_MAX))
        # aspif: judged by clasp on the same file, whose costs carry the program's priorities
        rc, aspif, err = run(["gringo"], text)
        if rc != 0:
            return "bad-input", ["gringo (aspif): " + err.strip()], art
        art["ground.aspif"] = aspif
        weights = aspif_minimize(aspif)
        priorities = sorted(weights, reverse=True)
        arc, aout, aerr = run(["clasp", CLASP_MODELS] + (["--opt-mode=enum"] if weights else []), aspif)
        art["clasp-aspif.out"] = aout
        aref, adone = parse_clasp(aout)
        if not adone:
            return "bad-input", [unfinished("clasp did not finish on aspif", aref, aerr)], art
        runs.append(("aspif", [], aspif, smodels2native.linear_cost_bound(weights) > INT64_MAX))
        with tempfile.TemporaryDirectory() as tmp:
            for name, fmt_args, inp, big in runs:
                if big:
                    continue  # refused before the search
                prog_file = os.path.join(tmp, name + ".in")
                proof_file = os.path.join(tmp, name + ".proof")
                with open(prog_file, "w") as f:
                    f.write(inp)
                vrc, vout, verr = run([self.vesk] + fmt_args + ["--proof=" + proof_file] + self.vesk_args + [prog_file], "")
                art["vesk-%s.out" % name] = "%s\n--- stderr ---\n%s--- exit status: %s\n" % (vout, verr, vrc)
                if name == "aspif":
                    msgs += ["%s: %s" % (name, e) for e in compare(aref, vout, vrc, verr, prog, levels, False, 0, priorities)]
                else:
                    msgs += ["%s: %s" % (name, e) for e in compare(ref, vout, vrc, verr, prog, levels, False)]
                if vrc is None or not os.path.exists(proof_file):
                    msgs.append("%s: no proof written" % name)
                    continue
                with open(proof_file) as f:
                    proof = f.read()
                art["%s.proof" % name] = proof
                krc, kout, kerr = run([checker] + fmt_args + [prog_file, proof_file], "")
                art["check-%s.out" % name] = "%s\n--- stderr ---\n%s--- exit status: %s\n" % (kout, kerr, krc)
                lines = kout.split("\n")
                if krc != 0 or not lines[0].startswith("VERIFIED"):
                    msgs.append("%s: proof not verified: %s" % (name, kout.strip()[:200]))
                    continue
                claim = lines[1] if len(lines) > 1 else ""
                if not ref and claim != "claim: no answer set":
                    msgs.append("%s: verified claim %r for a program without answer sets" % (name, claim))
                if ref:
                    got = [int(t.partition("@")[0]) for t in claim.split()[2:]] if claim.startswith("claim: optimum") else None
                    want = min(c for _, c in aref) if name == "aspif" else best
                    if got is None or ((priorities if name == "aspif" else levels) and got != want):
                        msgs.append("%s: verified claim %r, the optimum is %s" % (name, claim, want))
                # what must be rejected: no proof, a cut-off proof
                for what, bad in (("empty", ""), ("truncated", "".join(proof.splitlines(True)[:-1]))):
                    bad_file = os.path.join(tmp, name + "." + what)
                    with open(bad_file, "w") as f:
                        f.write(bad)
                    brc, bout, _ = run([checker] + fmt_args + [prog_file, bad_file], "")
                    if brc != 1 or not bout.startswith("REJECTED: "):
                        msgs.append("%s: %s proof not rejected: %s" % (name, what, bout.strip()[:100]))
                if name == "gringo":
                    errors, mutated = self.check_mutations(ground, ref, best, checker, proof_file, tmp)
                    msgs += errors
        if msgs:
            return "fail", msgs, art
        return "pass", ["proof verified (%s), rejected for %d programs with a rule removed"
                        % ("optimum" if ref else "no answer set", mutated)], art

    def check_mutations(self, ground, ref, best, checker, proof_file, tmp):
        """The proof against the program with one rule removed, where the claim no longer holds."""
        lines = ground.split("\n")
        end = lines.index("0") if "0" in lines else 0
        order = list(range(end))
        random.Random(ground).shuffle(order)
        tries = 0
        for i in order:
            if tries >= 4:
                break
            mutated = "\n".join(lines[:i] + lines[i + 1:])
            mprog = smodels.parse(mutated)
            mopt = bool(mprog.minimize())
            crc, cout, _ = run(["clasp", CLASP_MODELS] + (["--opt-mode=enum"] if mopt else []), mutated)
            mref, done = parse_clasp(cout)
            if not done or not mref:
                continue
            if ref:
                mlevels = smodels2native.effective_levels(mprog)
                mm = len(mprog.minimize())
                mbest = min([c[mm - 1 - k] for k in sorted(mlevels, reverse=True)] for _, c in mref)
                if mbest == best and len(mprog.minimize()) == len(smodels.parse(ground).minimize()):
                    continue  # the claim still holds
            tries += 1
            mfile = os.path.join(tmp, "mutated.smodels")
            with open(mfile, "w") as f:
                f.write(mutated)
            krc, kout, _ = run([checker, "--gringo", mfile, proof_file], "")
            # trusted steps hold for the program they were written for, not for another one
            if krc == 0 and not kout.startswith("VERIFIED (with"):
                return ["proof verified against the program without rule line %d (%r), whose claim is false: %s"
                        % (i + 1, lines[i], kout.strip()[:100])], tries
        return [], tries

    def check(self, text, definition=False):
        """(status, messages, artefacts); status pass | clasp-wrong | fail | bad-input."""
        if self.mode == "proof":
            return self.check_proof(text)
        if self.mode == "project":
            text = with_hidden_atoms(text)
        art = {"program.lp": text}
        rc, ground, err = run(["gringo", "-o", "smodels"], without_projection(text))
        if rc != 0:
            return "bad-input", ["gringo: " + err.strip()], art
        art["ground.smodels"] = ground
        prog = smodels.parse(ground)
        levels = smodels2native.effective_levels(prog)
        clasp_cmd = ["clasp", CLASP_MODELS] + (["--opt-mode=enum"] if prog.minimize() else [])
        crc, cout, cerr = run(clasp_cmd, ground)
        art["clasp.out"] = cout
        ref, done = parse_clasp(cout)
        if not done:
            return "bad-input", [unfinished("clasp did not finish", ref, cerr)], art
        if self.mode == "project":
            # projections onto the shown atoms, as clasp enumerates them
            prc, pout, perr = run(["clasp", CLASP_MODELS, "--project", "--opt-mode=ignore"], ground)
            art["clasp-project.out"] = pout
            pref, pdone = parse_clasp(pout)
            if not pdone:
                return "bad-input", [unfinished("clasp did not finish", pref, perr)], art
            if len(pref) != len(set(s for s, _ in pref)) or set(s for s, _ in pref) != set(s for s, _ in ref):
                return "fail", ["clasp --project disagrees with the shown part of its answer sets"], art
        native = smodels2native.convert(prog)
        art["native.txt"] = native
        runs = []
        # Enumerating every answer set of a program with very many takes vesk too
        # long (each decision scans all learned constraints): ask for MAX_MODELS.
        limit = MAX_MODELS if not levels and len(ref) > MAX_MODELS else 0
        if self.mode == "project":
            limit = MAX_MODELS if len(set(s for s, _ in ref)) > MAX_MODELS else 0
        elif self.mode == "one":
            # -n 1: one of the answer sets (INCOHERENT when there is none); optimisation as usual
            limit = 1 if not levels and len(ref) > 1 else 0
        elif self.mode != "default":
            limit = 0
        n = "1" if self.mode == "one" else str(limit)
        extra = MODE_ARGS[self.mode]
        if self.gringo_path_ok(prog):
            big = smodels2native.linear_cost_bound(smodels2native.smodels_weak_levels(prog)) > INT64_MAX
            runs.append(("gringo", [self.vesk, "--gringo", "-n", n] + extra + self.vesk_args, ground, big))
        big = smodels2native.linear_cost_bound(smodels2native.native_weak_levels(native)) > INT64_MAX
        runs.append(("native", [self.vesk, "-n", n] + extra + self.vesk_args, native, big))
        # aspif: its own reference, from clasp on the same file
        rc, aspif, err = run(["gringo"], text)
        if rc != 0:
            return "bad-input", ["gringo (aspif): " + err.strip()], art
        art["ground.aspif"] = aspif
        weights = aspif_minimize(aspif)
        priorities = sorted(weights, reverse=True)
        arc, aout, aerr = run(["clasp", CLASP_MODELS] + (["--opt-mode=enum"] if weights else []), aspif)
        art["clasp-aspif.out"] = aout
        aref, adone = parse_clasp(aout)
        if not adone:
            return "bad-input", [unfinished("clasp did not finish on aspif", aref, aerr)], art
        alimit, onto = 0, None
        if self.mode in ("default", "json"):
            alimit = MAX_MODELS if not weights and len(aref) > MAX_MODELS else 0
        elif self.mode == "one":
            alimit = 1 if not weights and len(aref) > 1 else 0
        elif self.mode == "project":
            try:
                onto = aspif_projection(aspif)
            except KeyError as e:
                return "bad-input", ["aspif projection atom %s without a name" % e], art
            key = (lambda m: m) if onto is None else (lambda m: m & onto)
            aprojections = {key(m) for m, _ in aref}
            prc, pout, perr = run(["clasp", CLASP_MODELS, "--project", "--opt-mode=ignore"], aspif)
            art["clasp-aspif-project.out"] = pout
            pref, pdone = parse_clasp(pout)
            if not pdone:
                return "bad-input", [unfinished("clasp did not finish on aspif", pref, perr)], art
            if len(pref) != len(aprojections) or {key(m) for m, _ in pref} != aprojections:
                return "fail", ["clasp --project on aspif disagrees with the projections of its answer sets"], art
            alimit = MAX_MODELS if len(aprojections) > MAX_MODELS else 0
        abig = smodels2native.linear_cost_bound(weights) > INT64_MAX
        runs.append(("aspif", [self.vesk, "-n", "1" if self.mode == "one" else str(alimit)] + extra + self.vesk_args,
                     aspif, abig))
        results = []
        for name, cmd, inp, big in runs:
            vrc, vout, verr = run(cmd, inp)
            art["vesk-%s.out" % name] = "%s\n--- stderr ---\n%s--- exit status: %s\n" % (vout, verr, vrc)
            results.append((name, vrc, vout, verr, big))

        def compare_run(name, vrc, vout, verr, big, reference, aspif_reference):
            if name == "aspif":
                return self.compare_mode(aspif_reference, vout, vrc, verr, prog, priorities, big, alimit,
                                         priorities, onto)
            return self.compare_mode(reference, vout, vrc, verr, prog, levels, big, limit)

        msgs = []
        for name, vrc, vout, verr, big in results:
            msgs += ["%s: %s" % (name, e) for e in compare_run(name, vrc, vout, verr, big, ref, aref)]
        jmsgs = []
        if self.json_check:
            for (name, cmd, inp, big), (_, vrc, vout, verr, _) in zip(runs, results):
                jrc, jout, jerr = run(cmd + ["--outf=2"], inp)
                art["vesk-%s.json" % name] = "%s\n--- stderr ---\n%s--- exit status: %s\n" % (jout, jerr, jrc)
                jmsgs += ["%s: %s" % (name, e) for e in compare_json(vout, vrc, jout, jrc)]
        if jmsgs:
            return "fail", msgs + jmsgs, art
        if not msgs and not definition:
            return "pass", [], art
        # settle against the definition (always for the regression programs)
        try:
            bref = brute.answer_sets(prog)
        except brute.TooBig as e:
            return "fail", msgs + ["(brute force not possible: %s)" % e], art
        art["brute.out"] = "\n".join(fmt(s) + (" cost %s" % c if c else "") for s, c in bref) + "\n"
        # The smodels form has one minimize statement per priority, lowest first, and
        # negative weights moved onto the negated literal: shift back by their sums.
        offsets = [sum(w for w in weights[p] if w < 0) for p in priorities]
        baref = bref
        if priorities and all(len(c) == len(priorities) for _, c in bref):
            baref = [(s, [x + o for x, o in zip(c, offsets)]) for s, c in bref]
        bmsgs = []
        for name, vrc, vout, verr, big in results:
            bmsgs += ["%s: %s" % (name, e) for e in compare_run(name, vrc, vout, verr, big, bref, baref)]
        if not bmsgs:
            return ("clasp-wrong" if msgs else "pass"), msgs, art
        return "fail", bmsgs, art


def shrink(checker, text, status):
    header = [l for l in text.split("\n") if l.startswith("%")]
    lines = [l for l in text.split("\n") if l and not l.startswith("%")]
    changed = True
    budget = 300
    deadline = time.time() + SHRINK_SECONDS
    while changed and budget > 0:
        changed = False
        i = len(lines) - 1
        while i >= 0 and budget > 0 and time.time() < deadline:
            cand = lines[:i] + lines[i + 1:]
            budget -= 1
            st, _, _ = checker.check("\n".join(header + cand) + "\n")
            if st == status:
                lines = cand
                changed = True
            i -= 1
    return "\n".join(header + lines) + "\n"


def save(dirname, art, msgs):
    os.makedirs(dirname, exist_ok=True)
    for k, v in art.items():
        with open(os.path.join(dirname, k), "w") as f:
            f.write(v)
    with open(os.path.join(dirname, "reason.txt"), "w") as f:
        f.write("\n".join(msgs) + "\n")


_checker = None


def _init(vesk, vesk_args, cfg, mode="default", json_check=False):
    global _checker
    _checker = Checker(vesk, vesk_args, cfg, mode, json_check)


def _task(job):
    t0 = time.time()
    profile, seed, st, msgs = _task_body(job)
    return profile, seed, st, msgs, time.time() - t0


def _task_body(job):
    profile, seed, outdir = job
    if profile == "regression":
        with open(seed) as f:
            text = f.read()
        st, msgs, art = _checker.check(text, definition=True)
        seed = os.path.basename(seed)
    else:
        text = gen.generate(profile, seed)
        st, msgs, art = _checker.check(text)
    if st in ("fail", "clasp-wrong"):
        name = "%s-%s" % (profile, seed)
        sub = "failures" if st == "fail" else "clasp-wrong"
        d = os.path.join(outdir, sub, name)
        small = shrink(_checker, text, st)
        st2, msgs2, art2 = _checker.check(small)
        save(os.path.join(d, "shrunk"), art2, msgs2)
        save(d, art, msgs)
    return profile, seed, st, msgs


def _brute_task(job):
    profile, seed = job
    text = gen.generate(profile, seed)
    rc, ground, err = run(["gringo", "-o", "smodels"], without_projection(text))
    prog = smodels.parse(ground)
    crc, cout, cerr = run(["clasp", CLASP_MODELS] + (["--opt-mode=enum"] if prog.minimize() else []), ground)
    ref, _ = parse_clasp(cout)
    try:
        b = brute.answer_sets(prog)
    except brute.TooBig:
        return profile, seed, "too-big"
    key = lambda l: sorted((sorted(s), c) for s, c in l)  # noqa: E731
    if key(b) == key(ref):
        return profile, seed, "agree"
    for s, c in set((s, tuple(c)) for s, c in ref) - set((s, tuple(c)) for s, c in b):
        if not brute.projections(prog, set(s)):
            return profile, seed, "clasp-extra"
    return profile, seed, "differ"


def check_brute(a):
    profiles = a.profile or gen.PROFILES
    jobs = [(p, "%s.%d" % (a.seed, i)) for p in profiles for i in range(a.count)]
    counts = {}
    with multiprocessing.Pool(a.jobs) as pool:
        for p, seed, st in pool.imap_unordered(_brute_task, jobs, chunksize=4):
            counts[st] = counts.get(st, 0) + 1
            if st != "agree" and st != "too-big":
                print("%s: %s seed %s" % (st, p, seed))
    print("brute against clasp: %s" % ", ".join("%s %d" % kv for kv in sorted(counts.items())))
    return 1 if counts.get("differ") else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--profile", action="append", help="profile to run (repeatable; default all)")
    ap.add_argument("--count", type=int, default=100, help="programs per profile")
    ap.add_argument("--seed", default="1", help="base seed")
    ap.add_argument("--vesk", default=os.path.join(ROOT, "build", "vesk"))
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--skip-profile", action="append", default=[])
    ap.add_argument("--vesk-args", default="", help="extra options for vesk, e.g. --heuristic-berkmintwo")
    ap.add_argument("--out", default="difftest-out", help="directory for failures")
    ap.add_argument("--all", action="store_true", help="also run the profiles that the config skips")
    ap.add_argument("--regressions", action="store_true",
                    help="also run tests/diff/regressions/*.lp, judged by the definition of answer sets")
    ap.add_argument("--check-brute", action="store_true",
                    help="self-test: compare brute.py with clasp instead of running vesk")
    ap.add_argument("--mode", choices=MODES, default="default",
                    help="reasoning mode under test: default, brave, cautious, project, optN, one, or json "
                         "(the default mode, each run again with --outf=2 against its default output)")
    ap.add_argument("--json", action="store_true",
                    help="in any mode, run each command again with --outf=2 and compare with its default output")
    ap.add_argument("-v", "--verbose", action="store_true")
    a = ap.parse_args()
    cfg = load_config()
    if a.check_brute:
        return check_brute(a)
    if not (os.path.isfile(a.vesk) and os.access(a.vesk, os.X_OK)):
        print("difftest: no vesk binary at %s" % a.vesk, file=sys.stderr)
        return 2
    profiles = a.profile or gen.PROFILES
    for p in profiles:
        if p not in gen.PROFILES:
            print("difftest: unknown profile %s (known: %s)" % (p, ", ".join(gen.PROFILES)), file=sys.stderr)
            return 2
    run_profiles = []
    for p in profiles:
        if p in a.skip_profile:
            print("skipped: %s (--skip-profile)" % p)
        elif p in cfg["skip"] and not a.all:
            print("skipped: %s (%s)" % (p, cfg["skip"][p]))
        else:
            run_profiles.append(p)
    jobs = [(p, "%s.%d" % (a.seed, i), a.out) for p in run_profiles for i in range(a.count)]
    if a.regressions:
        rdir = os.path.join(HERE, "regressions")
        files = sorted(os.path.join(rdir, f) for f in os.listdir(rdir) if f.endswith(".lp"))
        jobs = [("regression", f, a.out) for f in files] + jobs
        run_profiles = ["regression"] + run_profiles
    stats = {p: {"pass": 0, "fail": 0, "clasp-wrong": 0, "bad-input": 0, "secs": 0.0} for p in run_profiles}
    t0 = time.time()
    vesk_args = shlex.split(a.vesk_args)
    with multiprocessing.Pool(a.jobs, initializer=_init, initargs=(a.vesk, vesk_args, cfg, a.mode, a.json)) as pool:
        for profile, seed, st, msgs, secs in pool.imap_unordered(_task, jobs, chunksize=4):
            stats[profile][st] += 1
            stats[profile]["secs"] += secs
            if st == "fail" or (a.verbose and msgs):
                print("%s %s seed %s: %s" % (st.upper(), profile, seed, "; ".join(msgs[:4])), flush=True)
            elif st == "clasp-wrong":
                print("clasp wrong (vesk agrees with the definition): %s seed %s" % (profile, seed), flush=True)
            elif st == "bad-input":
                print("bad input: %s seed %s: %s" % (profile, seed, "; ".join(msgs)), flush=True)
    for p in run_profiles:
        s = stats[p]
        print("%-20s %5d passed %5d failed %5d clasp-wrong %3d bad-input %8.1fs" %
              (p, s["pass"], s["fail"], s["clasp-wrong"], s["bad-input"], s["secs"]))
    passed = sum(s["pass"] + s["clasp-wrong"] for s in stats.values())
    failed = sum(s["fail"] + s["bad-input"] for s in stats.values())
    print("(seconds per profile: the sum over its programs, in %d jobs)" % a.jobs)
    print("time: %.1fs; failures saved under %s" % (time.time() - t0, a.out) if failed else "time: %.1fs" % (time.time() - t0))
    print("difftest: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
