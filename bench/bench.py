#!/usr/bin/env python3
"""Benchmark: vesk against clasp on the same ground programs.

  bench/bench.py [--vesk PATH] [--runs N] [--timeout S] [--only SUBSTR ...]
                 [--no-shared] [--work DIR] [--vesk-args "..."] [--clasp-args "..."] [-j N]
  bench/bench.py --heuristics [--timeout S] [-j N]   every heuristic option per family

Grounds every instance once (gringo -o smodels; the native form through
tests/diff/smodels2native.py), then runs clasp, vesk --gringo and vesk on the
native form in alternation, N runs each with a per-run timeout. vesk's answer
is checked against clasp's (satisfiable / unsatisfiable / number of answer
sets / optimum). Prints the median times, the ratio vesk/clasp per instance,
the conflicts of each solver (from --stats of the last run; ">" when that run
timed out and was stopped) and the geometric mean of the ratios for each input
format.

Instances: ../shared/bench (when present; names with "-enum-" enumerate all
answer sets, -n 0 and clasp 0), 8- and 9-queens enumeration,
random 3-SAT near the threshold (4.26 clauses per variable) written as ASP, and
the rows of examples/MANIFEST.tsv flagged "bench". A run that exceeds the
timeout shows as ">T" and enters the ratios as T (so a ratio ">R" is a lower
bound). -j runs that many instances at once (at most 4; each instance's runs
stay sequential and alternate between the solvers).

--renumber SEED runs every instance with its atoms renumbered and its rules
shuffled (bench/renumber.py; the same program in another order): the times of
one numbering are partly luck, and a few seeds show how much.
"""

import argparse
import concurrent.futures
import math
import os
import random
import re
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
import renumber  # noqa: E402

SHARED = os.path.join(os.path.dirname(ROOT), "shared", "bench")
# Instance name prefix -> encoding; the first match wins, so "colopt" comes before "col".
ENCODING_OF = [("queens", "queens"), ("colopt", "colouropt"), ("col", "colouring"), ("ham", "hamilton"),
               ("blocks", "blocks"), ("qbf", "qbf2"), ("vc", "vertexcover"), ("php", "pigeonhole"),
               ("steiner", "steiner"), ("knap", "knapsack")]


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
            enc = next((e for p, e in ENCODING_OF if f.startswith(p)), None)
            if enc is None:
                sys.exit("bench.py: no encoding known for the shared instance %s" % f)
            # "-enum-" instances count all answer sets (-n 0)
            out.append((f[:-3], [os.path.join(SHARED, "encodings", enc + ".lp"),
                                 os.path.join(SHARED, "instances", f)], "-enum-" in f))
    ex = os.path.join(ROOT, "examples")
    out.append(("queens-8-all", [os.path.join(ex, "queens.lp"), os.path.join(ex, "queens-8.lp")], True))
    out.append(("queens-9-all", [os.path.join(ex, "queens.lp"), "-c", "n=9"], True))
    for n, seed in ((150, 1), (150, 2), (200, 1), (200, 2), (250, 1)):
        out.append(("3sat-%d-%d" % (n, seed), sat3(n, seed), False))
    for name, enc, inst, big in corpus():
        if big:
            out.append((name, [os.path.join(ex, enc), os.path.join(ex, inst)], False))
    return out


