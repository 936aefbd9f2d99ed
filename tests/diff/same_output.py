#!/usr/bin/env python3
"""Check that a vesk binary prints exactly what a reference binary prints.

  tests/diff/same_output.py --ref /tmp/vesk-ref --vesk build-X/vesk [--count 300] [--jobs 12]

Runs both binaries on the same inputs and compares stdout, stderr and the exit
status byte for byte:
  - gen.py programs of every profile (ground once with gringo -o smodels),
    `--gringo -n 0` under every heuristic option;
  - the examples/ corpus (MANIFEST.tsv), 8- to 10-queens and a few random
    3-SAT programs, with `-n 1` and `-n 0`, under every heuristic option.
Ground files are cached in --work; the reference's outputs are cached there
too (keyed by the reference binary's mtime and size), so later runs only run
the new binary. Exit status 1 on any difference; the differing cases are
listed with the command that shows them.
"""

import argparse
import concurrent.futures
import gzip
import hashlib
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

HEURISTICS = [
    "", "--heuristic-berkmin", "--heuristic-firstundefined", "--heuristic-random", "--heuristic-berkminrandom",
    "--heuristic-berkmintwo", "--heuristic-berkmintwolight", "--heuristic-berkminmoms",
    "--heuristic-berkminbalancedmo", "--heuristic-berkminlimitedactivity", "--heuristic-prelookahead",
    "--heuristic-prelookaheadlight", "--heuristic-mixed", "--heuristic-mixedprelookahead",
    "--heuristic-mixedrestartlookahead",
]
TIMEOUT = 120


def ground(text, path):
    if os.path.exists(path):
        return True
    r = subprocess.run(["gringo", "-o", "smodels"], input=text.encode(), capture_output=True)
    if r.returncode not in (0, 10, 20, 30):
        return False
    with open(path + ".tmp", "wb") as f:
        f.write(r.stdout)
    os.replace(path + ".tmp", path)
    return True


def three_sat(seed, atoms, clauses):
    rnd = random.Random("3sat:%d" % seed)
    lines = ["{ x(1..%d) }." % atoms]
    for _ in range(clauses):
        lits = []
        for v in rnd.sample(range(1, atoms + 1), 3):
            lits.append(("not x(%d)" if rnd.random() < 0.5 else "x(%d)") % v)
        # The clause is violated when all its literals are false.
        lines.append(":- %s." % ", ".join(neg(l) for l in lits))
    return "\n".join(lines) + "\n"


def neg(lit):
    return lit[4:] if lit.startswith("not ") else "not " + lit


def build_inputs(work, count):
    """[(name, smodels path, [option lists])]"""
    os.makedirs(work, exist_ok=True)
    cases = []
    profiles = subprocess.run([sys.executable, os.path.join(HERE, "gen.py"), "--list"], capture_output=True,
                              text=True, check=True).stdout.split()
    gen_dir = os.path.join(work, "gen")
    os.makedirs(gen_dir, exist_ok=True)
    jobs = []
    for p in profiles:
        marker = os.path.join(gen_dir, "%s.%d.done" % (p, count))
        if not os.path.exists(marker):
            subprocess.run([sys.executable, os.path.join(HERE, "gen.py"), "--profile", p, "--seed", "1",
                            "--count", str(count), "--out", gen_dir], check=True, capture_output=True)
            open(marker, "w").close()
        for k in range(count):
            lp = os.path.join(gen_dir, "%s-1.%d.lp" % (p, k))
            if os.path.exists(lp):
                jobs.append((lp, lp[:-3] + ".smodels", [["-n", "0"]]))
    big = [["-n", "1"], ["-n", "0"]]
    ex = os.path.join(ROOT, "examples")
    with open(os.path.join(ex, "MANIFEST.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) > 4 and fields[4] == "bench":
                continue  # benchmark-sized rows take too long for an output comparison
            name, enc, inst = fields[:3]
            out = os.path.join(work, "ex-%s.smodels" % name)
            if enc == "-":
                if not os.path.exists(out):
                    with gzip.open(os.path.join(ex, inst)) as g, open(out, "wb") as o:
                        o.write(g.read())
                cases.append((out, big))
            else:
                text = open(os.path.join(ex, enc)).read() + "\n" + open(os.path.join(ex, inst)).read()
                jobs.append((text, out, big))
    queens = open(os.path.join(ex, "queens.lp")).read()
    for n in (8, 9, 10):
        jobs.append((queens + "\n#const n=%d.\n" % n, os.path.join(work, "queens-%d.smodels" % n), big))
    for s in range(6):
        jobs.append((three_sat(s, 20 + 5 * s, int((20 + 5 * s) * 4.26)),
                     os.path.join(work, "3sat-%d.smodels" % s), big))

    def one(job):
        src, out, opts = job
        text = open(src).read() if src.endswith(".lp") and os.path.exists(src) else src
        return (out, opts) if ground(text, out) else None

    with concurrent.futures.ThreadPoolExecutor(12) as pool:
        for r in pool.map(one, jobs):
            if r:
                cases.append(r)
    return cases


def run(binary, args, path):
    try:
        with open(path, "rb") as f:
            r = subprocess.run([binary, "--gringo"] + args, stdin=f, capture_output=True, timeout=TIMEOUT)
        return b"%d\n" % r.returncode + r.stdout + b"\n--stderr--\n" + r.stderr
    except subprocess.TimeoutExpired:
        return b"TIMEOUT"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ref", default="/tmp/vesk-ref")
    ap.add_argument("--vesk", required=True)
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--jobs", type=int, default=12)
    ap.add_argument("--work", default="/tmp/same-output")
    ap.add_argument("--heuristics", nargs="*", help="options to test (default: all)")
    a = ap.parse_args()
    inputs = build_inputs(a.work, a.count)
    # A private copy: the build may rewrite the binary while the runs go on.
    under_test = os.path.join(a.work, "vesk-under-test-%d" % os.getpid())
    shutil.copy2(a.vesk, under_test)
    st = os.stat(a.ref)
    tag = hashlib.sha1(("%s:%d:%d" % (os.path.realpath(a.ref), st.st_mtime_ns, st.st_size)).encode()).hexdigest()[:12]
    cache = os.path.join(a.work, "ref-" + tag)
    os.makedirs(cache, exist_ok=True)
    heur = HEURISTICS if a.heuristics is None else a.heuristics
    tasks = [(path, ([h] if h else []) + opts) for path, optsets in inputs for opts in optsets for h in heur]

    digests = {}
    for path, _ in inputs:
        with open(path, "rb") as f:
            digests[path] = hashlib.sha1(f.read()).hexdigest()

    def check(task):
        path, args = task
        key = os.path.join(cache, hashlib.sha1((digests[path] + "\0" + " ".join(args)).encode()).hexdigest())
        if os.path.exists(key):
            ref = open(key, "rb").read()
        else:
            ref = run(a.ref, args, path)
            with open(key + ".tmp%d" % os.getpid(), "wb") as f:
                f.write(ref)
            os.replace(key + ".tmp%d" % os.getpid(), key)
        new = run(under_test, args, path)
        return None if new == ref else (path, args)

    bad = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in pool.map(check, tasks):
            if r:
                bad.append(r)
    os.unlink(under_test)
    for path, args in bad[:40]:
        print("DIFF: %s --gringo %s < %s" % (a.vesk, " ".join(args), path))
    print("%d passed, %d failed" % (len(tasks) - len(bad), len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
