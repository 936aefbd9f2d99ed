#!/usr/bin/env python3
"""Benchmark: vesk against clasp on the same ground programs.

  bench/bench.py [--vesk PATH] [--runs N] [--timeout S] [--only SUBSTR ...]
                 [--no-shared] [--work DIR] [--vesk-args "..."]

Grounds every instance once (gringo -o smodels; the native form through
tests/diff/smodels2native.py), then runs clasp, vesk --gringo and vesk on the
native form in alternation, N runs each with a per-run timeout. vesk's answer
is checked against clasp's (satisfiable / unsatisfiable / number of answer
sets / optimum). Prints the median times, the ratio vesk/clasp per instance
and the geometric mean of the ratios for each input format.

Instances: ../shared/bench (when present), 8- and 9-queens enumeration, and
random 3-SAT near the threshold (4.26 clauses per variable) written as ASP.
"""

import argparse
import math
import os
import random
import shlex
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "diff"))
import difftest  # noqa: E402
import smodels  # noqa: E402
import smodels2native  # noqa: E402

SHARED = os.path.join(os.path.dirname(ROOT), "shared", "bench")
ENCODING_OF = [("queens", "queens"), ("col", "colouring"), ("ham", "hamilton"), ("blocks", "blocks"),
               ("qbf", "qbf2"), ("vc", "vertexcover")]


def sat3(nvars, seed):
    rng = random.Random("3sat:%d:%d" % (nvars, seed))
    lines = ["%% random 3-SAT, %d variables, seed %d" % (nvars, seed), "var(1..%d)." % nvars,
             "{ x(V) } :- var(V)."]
    for _ in range(int(round(4.26 * nvars))):
        vs = rng.sample(range(1, nvars + 1), 3)
        lits = [("not x(%d)" if rng.random() < 0.5 else "x(%d)") % v for v in vs]
        # the clause is violated when every literal is false
        neg = [l[4:] if l.startswith("not ") else "not " + l for l in lits]
        lines.append(":- %s." % ", ".join(neg))
    return "\n".join(lines) + "\n"


def instances(use_shared):
    out = []  # (name, [files] or text, enumerate-all)
    if use_shared and os.path.isdir(SHARED):
        for f in sorted(os.listdir(os.path.join(SHARED, "instances"))):
            if not f.endswith(".lp"):
                continue
            enc = next(e for p, e in ENCODING_OF if f.startswith(p))
            out.append((f[:-3], [os.path.join(SHARED, "encodings", enc + ".lp"),
                                 os.path.join(SHARED, "instances", f)], False))
    ex = os.path.join(ROOT, "examples")
    out.append(("queens-8-all", [os.path.join(ex, "queens.lp"), os.path.join(ex, "queens-8.lp")], True))
    out.append(("queens-9-all", [os.path.join(ex, "queens.lp"), "-c", "n=9"], True))
    for n, seed in ((150, 1), (150, 2), (200, 1), (200, 2), (250, 1)):
        out.append(("3sat-%d-%d" % (n, seed), sat3(n, seed), False))
    return out


def ground(source, work, name):
    path = os.path.join(work, name + ".smodels")
    if not os.path.exists(path):
        if isinstance(source, str):
            p = subprocess.run(["gringo", "-o", "smodels"], input=source, capture_output=True, text=True)
        else:
            p = subprocess.run(["gringo", "-o", "smodels"] + source, capture_output=True, text=True)
        if p.returncode != 0:
            raise RuntimeError("gringo failed on %s: %s" % (name, p.stderr))
        with open(path + ".tmp", "w") as f:
            f.write(p.stdout)
        os.rename(path + ".tmp", path)
    npath = os.path.join(work, name + ".native")
    if not os.path.exists(npath):
        with open(path) as f:
            text = smodels2native.convert(smodels.parse(f.read()))
        with open(npath + ".tmp", "w") as f:
            f.write(text)
        os.rename(npath + ".tmp", npath)
    return path, npath