def corpus():
    """(name, encoding, instance, flagged bench) of examples/MANIFEST.tsv, text encodings only."""
    rows = []
    with open(os.path.join(ROOT, "examples", "MANIFEST.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            if cols[1] != "-":
                rows.append((cols[0], cols[1], cols[2], "bench" in cols[4:]))
    return rows


def ground(source, work, name):
    path = os.path.join(work, name + ".smodels")
    if not os.path.exists(path):
        if isinstance(source, str):
            p = subprocess.run(["gringo", "-o", "smodels"], input=source, capture_output=True, text=True)
        else:
            p = subprocess.run(["gringo", "-o", "smodels"] + source, capture_output=True, text=True)
        if p.returncode != 0:
            raise RuntimeError("gringo failed on %s: %s" % (name, p.stderr))
        write_whole(path, p.stdout)
    return path, native_of(path, os.path.join(work, name + ".native"))


def write_whole(path, text):
    """Writes the file under another name first: an interrupted run leaves no half file."""
    with open(path + ".tmp", "w") as f:
        f.write(text)
    os.rename(path + ".tmp", path)


def native_of(path, npath):
    """The native form of the smodels file, written once."""
    if not os.path.exists(npath):
        with open(path) as f:
            write_whole(npath, smodels2native.convert(smodels.parse(f.read())))
    return npath


def timed(cmd, infile, timeout, stats=False):
    """(seconds or None on a timeout, exit status, standard output[, conflicts or None]).

    With stats the run reports its conflicts (both solvers print them with --stats: clasp on
    standard output, vesk on standard error). A run over the timeout gets SIGTERM, which both
    solvers answer with their statistics, so a timed-out run still shows how far it got."""
    t = time.perf_counter()
    with open(infile) as f:
        try:
            p = subprocess.Popen(cmd + (["--stats"] if stats else []), stdin=f, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        except OSError as e:
            r = (time.perf_counter() - t, -1, "cannot run %s: %s" % (cmd[0], e))
            return r + (None,) if stats else r
        try:
            out, err = p.communicate(timeout=timeout)
            elapsed = time.perf_counter() - t
        except subprocess.TimeoutExpired:
            p.terminate()
            try:
                out, err = p.communicate(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                out, err = p.communicate()
            elapsed = None
    if not stats:
        return (elapsed, p.returncode, out) if elapsed is not None else (None, None, "")
    m = CONFLICTS.search(out + "\n" + err)
    conflicts = int(m.group(1)) if m else None
    if elapsed is None:
        return None, None, "", conflicts
    return elapsed, p.returncode, out, conflicts


CONFLICTS = re.compile(r"^\s*Conflicts\s*:\s*(\d+)", re.M)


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


def renumbered(sm, work, name, seed):
    """The smodels and native files of the instance renumbered with `seed`."""
    path = os.path.join(work, "%s.r%d.smodels" % (name, seed))
    if not os.path.exists(path):
        with open(sm) as f:
            write_whole(path, renumber.renumber(f.read(), seed))
    return path, native_of(path, os.path.join(work, "%s.r%d.native" % (name, seed)))


def bench_one(name, source, enum, a, checker, extra):
    sm, nat = ground(source, a.work, name)
    if a.renumber is not None:
        sm, nat = renumbered(sm, a.work, name, a.renumber)
    with open(sm) as f:
        prog = smodels.parse(f.read())
    opt = bool(smodels2native.effective_levels(prog))
    n = ["-n", "0"] if enum else ["-n", "1"]
    cmds = [("clasp", ["clasp"] + (["0"] if enum else []) + (["--opt-mode=opt"] if opt else []) + a.clasp_extra, sm)]
    if checker.gringo_path_ok(prog):
        cmds.append(("gringo", [a.vesk, "--gringo"] + n + extra, sm))
    cmds.append(("native", [a.vesk] + n + extra, nat))
    times = {k: [] for k, _, _ in cmds}
    conflicts = {}
    verdicts = {}
    for _ in range(a.runs):
        for k, cmd, inp in cmds:
            t, rc, out, conflicts[k] = timed(cmd, inp, a.timeout, stats=True)
            times[k].append(t)
            if t is None:
                verdicts[k] = "timeout"
            elif verdicts.get(k) == "timeout":
                pass
            elif k == "clasp":
                verdicts[k] = clasp_verdict(out, opt, enum)
            else:
                verdicts[k] = vesk_verdict(out, rc, opt, enum, prog)
    ref = verdicts["clasp"]
    row = {"name": name, "clasp": times["clasp"], "verdict": ref, "conflicts": conflicts}
    for k in ("gringo", "native"):
        if k not in times:
            row[k] = None
            continue
        row[k] = times[k]
        row[k + "-verdict"], row[k + "-ok"] = judge(ref, verdicts[k], prog)
    return row


def judge(ref, v, prog):
    """(vesk's verdict as text, True when it agrees with clasp's; None when a run timed out)."""
    if v == "timeout" or ref == "timeout":
        return v if isinstance(v, str) else v[0], None
    if isinstance(v, tuple):  # (text, number of minimize statements)
        v, m = v
        if ref.startswith("optimum "):
            vec = [int(x) for x in ref[len("optimum "):].strip("[]").split(",")]
            lv = smodels2native.effective_levels(prog)
            return v, v == "optimum %s" % [vec[m - 1 - i] for i in sorted(lv, reverse=True)]
        return v, False
    return v, v == ref


def pool_map(fn, items, jobs):
    if jobs <= 1:
        for it in items:
            yield fn(it)
        return
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as ex:
        yield from ex.map(fn, items)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--vesk", default=os.path.join(ROOT, "build", "vesk"))
    ap.add_argument("--vesk-args", default="")
    ap.add_argument("--clasp-args", default="", help="extra options for clasp, e.g. \"-t 4\"")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=None, help="seconds per run (60; 20 with --heuristics)")
    ap.add_argument("--only", action="append", help="run instances whose name contains this")
    ap.add_argument("--no-shared", action="store_true")
    ap.add_argument("--work", default=os.path.join(ROOT, "build-bench", "ground"))
    ap.add_argument("-j", "--jobs", type=int, default=1, help="instances run at once (at most 4)")
    ap.add_argument("--heuristics", action="store_true", help="time every heuristic option per problem family")
    ap.add_argument("--renumber", type=int, default=None, metavar="SEED",
                    help="run each instance with its atoms renumbered and rules shuffled by SEED")
    a = ap.parse_args()
    a.jobs = max(1, min(a.jobs, 4))
    if a.timeout is None:
        a.timeout = 20.0 if a.heuristics else 60.0
    os.makedirs(a.work, exist_ok=True)
    if not os.access(a.vesk, os.X_OK):
        sys.exit("bench.py: no vesk binary at %s (use --vesk)" % a.vesk)
    cfg = difftest.load_config()
    checker = difftest.Checker(a.vesk, [], cfg)
    extra = shlex.split(a.vesk_args)
    a.clasp_extra = shlex.split(a.clasp_args)
    if a.heuristics:
        return heuristics(a, checker, extra)
    todo = [(name, source, enum) for name, source, enum in instances(not a.no_shared)
            if not a.only or any(x in name for x in a.only)]
    print("runs %d per solver, timeout %gs per run, %d instance(s) at once%s" % (
        a.runs, a.timeout, a.jobs, "" if a.renumber is None else ", atoms renumbered with seed %d" % a.renumber))
    rows = []
    for row in pool_map(lambda it: bench_one(it[0], it[1], it[2], a, checker, extra), todo, a.jobs):
        rows.append(row)
        print_row(row, a.timeout)
    summary(rows, a.timeout)


def med(ts):
    """Median time, or None when the median run timed out."""
    if not ts:
        return None
    ts = sorted(ts, key=lambda t: float("inf") if t is None else t)
    return ts[(len(ts) - 1) // 2]


def fmt_t(t, timeout):
    return "%8.3f" % t if t is not None else "%8s" % (">%g" % timeout)


def ratio(t, c, timeout):
    """(ratio vesk/clasp with times floored at 1 ms, a timeout counted as the timeout; lower bound?)"""
    if c is None:
        return None, False
    lower = t is None
    return max(timeout if lower else t, 1e-3) / max(c, 1e-3), lower


HEADER = "%-16s %-22s %8s | %8s %8s %-5s | %8s %8s %-5s | %9s %9s %9s" % (
    "instance", "clasp's answer", "clasp s", "gringo s", "ratio", "check", "native s", "ratio", "check",
    "clasp cf", "gringo cf", "native cf")


def check_word(ok):
    return "ok" if ok else ("-" if ok is None else "WRONG")


def print_row(r, timeout):
    if not getattr(print_row, "done", False):
        print(HEADER)
        print("-" * len(HEADER))
        print_row.done = True
    c = med(r["clasp"])
    cells = []
    for k in ("gringo", "native"):
        if r[k] is None:
            cells.append("%8s %8s %-5s" % ("-", "-", "-"))
            continue
        t = med(r[k])
        q, lower = ratio(t, c, timeout)
        rs = "%8s" % "-" if q is None else "%8s" % ((">" if lower else "") + "%.2f" % q)
        cells.append("%s %s %-5s" % (fmt_t(t, timeout), rs, check_word(r[k + "-ok"] if t is not None else None)))
    cf = r.get("conflicts", {})
    counts = ["%9s" % ("-" if cf.get(k) is None else (">" if k != "clasp" and med(r[k]) is None else "") + str(cf[k]))
              for k in ("clasp", "gringo", "native")]
    print("%-16s %-22s %s | %s | %s | %s" % (r["name"], r["verdict"][:22], fmt_t(c, timeout), cells[0], cells[1],
                                             " ".join(counts)))
    for k in ("gringo", "native"):
        if r[k] is not None and r[k + "-ok"] is False:
            print("    %s: vesk answered %s" % (k, r[k + "-verdict"]))
    sys.stdout.flush()


def geomean(xs):
    return math.exp(sum(map(math.log, xs)) / len(xs)) if xs else float("nan")


def summary(rows, timeout):
    for k in ("gringo", "native"):
        ratios, lower, wrong, skipped = [], 0, 0, 0
        for r in rows:
            if r[k] is None:
                continue
            c, t = med(r["clasp"]), med(r[k])
            if r.get(k + "-ok") is False:
                wrong += 1
                continue
            q, lo = ratio(t, c, timeout)
            if q is None:
                skipped += 1
                continue
            ratios.append(q)
            lower += lo
        print("%-7s geometric mean vesk/clasp %s%.2f over %d instances (%d timed out, counted as %gs); "
              "%d wrong; %d without clasp time" % (k, ">" if lower else "", geomean(ratios), len(ratios),
                                                    lower, timeout, wrong, skipped))


# ---------------------------------------------------------------- heuristics

HEURISTICS = ["--heuristic-berkmin", "--heuristic-firstundefined", "--heuristic-random",
              "--heuristic-berkminrandom", "--heuristic-berkmintwo", "--heuristic-berkmintwolight",
              "--heuristic-berkminmoms", "--heuristic-berkminbalancedmo", "--heuristic-berkminlimitedactivity",
              "--heuristic-prelookahead", "--heuristic-prelookaheadlight", "--heuristic-mixed",
              "--heuristic-mixedprelookahead", "--heuristic-mixedrestartlookahead"]

# Per family: corpus rows (by encoding file) and larger instances that keep the default near a second.
FAMILY_OF = {"queens.lp": "queens", "colouring.lp": "colouring", "hamilton.lp": "hamilton", "blocks.lp": "blocks",
             "qbf2.lp": "qbf", "vertexcover.lp": "vertexcover", "vertexcover2.lp": "vertexcover",
             "facility.lp": "facility"}
FAMILY_EXTRA = {"queens": ["queens-8-all", "queens-60"], "colouring": ["col3-500"], "hamilton": ["ham-800"],
                "blocks": ["blocks-20-8"], "qbf": [], "vertexcover": ["vc-60", "vc-64"], "facility": [],
                "3sat": ["3sat-150-1", "3sat-150-2", "3sat-200-1"]}


def heuristic_instances(a):
    fams = {f: [] for f in FAMILY_EXTRA}
    ex = os.path.join(ROOT, "examples")
    for name, enc, inst, big in corpus():
        if not big:
            fams[FAMILY_OF[enc]].append((name, [os.path.join(ex, enc), os.path.join(ex, inst)], True))
    known = {name: (source, enum) for name, source, enum in instances(not a.no_shared)}
    for f, names in FAMILY_EXTRA.items():
        for n in names:
            if n in known:
                fams[f].append((n,) + known[n])
    return {f: v for f, v in fams.items() if v}


def heuristics(a, checker, extra):
    fams = heuristic_instances(a)
    jobs = []  # (family, name, file, gringo?, prog, opt, enum, solver label, command)
    for fam, items in fams.items():
        for name, source, enum in items:
            sm, nat = ground(source, a.work, "h-" + name)
            if a.renumber is not None:
                sm, nat = renumbered(sm, a.work, "h-" + name, a.renumber)
            with open(sm) as f:
                prog = smodels.parse(f.read())
            opt = bool(smodels2native.effective_levels(prog))
            g = checker.gringo_path_ok(prog)
            base = [a.vesk] + (["--gringo"] if g else []) + (["-n", "0"] if enum else ["-n", "1"]) + extra
            inp = sm if g else nat
            clasp = ["clasp"] + (["0"] if enum else []) + (["--opt-mode=opt"] if opt else [])
            jobs.append((fam, name, sm, prog, opt, enum, "clasp", clasp))
            for h in HEURISTICS:
                jobs.append((fam, name, inp, prog, opt, enum, h, base + [h]))

    def run(job):
        fam, name, inp, prog, opt, enum, label, cmd = job
        t, rc, out = timed(cmd, inp, a.timeout)
        if t is None:
            return job, None, "timeout"
        return job, t, clasp_verdict(out, opt, enum) if label == "clasp" else vesk_verdict(out, rc, opt, enum, prog)

    res = {}
    for job, t, v in pool_map(run, jobs, a.jobs):
        res[(job[1], job[6])] = (t, v)
    print("heuristics: one run each, timeout %gs per run, %d run(s) at once, vesk %s; cell = total seconds over "
          "the family's instances (>: a run timed out and counts as the timeout; !: a wrong answer)"
          % (a.timeout, a.jobs, "--gringo where it reads the program, else native"))
    for fam, items in fams.items():
        print("  %-11s %s" % (fam, ", ".join(n for n, _, _ in items)))
    labels = ["clasp"] + HEURISTICS
    famnames = list(fams)
    cells, totals = {}, {}
    for lab in labels:
        for fam in famnames:
            tot, lo, bad = 0.0, False, False
            for name, _, _ in fams[fam]:
                t, v = res[(name, lab)]
                if t is None:
                    tot += a.timeout
                    lo = True
                    continue
                tot += t
                if lab != "clasp":
                    ref = res[(name, "clasp")][1]
                    prog = next(j[3] for j in jobs if j[1] == name)
                    if judge(ref, v, prog)[1] is False:
                        bad = True
            totals[(lab, fam)] = (tot, lo, bad)
            cells[(lab, fam)] = ("!" if bad else "") + (">" if lo else "") + "%.2f" % tot
    w = max(9, max(len(c) for c in cells.values()) + 1)
    head = "%-34s" % "heuristic" + "".join("%*s" % (w + 1, f[:w]) for f in famnames)
    print(head)
    print("-" * len(head))
    for lab in labels:
        print("%-34s" % lab.replace("--heuristic-", "") + "".join("%*s" % (w + 1, cells[(lab, f)]) for f in famnames))
    print()
    print("%-12s %-28s %10s %10s %8s" % ("family", "fastest heuristic", "vesk s", "clasp s", "ratio"))
    for fam in famnames:
        ok = [(totals[(h, fam)][0], h) for h in HEURISTICS if not totals[(h, fam)][2]]
        c = totals[("clasp", fam)][0]
        if not ok:
            print("%-12s %-28s" % (fam, "(none right)"))
            continue
        t, h = min(ok)
        lo = totals[(h, fam)][1]
        print("%-12s %-28s %10s %10.2f %8s" % (fam, h.replace("--heuristic-", ""), (">" if lo else "") + "%.2f" % t,
                                              c, (">" if lo else "") + "%.1f" % (max(t, 1e-3) / max(c, 1e-3))))


if __name__ == "__main__":
    main()
