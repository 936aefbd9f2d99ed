#!/usr/bin/env python3
"""What a proof costs on the shared benchmark: vesk without and with --proof (runs alternating,
the median of each), then vesk-check on the proof; the processor time (user + system) of each.

  tests/proof/proof_bench.py [--vesk build/vesk] [--checker build/vesk-check] [--runs 3]
                             [--only SUBSTR ...] [--work DIR] [--timeout S] [--no-shared]

The instances are those of bench/bench.py (../shared/bench and the repository's own). Each is
ground once with gringo (its default aspif output). Prints, per instance, the
verdict, the solve time, the time with --proof and their ratio, the size of the proof, the
checker's time, its ratio to the solve time and what it printed; then the geometric means.
Not a test: the figures depend on the machine and its load (printed with them)."""

import argparse
import math
import os
import resource
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import bench  # noqa: E402


def timed(cmd, timeout):
    """(exit status or None on timeout, standard output, processor seconds of the child)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
        rc, out = p.returncode, p.stdout
    except subprocess.TimeoutExpired:
        rc, out = None, ""
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return rc, out, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def verdict(out):
    lines = [l for l in out.split("\n") if l]
    for word in ("INCOHERENT", "OPTIMUM"):
        if word in lines:
            return word.lower()
    return "answer set" if any(l.startswith("{") for l in lines) else "?"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vesk", default=os.path.join(ROOT, "build", "vesk"))
    ap.add_argument("--checker", default=os.path.join(ROOT, "build", "vesk-check"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--work", default="/tmp/vesk-proof-bench")
    ap.add_argument("--timeout", type=float, default=300)
    ap.add_argument("--no-shared", action="store_true", help="only the instances of this repository")
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    print("load before: %s" % open("/proc/loadavg").read().strip())
    rows, proof_ratios, check_ratios = [], [], []
    for name, source, enumerate_all in bench.instances(not a.no_shared):
        if a.only and not any(s in name for s in a.only):
            continue
        program = os.path.join(a.work, name + ".aspif")
        if not os.path.exists(program):
            text = isinstance(source, str)
            p = subprocess.run(["gringo"] + ([] if text else source), input=source if text else None,
                               capture_output=True, text=True)
            if p.returncode != 0:
                sys.exit("gringo failed on %s: %s" % (name, p.stderr))
            with open(program, "w") as f:
                f.write(p.stdout)
        n = ["-n", "0"] if enumerate_all else ["-n", "1"]
        proof = os.path.join(a.work, name + ".proof")
        plain, logged = [], []
        for _ in range(a.runs):
            rc, out, t = timed([a.vesk] + n + [program], a.timeout)
            plain.append(t if rc is not None else a.timeout)
            rc, out, t = timed([a.vesk] + n + ["--proof=" + proof, program], a.timeout)
            logged.append(t if rc is not None else a.timeout)
        what = verdict(out)
        rc, cout, tc = timed([a.checker, program, proof], 20 * a.timeout)
        checked = cout.split("\n")[0] if rc is not None else "timeout"
        solve, with_proof = statistics.median(plain), statistics.median(logged)
        size = os.path.getsize(proof) / 1e6
        rows.append((name, what, solve, with_proof, with_proof / max(solve, 1e-3), size, tc, tc / max(solve, 1e-3),
                     checked))
        proof_ratios.append(with_proof / max(solve, 1e-3))
        if what in ("incoherent", "optimum"):
            check_ratios.append(tc / max(solve, 1e-3))
        r = rows[-1]
        print("%-16s %-11s solve %7.2fs  --proof %7.2fs  x%.2f  %7.1f MB  check %7.2fs  x%.2f  %s" % r, flush=True)
    gm = lambda xs: math.exp(sum(math.log(x) for x in xs) / len(xs)) if xs else float("nan")  # noqa: E731
    print("geometric mean: --proof x%.2f over %d instances; check x%.2f of the solve over the %d without an "
          "answer set or with an optimum" % (gm(proof_ratios), len(proof_ratios), gm(check_ratios), len(check_ratios)))
    print("load after: %s" % open("/proc/loadavg").read().strip())
    return 0 if all(r[8].startswith("VERIFIED") for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
