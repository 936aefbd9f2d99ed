#!/usr/bin/env python3
"""Optimum check: vesk against `clasp --opt-mode=opt` on larger optimisation programs.

  optcheck.py [--count N] [--seed S] [--vesk PATH] [--jobs N] [--vesk-args "..."]

Each program has 12 to 30 atoms under one choice rule, random constraints
and rules, and 3 to 15 weak constraints on 1 to 4 levels with small, negative
or large weights, 0 among them, and priorities from 1, 0 or -2 up (linear
costs above 32 bits in about a quarter of them).
Ground once with gringo, take clasp's optimum, run vesk on the ground file
(--gringo) and on its native form (smodels2native.py), and compare the last
cost line with clasp's optimum level by level (or INCOHERENT with
UNSATISFIABLE), and the exit status 30. Programs that clasp refuses (level
sums above 32 bits) or does not finish in 20 s are left out; a run whose
linear costs do not fit in 64 bits must end with status 65 instead.
Mismatching programs are written to OUT/optcheck-SEED.lp.
"""

import argparse
import multiprocessing
import os
import random
import shlex
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import smodels  # noqa: E402
import smodels2native  # noqa: E402

INT64_MAX = 2 ** 63 - 1
WEIGHTS = [[0, 1, 2, 3], [-5, -1, 0, 2, 7], [70000, 300000, -1000000, 4000000],
           [2000000000, -2000000000, 123456789]]


def program(seed):
    r = random.Random("optcheck:%s" % seed)
    atoms = ["p%d" % i for i in range(r.randint(12, 30))]

    def lit(pos_p):
        return ("" if r.random() < pos_p else "not ") + r.choice(atoms)

    lines = ["{%s}." % "; ".join(atoms)]
    for _ in range(r.randint(5, 25)):
        lines.append(":- %s." % ", ".join(lit(0.5) for _ in range(r.randint(2, 3))))
    for _ in range(r.randint(0, 6)):
        lines.append("%s :- %s." % (r.choice(atoms), ", ".join(lit(0.6) for _ in range(2))))
    weights = r.choice(WEIGHTS)
    levels = r.randint(1, 4)
    lowest = r.choice([1, 0, -2])  # priorities from 1, or from 0 or -2 up
    for i in range(r.randint(3, 15)):
        body = ", ".join(lit(0.6) for _ in range(r.randint(1, 2)))
        lines.append(":~ %s. [%d@%d, w%d]" % (body, r.choice(weights), r.randint(lowest, lowest + levels - 1), i))
    return "\n".join(lines) + "\n"


def clasp_optimum(ground):
    try:
        out = subprocess.run(["clasp", "--opt-mode=opt", "--quiet=1,1"], input=ground, capture_output=True,
                             text=True, timeout=20).stdout
    except subprocess.TimeoutExpired:
        return None
    if "UNSATISFIABLE" in out:
        return "incoherent"
    for line in out.split("\n"):
        if line.startswith("Optimization :"):
            return [int(x) for x in line.split()[2:]]
    return None  # refused (weights too large)


def vesk_result(cmd, text):
    try:
        p = subprocess.run(cmd, input=text, capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "timeout", None
    if "INCOHERENT" in p.stdout:
        return "incoherent", p.returncode
    costs = [l for l in p.stdout.split("\n") if l.startswith("COST")]
    if "OPTIMUM" not in p.stdout or not costs:
        return "no optimum: " + (p.stdout + p.stderr)[-160:], p.returncode
    return [int(t.split("@")[0]) for t in costs[-1].split()[1:]], p.returncode


def check(job):
    seed, vesk, args = job
    text = program(seed)
    ground = subprocess.run(["gringo", "-o", "smodels"], input=text, capture_output=True, text=True).stdout
    ref = clasp_optimum(ground)
    if ref is None:
        return seed, "skipped", [], False, text
    prog = smodels.parse(ground)
    native = smodels2native.convert(prog)
    above32 = smodels2native.linear_cost_bound(smodels2native.smodels_weak_levels(prog)) > 2 ** 31
    errors = []
    for name, cmd, inp, levels in (("gringo", [vesk, "--gringo"] + args, ground, smodels2native.smodels_weak_levels(prog)),
                                   ("native", [vesk] + args, native, smodels2native.native_weak_levels(native))):
        got, rc = vesk_result(cmd, inp)
        if smodels2native.linear_cost_bound(levels) > INT64_MAX:
            if rc != 65:
                errors.append("%s: linear costs above 64 bits, exit status %s" % (name, rc))
            continue
        if ref == "incoherent":
            ok = got == "incoherent" and rc == 0
        else:
            # both list every level, those of weights 0 only too
            ok = got == ref and rc == 30
        if not ok:
            errors.append("%s: clasp %s, vesk %s (exit status %s)" % (name, ref, got, rc))
    return seed, ("fail" if errors else "pass"), errors, above32, text


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--seed", default="1")
    ap.add_argument("--vesk", default=os.path.join(os.path.dirname(os.path.dirname(HERE)), "build", "vesk"))
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--vesk-args", default="")
    ap.add_argument("--out", default="difftest-out")
    a = ap.parse_args()
    args = shlex.split(a.vesk_args)
    jobs = [("%s.%d" % (a.seed, i), a.vesk, args) for i in range(a.count)]
    counts = {"pass": 0, "fail": 0, "skipped": 0}
    above32 = 0
    t0 = time.time()
    with multiprocessing.Pool(a.jobs) as pool:
        for seed, st, errors, big, text in pool.imap_unordered(check, jobs):
            counts[st] += 1
            above32 += big and st != "skipped"
            if st == "fail":
                os.makedirs(a.out, exist_ok=True)
                with open(os.path.join(a.out, "optcheck-%s.lp" % seed), "w") as f:
                    f.write(text)
                print("FAIL seed %s: %s" % (seed, "; ".join(errors)))
    print("optcheck: %d passed (%d with linear costs above 32 bits), %d failed, %d skipped; %.1fs" %
          (counts["pass"], above32, counts["fail"], counts["skipped"], time.time() - t0))
    return 1 if counts["fail"] else 0


if __name__ == "__main__":
    sys.exit(main())
