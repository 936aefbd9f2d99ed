#!/usr/bin/env python3
"""Proofs of vesk --proof checked by vesk-check, in every input format (smodels, aspif, the
native format), both programs telling the format by its beginning: proofs of small programs
verify with the right claim; altered proofs, and proofs against other programs, are rejected
with exit status 1 and the reason the checker gives for that fault.

  check_proofs.py --vesk build/vesk --checker build/vesk-check
Exit status 77 (skipped) without gringo."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "diff"))
import smodels  # noqa: E402
import smodels2native  # noqa: E402

FORMATS = ("smodels", "aspif", "native")
# a :- not b. b :- not a. in the native format
NATIVE_AB = "0 2 0\n-2\n0\n1  a\n2  b\n-4\n3\n1 2 1 -1 -2\n1 2 1 -2 -1\n"

# name, program, the claim vesk-check must report (or one claim per format), the formats,
# and optionally vesk's options
PROGRAMS = [
    ("odd-loop", "a :- not a.", "no answer set", FORMATS),
    ("pigeons", "{p(1..3,1..2)}. :- p(X,H), p(Y,H), X < Y. ok(X) :- p(X,_). :- not ok(X), X = 1..3.",
     "no answer set", FORMATS),
    ("positive-loop", "{c}. a :- b. b :- a. a :- c. :- not a. :- c.", "no answer set", FORMATS),
    ("count", "{a;b;c}. :- #count{X: a(X)} > 0. a(1) :- a. a(2) :- b. a(3) :- c. :- not 2 {a;b;c}.",
     "no answer set", FORMATS),
    ("sum", "{a;b;c}. :- #sum{3: a; 2: b; 2: c} < 5. :- a, b. :- a, c.", "no answer set", FORMATS),
    # the aggregate holds and its heaviest literal is false: the light one must hold
    ("sum-heavy-false", ":- #sum{-2,e0: d; 1,e1: not a} != -1. a :- #sum{-2,e0: a; 3,e1: a} <= 1. d.",
     "no answer set", FORMATS),
    ("recursive-sum", "{c}. a :- #sum{2: b; 1: c} >= 2. b :- a. b :- c, not a. :- not a.", "no answer set",
     FORMATS),
    ("disjunction", "a | b. a :- b. b :- a. :- a.", "no answer set", FORMATS),
    ("optimum", "{a;b;c;d}. :- not a, not b. :- c, d. :- not c, not d. "
                ":~ a. [3@1] :~ b. [2@1] :~ c. [1@2] :~ d. [1@1]", "optimum 0@2 3@1", FORMATS),
    ("optimum-choice", "1 {a;b;c} 2. :~ a. [2@1] :~ b. [1@1] :~ not c. [4@1] :~ c. [3@1]", "optimum 3@1",
     FORMATS),
    ("answer-set", "{a}. b :- not a.", "an answer set", FORMATS),
    # {b, c} is minimal only through the aggregate; {a, b, c} is a model that is not
    ("disjunctive-aggregate", "a | b. c :- #count{1: a; 2: b} >= 1. b :- c.", "an answer set", FORMATS),
    # what only aspif carries: the program's own priorities (0 and negative ones, negative
    # weights), externals with their initial values, projection and heuristic statements
    ("priorities", "{a;b}. :- not a, not b. #minimize{-2@-1: a; 3@0: b; 1@5: not a}.",
     "optimum 0@5 0@0 -2@-1", ("aspif",)),
    ("externals", "#external e. #external f. [true] #external g. [false] a :- e. b :- f. c :- g. "
                  ":- not a. :- b. :- c.", "no answer set", ("aspif",)),
    ("projection-heuristic", "{a;b;c}. :- not a, not b. :- a, b, c. #project a/0. #project b/0. "
                             "#heuristic a. [1,true] :~ a. [2] :~ b. [1] :~ c. [1]", "optimum 1@0", ("aspif",)),
    # queries (record -6 of the native format, given as it is): the query holds when no answer set is left
    ("query-holds", NATIVE_AB + "1 1 0 1\n1 1 0 2\n-6 1\n", "no answer set\nquery: yes", ("native",)),
    ("query-refuted", NATIVE_AB + "-6 0\n", "an answer set\nquery: no", ("native",)),
    ("query-weak", NATIVE_AB + "15 1 1 1 1\n15 2 1 1 2\n-6 1\n", "optimum 1@1\nquery: no", ("native",)),
    # the failed-literal test at level 0 finds the facts that refute the program: each is a step
    ("lookahead-facts", "{d; b; e} :- a. :- d, #count{e0: a; e1: e; e2: c} >= 2. a :- not c, not b. "
                        "d :- not a, a. b :- a. e :- not a, #sum{1,e0: b; -1,e1: d} >= 1.",
     "no answer set", FORMATS, ("--heuristic-prelookahead",)),
]


def run(cmd, stdin=None):
    p = subprocess.run(cmd, input=stdin, capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


# How to change a proof (its lines, without the line breaks) into one that must be rejected,
# or None where the change does not apply; and the reasons the checker may give for it.
def answer_set_steps(p):
    return [i for i, l in enumerate(p) if l.startswith("o ") or l.startswith("s ANSWER-SET")]


def false_claim(p):
    return None if p[-1] == "s NO-ANSWER-SET" else p[:-1] + ["s NO-ANSWER-SET"]


def empty_clause_first(p):
    # the empty clause before the steps that lead to it
    return p[:1] + ["l 0"] + p[1:] if len(p) > 2 else None


def drop_steps(p):
    # without its steps, the claim does not follow by propagation alone (where it needs steps)
    kept = [l for l in p if l[0] in "ps"]
    return kept if len(kept) < len(p) and not p[-1].startswith("s ANSWER-SET") else None


def wrong_cost(p):
    if not p[-1].startswith("s OPTIMUM"):
        return None
    parts = p[-1].split()
    parts[-1] = str(int(parts[-1]) - 1)
    return p[:-1] + [" ".join(parts)]


def empty_answer_set(p):
    # the programs of the table with answer sets have none that is empty
    idx = answer_set_steps(p)
    if not idx:
        return None
    q = list(p)
    q[idx[-1]] = q[idx[-1]].split()[0] + (" ANSWER-SET 0" if q[idx[-1]].startswith("s") else " 0")
    return q


def unknown_atom(p):
    idx = answer_set_steps(p)
    if not idx:
        return None
    q = list(p)
    q[idx[-1]] = q[idx[-1]][:-2] + " 999999 0"
    return q


def every_atom(p):
    # the claimed set with every atom below its largest one
    if not p[-1].startswith("s ANSWER-SET"):
        return None
    atoms = [int(x) for x in p[-1].split()[2:-1]]
    if not atoms or len(atoms) == max(atoms):
        return None
    return p[:-1] + ["s ANSWER-SET %s 0" % " ".join(str(x) for x in range(1, max(atoms) + 1))]


def unfounded_without_reasons(p):
    # an unfounded set whose supports from outside are not all disabled by its literals
    idx = [i for i, l in enumerate(p) if l.startswith("u ") and not l.endswith(" 0 0")]
    if not idx:
        return None
    q = list(p)
    q[idx[0]] = q[idx[0]].split(" 0 ")[0] + " 0 0"
    return q


REJECTIONS = [
    ("empty", lambda p: [], r"the proof is empty"),
    ("no-claim", lambda p: p[:-1], r"the proof ends without a claim \(truncated\?\)"),
    ("header", lambda p: ["p vesk-proof 2"] + p[1:], r"line 1: not a proof of this format"),
    ("false-claim", false_claim,
     r"line \d+: (claims no answer set after showing one|no answer set claimed, but propagation finds no conflict)"),
    ("empty-clause-first", empty_clause_first, r"line 2: the clause does not follow by unit propagation"),
    ("no-steps", drop_steps,
     r"line \d+: (no answer set claimed, but propagation finds no conflict|an optimum claimed without an answer set)"),
    ("wrong-cost", wrong_cost, r"line \d+: the claimed cost is not the cost of the best answer set shown \(.*\)"),
    ("empty-answer-set", empty_answer_set, r"line \d+: not an answer set: .+"),
    ("unknown-atom", unknown_atom, r"line \d+: malformed answer set"),
    ("every-atom", every_atom, r"line \d+: not an answer set: .+"),
    ("unfounded", unfounded_without_reasons, r"line \d+: atom \d+ keeps a support from outside the set"),
    ("unknown-step", lambda p: p[:1] + ["x 1 0"] + p[1:], r"line 2: unknown step"),
    ("malformed-clause", lambda p: p[:1] + ["l 1 2"] + p[1:], r"line 2: malformed clause"),
    ("after-claim", lambda p: p + ["l 0"], r"line \d+: a step after the claim"),
]


def expect_rejected(checker, program, proof_file, reason):
    """Errors unless vesk-check refuses the proof with exit status 1 and the reason given."""
    rc, out, err = run([checker, program, proof_file])
    if rc != 1 or not re.fullmatch("REJECTED: " + reason + "\n", out):
        return ["expected 'REJECTED: %s' and exit status 1, got %s: %r" % (reason, rc, out)]
    return []


def ground(text, fmt):
    if text.startswith("0 2 0\n"):
        return text  # already a native program
    rc, out, err = run(["gringo"] + ([] if fmt == "aspif" else ["-o", "smodels"]), text)
    if rc != 0:
        raise RuntimeError("gringo: " + err)
    return smodels2native.convert(smodels.parse(out)) if fmt == "native" else out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vesk", required=True)
    ap.add_argument("--checker", required=True)
    a = ap.parse_args()
    if shutil.which("gringo") is None:
        print("gringo missing: skipped")
        return 77
    failures = []
    checked = 0
    applied = set()
    with tempfile.TemporaryDirectory() as tmp:
        path = lambda *parts: os.path.join(tmp, ".".join(parts))  # noqa: E731
        for name, text, claim, formats, *options in PROGRAMS:
            for fmt in formats:
                case = "%s/%s" % (name, fmt)
                program, proof_file = path(name, fmt), path(name, fmt, "proof")
                with open(program, "w") as f:
                    f.write(ground(text, fmt))
                rc, out, err = run([a.vesk, *(options[0] if options else ()), "--proof=" + proof_file, program])
                if rc not in (0, 30):
                    failures.append("%s: vesk exit status %s: %s" % (case, rc, err))
                    continue
                rc, out, err = run([a.checker, program, proof_file])
                if rc != 0 or not re.fullmatch(r"VERIFIED\nclaim: %s\n" % re.escape(claim), out):
                    failures.append("%s: expected VERIFIED with claim %r, got %s: %r" % (case, claim, rc, out))
                    continue
                checked += 1
                with open(proof_file) as f:
                    whole = f.read()
                proof = whole.split("\n")[:-1]
                for alteration, change, reason in REJECTIONS:
                    bad = change(proof)
                    if bad is None:
                        continue
                    applied.add(alteration)
                    bad_file = path(name, fmt, alteration)
                    with open(bad_file, "w") as f:
                        f.write("".join(l + "\n" for l in bad))
                    failures += ["%s/%s: %s" % (case, alteration, e)
                                 for e in expect_rejected(a.checker, program, bad_file, reason)]
                # the last line without its line break
                with open(path(name, fmt, "cut"), "w") as f:
                    f.write(whole[:-1])
                failures += ["%s/cut: %s" % (case, e) for e in
                             expect_rejected(a.checker, program, path(name, fmt, "cut"),
                                             r"line %d: the last line is cut off" % len(proof))]
        # the proof of a program without answer sets against one that has them
        for name, text, claim, formats, *_ in PROGRAMS:
            for fmt in formats if claim == "no answer set" else ():
                failures += ["%s/%s against answer-set: %s" % (name, fmt, e) for e in
                             expect_rejected(a.checker, path("answer-set", fmt), path(name, fmt, "proof"),
                                             r"line \d+: .+")]
        # minimality through the aggregate: the reduct by every atom has the model {b, c}
        for fmt in FORMATS:
            program, bad_file = path("disjunctive-aggregate", fmt), path("disjunctive-aggregate", fmt, "all")
            atoms = []
            while True:  # the atoms the checker knows, up to the first one it does not
                with open(bad_file, "w") as f:
                    f.write("p vesk-proof 1\ns ANSWER-SET %d 0\n" % (len(atoms) + 1))
                if run([a.checker, program, bad_file])[1].endswith("malformed answer set\n") or len(atoms) > 100:
                    break
                atoms.append(len(atoms) + 1)
            with open(bad_file, "w") as f:
                f.write("p vesk-proof 1\ns ANSWER-SET %s 0\n" % " ".join(map(str, atoms)))
            failures += ["disjunctive-aggregate/%s/all: %s" % (fmt, e) for e in
                         expect_rejected(a.checker, program, bad_file,
                                         r"line 2: not an answer set: a smaller model of the reduct exists")]
        # the format shown by the beginning wins over --gringo; --gringo reads what shows none
        rc, out, _ = run([a.checker, "--gringo", path("pigeons", "native"), path("pigeons", "native", "proof")])
        if rc != 0 or not out.startswith("VERIFIED\n"):
            failures.append("--gringo with a native program: expected VERIFIED, got %s: %r" % (rc, out))
        # a program no reader accepts, and a missing operand
        with open(path("garbage"), "w") as f:
            f.write("1 2 x\n")
        rc, out, err = run([a.checker, path("garbage"), path("odd-loop", "smodels", "proof")])
        if rc != 1 or out != "REJECTED: the program cannot be read\n" or "Error during parsing" not in err:
            failures.append("unreadable program: expected REJECTED, got %s: %r %r" % (rc, out, err))
        rc, out, err = run([a.checker, path("garbage")])
        if rc != 2 or not err.startswith("usage: vesk-check"):
            failures.append("one operand: expected the usage and exit status 2, got %s: %r" % (rc, err))
    # an alteration that no proof of the table admits tests nothing
    failures += ["alteration %s applies to no proof" % n for n, _, _ in REJECTIONS if n not in applied]
    for f in failures:
        print("FAIL " + f)
    print("%d proofs verified, %d failures" % (checked, len(failures)))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
