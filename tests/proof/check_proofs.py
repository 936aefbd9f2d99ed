#!/usr/bin/env python3
"""Proofs of vesk --proof checked by vesk-check: proofs of small programs verify with the
right claim; altered proofs, and proofs against other programs, are rejected.

  check_proofs.py --vesk build/vesk --checker build/vesk-check
Exit status 77 (skipped) without gringo."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# name, program, claim that vesk-check must report
PROGRAMS = [
    ("odd-loop", "a :- not a.", "no answer set"),
    ("pigeons", "{p(1..3,1..2)}. :- p(X,H), p(Y,H), X < Y. ok(X) :- p(X,_). :- not ok(X), X = 1..3.",
     "no answer set"),
    ("positive-loop", "{c}. a :- b. b :- a. a :- c. :- not a. :- c.", "no answer set"),
    ("count", "{a;b;c}. :- #count{X: a(X)} > 0. a(1) :- a. a(2) :- b. a(3) :- c. :- not 2 {a;b;c}.",
     "no answer set"),
    ("sum", "{a;b;c}. :- #sum{3: a; 2: b; 2: c} < 5. :- a, b. :- a, c.", "no answer set"),
    ("disjunction", "a | b. a :- b. b :- a. :- a.", "no answer set"),
    ("optimum", "{a;b;c;d}. :- not a, not b. :- c, d. :- not c, not d. "
                ":~ a. [3@1] :~ b. [2@1] :~ c. [1@2] :~ d. [1@1]", "optimum 0@2 3@1"),
    ("optimum-choice", "1 {a;b;c} 2. :~ a. [2@1] :~ b. [1@1] :~ not c. [4@1] :~ c. [3@1]", "optimum 3@1"),
    ("answer-set", "{a}. b :- not a.", "an answer set"),
]


def run(cmd):
    p = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def lines_of(proof, kind):
    return [i for i, l in enumerate(proof) if l.startswith(kind + " ")]


# name, how to change a proof (list of lines) into one that must be rejected, or None
def drop_last(p):
    return p[:-1]


def claim_none(p):
    return None if p[-1] == "s NO-ANSWER-SET" else p[:-1] + ["s NO-ANSWER-SET"]


def empty_clause_first(p):
    # the empty clause before the steps that lead to it
    return p[:1] + ["l 0"] + p[1:] if len(p) > 2 else None


def drop_steps(p):
    # without its steps, the claim does not follow by propagation alone (where it needs steps)
    kept = [l for l in p if l[0] in "ps"]
    return kept if len(kept) < len(p) else None


def wrong_cost(p):
    if not p[-1].startswith("s OPTIMUM"):
        return None
    parts = p[-1].split()
    parts[-1] = str(int(parts[-1]) - 1)
    return p[:-1] + [" ".join(parts)]


def not_stable(p):
    # an answer set step with an atom added that nothing derives
    idx = [i for i, l in enumerate(p) if l.startswith("o ") or l.startswith("s ANSWER-SET")]
    if not idx:
        return None
    q = list(p)
    q[idx[-1]] = q[idx[-1]][:-2] + " 999999 0"
    return q


def unknown_step(p):
    return p[:1] + ["x 1 0"] + p[1:]


def step_after_claim(p):
    return p + ["l 0"]


ALTERATIONS = [("empty", lambda p: []), ("no-claim", drop_last), ("false-claim", claim_none),
               ("empty-clause-first", empty_clause_first), ("no-steps", drop_steps), ("wrong-cost", wrong_cost),
               ("not-stable", not_stable), ("unknown-step", unknown_step), ("after-claim", step_after_claim)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vesk", required=True)
    ap.add_argument("--checker", required=True)
    a = ap.parse_args()
    if shutil.which("gringo") is None:
        print("gringo missing: skipped")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, text, claim in PROGRAMS:
            rc, ground, err = run_text(["gringo", "-o", "smodels"], text)
            program = os.path.join(tmp, name + ".smodels")
            with open(program, "w") as f:
                f.write(ground)
            proof_file = os.path.join(tmp, name + ".proof")
            rc, out, err = run([a.vesk, "--gringo", "--proof=" + proof_file, program])
            if rc not in (0, 30):
                failures.append("%s: vesk exit status %s: %s" % (name, rc, err))
                continue
            rc, out, err = run([a.checker, "--gringo", program, proof_file])
            got = out.split("\n")
            if rc != 0 or not got[0].startswith("VERIFIED") or got[1] != "claim: " + claim:
                failures.append("%s: expected VERIFIED with claim %r, got %s: %r" % (name, claim, rc, out))
                continue
            proof = open(proof_file).read().split("\n")[:-1]
            for alteration, change in ALTERATIONS:
                bad = change(proof)
                if bad is None:
                    continue
                if alteration == "no-steps" and claim == "an answer set":
                    continue
                bad_file = os.path.join(tmp, "%s.%s" % (name, alteration))
                with open(bad_file, "w") as f:
                    f.write("".join(l + "\n" for l in bad))
                rc, out, err = run([a.checker, "--gringo", program, bad_file])
                if rc != 1 or not out.startswith("REJECTED: "):
                    failures.append("%s/%s: expected REJECTED, got %s: %r" % (name, alteration, rc, out))
        # a cut-off last line
        cut = os.path.join(tmp, "cut.proof")
        with open(os.path.join(tmp, "odd-loop.proof")) as f:
            whole = f.read()
        with open(cut, "w") as f:
            f.write(whole[:-1])
        rc, out, _ = run([a.checker, "--gringo", os.path.join(tmp, "odd-loop.smodels"), cut])
        if rc != 1 or "cut off" not in out:
            failures.append("cut-off line: expected REJECTED, got %s: %r" % (rc, out))
        # the proof of one program against another that has answer sets
        rc, out, _ = run([a.checker, "--gringo", os.path.join(tmp, "answer-set.smodels"),
                          os.path.join(tmp, "pigeons.proof")])
        if rc != 1 or not out.startswith("REJECTED: "):
            failures.append("other program: expected REJECTED, got %s: %r" % (rc, out))
    for f in failures:
        print("FAIL " + f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


def run_text(cmd, text):
    p = subprocess.run(cmd, input=text, capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


if __name__ == "__main__":
    sys.exit(main())