def timed(cmd, infile, timeout):
    t = time.perf_counter()
    with open(infile) as f:
        try:
            p = subprocess.run(cmd, stdin=f, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return None, None, ""
    return time.perf_counter() - t, p.returncode, p.stdout


def clasp_verdict(out, opt, enum):
    if "UNSATISFIABLE" in out:
        return "unsat"
    if opt:
        models, _ = difftest.parse_clasp(out)
        return "optimum %s" % models[-1][1] if "OPTIMUM FOUND" in out else "?"
    if enum:
        models, _ = difftest.parse_clasp(out)
        return "models %d" % len(models)
    return "sat" if "SATISFIABLE" in out else "?"


def vesk_verdict(out, rc, opt, enum, prog):
    v = difftest.parse_vesk(out)
    if v["errors"]:
        return "bad output: " + v["errors"][0]
    if v["incoherent"] and not v["sets"]:
        return "unsat"
    if opt:
        if not v["optimum"] or not v["sets"] or v["sets"][-1][1] is None:
            return "no optimum"
        m = len(prog.minimize())
        got = [c for c, _ in v["sets"][-1][1]]
        return "optimum %s" % got, m
    if enum:
        sets = [s for s, _, _ in v["sets"]]
        return "models %d" % len(set(sets)) if len(set(sets)) == len(sets) else "duplicates"
    return "sat" if v["sets"] else "?"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--vesk", default=os.path.join(ROOT, "build", "vesk"))
    ap.add_argument("--vesk-args", default="")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--only", action="append", help="run instances whose name contains this")
    ap.add_argument("--no-shared", action="store_true")
    ap.add_argument("--work", default=os.path.join(ROOT, "build-bench"))
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    cfg = difftest.load_config()
    checker = difftest.Checker(a.vesk, [], cfg)
    extra = shlex.split(a.vesk_args)
    rows = []
    for name, source, enum in instances(not a.no_shared):
        if a.only and not any(s in name for s in a.only):
            continue
        sm, nat = ground(source, a.work, name)
        with open(sm) as f:
            prog = smodels.parse(f.read())
        opt = bool(smodels2native.effective_levels(prog))
        n = ["-n", "0"] if enum else ["-n", "1"]
        cmds = [("clasp", ["clasp"] + (["0"] if enum else []), sm)]
        if checker.gringo_path_ok(prog):
            cmds.append(("gringo", [a.vesk, "--gringo"] + n + extra, sm))
        cmds.append(("native", [a.vesk] + n + extra, nat))
        times = {k: [] for k, _, _ in cmds}
        verdicts = {}
        for _ in range(a.runs):
            for k, cmd, inp in cmds:
                t, rc, out = timed(cmd, inp, a.timeout)
                times[k].append(t)
                if t is None:
                    verdicts[k] = "timeout"
                elif k == "clasp":
                    verdicts[k] = clasp_verdict(out, opt, enum)
                else:
                    verdicts[k] = vesk_verdict(out, rc, opt, enum, prog)
        ref = verdicts["clasp"]
        row = {"name": name, "clasp": times["clasp"], "verdict": ref}
        for k in ("gringo", "native"):
            if k not in times:
                row[k] = None
                continue
            v = verdicts[k]
            if isinstance(v, tuple):  # (text, number of minimize statements)
                v, m = v
                ok = False
                if ref.startswith("optimum "):
                    vec = [int(x) for x in ref[len("optimum "):].strip("[]").split(",")]
                    lv = smodels2native.effective_levels(prog)
                    ok = v == "optimum %s" % [vec[m - 1 - i] for i in sorted(lv, reverse=True)]
            else:
                ok = v == ref
            row[k] = times[k]
            row[k + "-ok"] = ok
            row[k + "-verdict"] = v
        rows.append(row)
        print_row(row)
    summary(rows)


def med(ts):
    if ts is None or any(t is None for t in ts):
        return None
    return statistics.median(ts)


def fmt_t(t):
    return "%8.3f" % t if t is not None else " timeout"


HEADER = "%-16s %-22s %8s | %8s %7s %-5s | %8s %7s %-5s" % (
    "instance", "clasp's answer", "clasp s", "gringo s", "ratio", "check", "native s", "ratio", "check")


def print_row(r):
    if not getattr(print_row, "done", False):
        print(HEADER)
        print("-" * len(HEADER))
        print_row.done = True
    c = med(r["clasp"])
    cells = []
    for k in ("gringo", "native"):
        if r[k] is None:
            cells.append("%8s %7s %-5s" % ("-", "-", "-"))
            continue
        t = med(r[k])
        ratio = "%7.2f" % (t / c) if t is not None and c else "      -"
        cells.append("%s %s %-5s" % (fmt_t(t), ratio, "ok" if r[k + "-ok"] else "WRONG"))
    print("%-16s %-22s %s | %s | %s" % (r["name"], r["verdict"][:22], fmt_t(c), cells[0], cells[1]))
    for k in ("gringo", "native"):
        if r[k] is not None and not r[k + "-ok"]:
            print("    %s: vesk answered %s" % (k, r[k + "-verdict"]))
    sys.stdout.flush()


def summary(rows):
    for k in ("gringo", "native"):
        ratios = []
        for r in rows:
            c, t = med(r["clasp"]), med(r[k]) if r[k] is not None else None
            if c and t and r.get(k + "-ok"):
                ratios.append(max(t, 1e-3) / max(c, 1e-3))
        wrong = sum(1 for r in rows if r[k] is not None and not r[k + "-ok"])
        gm = math.exp(sum(map(math.log, ratios)) / len(ratios)) if ratios else float("nan")
        print("%-7s geometric mean vesk/clasp %.2f over %d instances; %d wrong or timed out" % (k, gm, len(ratios), wrong))


if __name__ == "__main__":
    main()
