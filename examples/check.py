#!/usr/bin/env python3
"""Run vesk on the corpus of MANIFEST.tsv and compare with clasp's recorded verdicts.

  examples/check.py [--vesk PATH] [--vesk-args "..."] [NAME ...]
  examples/check.py --record        print the verdicts as clasp gives them now
  examples/check.py --bench         include the large rows flagged "bench"

Each example runs through `--gringo` (when vesk's gringo reader takes the
ground program, see tests/diff/difftest.cfg), through the native format
(tests/diff/smodels2native.py), and in gringo's default aspif output, on
standard input and as a file operand, judged by clasp's verdict on that same
aspif file; a ground .smodels.gz instance is passed to vesk as a file operand. Enumeration: the number of distinct answer sets, none
twice; optimisation: the last cost line is the optimum, then OPTIMUM and exit
status 30; incoherent: INCOHERENT and exit status 0.
"""

import argparse
import gzip
import os
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "diff"))
import difftest  # noqa: E402
import smodels  # noqa: E402
import smodels2native  # noqa: E402

TIMEOUT = 120


def manifest():
    rows = []
    with open(os.path.join(HERE, "MANIFEST.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            name, enc, inst, verdict = cols[:4]
            rows.append((name, enc, inst, verdict, "bench" in cols[4:]))
    return rows


def ground(enc, inst, aspif=False):
    if enc == "-":
        with gzip.open(os.path.join(HERE, inst), "rt") as f:
            return f.read()
    p = subprocess.run(["gringo"] + ([] if aspif else ["-o", "smodels"]) + [enc, inst], cwd=HERE,
                       capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError("gringo: " + p.stderr)
    return p.stdout


def clasp_verdict(text, opt=None):
    if opt is None:
        opt = bool(smodels.parse(text).minimize())
    p = subprocess.run(["clasp", "0", "-q"] if not opt else ["clasp", "-q", "--opt-mode=opt"],
                       input=text, capture_output=True, text=True)
    out = p.stdout
    if "UNSATISFIABLE" in out:
        return "incoherent"
    for l in out.split("\n"):
        if opt and l.startswith("Optimization :"):
            return "optimum " + ",".join(l.split(":")[1].split())
        if not opt and l.startswith("Models"):
            return "models " + l.split(":")[1].split()[0].rstrip("+")
    return "unknown"


def aspif_priorities(text):
    """The priorities of the minimize statements of an aspif text, highest first."""
    return sorted({int(l.split()[1]) for l in text.split("\n") if l.startswith("2 ")}, reverse=True)


def judge(verdict, out, rc, prog, levels=None):
    if rc is None:
        return ["timeout"]
    v = difftest.parse_vesk(out)
    errs = list(v["errors"])
    kind, _, val = verdict.partition(" ")
    sets = [s for s, _, _ in v["sets"]]
    if kind == "incoherent":
        if sets or not v["incoherent"]:
            errs.append("expected INCOHERENT, got %d answer sets" % len(sets))
        if rc != 0:
            errs.append("exit status %d" % rc)
    elif kind == "models":
        if len(set(sets)) != len(sets):
            errs.append("an answer set printed twice")
        if len(set(sets)) != int(val):
            errs.append("%d answer sets, expected %s" % (len(set(sets)), val))
        if v["incoherent"] or rc != 0:
            errs.append("INCOHERENT or exit status %d" % rc)
    else:
        want = [int(x) for x in val.split(",")]
        if not v["sets"] or v["sets"][-1][1] is None:
            errs.append("no answer set with a cost line")
        else:
            got = [c for c, _ in v["sets"][-1][1]]
            if got != want:
                errs.append("last cost %s, optimum %s" % (got, want))
            printed = [lv for _, lv in v["sets"][-1][1]]
            if levels is not None and printed != levels:
                errs.append("cost levels %s, the program's priorities are %s" % (printed, levels))
        if not v["optimum"] or rc != 30:
            errs.append("OPTIMUM / exit status 30 missing (status %s)" % rc)
    return errs


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("names", nargs="*")
    ap.add_argument("--vesk", default=os.path.join(ROOT, "build", "vesk"))
    ap.add_argument("--vesk-args", default="")
    ap.add_argument("--record", action="store_true")
    ap.add_argument("--bench", action="store_true", help="include the large instances (flag column 'bench')")
    a = ap.parse_args()
    cfg = difftest.load_config()
    checker = difftest.Checker(a.vesk, shlex.split(a.vesk_args), cfg)
    failed = passed = 0
    for name, enc, inst, verdict, big in manifest():
        if a.names and name not in a.names:
            continue
        if big and not a.bench and not a.names:
            continue
        text = ground(enc, inst)
        if a.record:
            print("%s\t%s\t%s\t%s%s" % (name, enc, inst, clasp_verdict(text), "\tbench" if big else ""))
            continue
        prog = smodels.parse(text)
        runs = []
        extra = shlex.split(a.vesk_args)
        if checker.gringo_path_ok(prog):
            if enc == "-":
                runs.append(("file", [a.vesk, "--gringo", "-n", "0"] + extra + [os.path.join(HERE, inst)], "",
                             verdict, None))
            runs.append(("gringo", [a.vesk, "--gringo", "-n", "0"] + extra, text, verdict, None))
        runs.append(("native", [a.vesk, "-n", "0"] + extra, smodels2native.convert(prog), verdict, None))
        aspif_file = None
        if enc != "-":
            aspif = ground(enc, inst, aspif=True)
            aspif_verdict = clasp_verdict(aspif, any(l.startswith("2 ") for l in aspif.split("\n")))
            aspif_file = tempfile.NamedTemporaryFile("w", suffix=".aspif", delete=False)
            aspif_file.write(aspif)
            aspif_file.close()
            levels = aspif_priorities(aspif)
            runs.append(("aspif", [a.vesk, "-n", "0"] + extra, aspif, aspif_verdict, levels))
            runs.append(("aspif file", [a.vesk, "-n", "0"] + extra + [aspif_file.name], "", aspif_verdict, levels))
        for mode, cmd, inp, want, levels in runs:
            rc, out, err = difftest.run(cmd, inp, TIMEOUT)
            errs = judge(want, out, rc, prog, levels)
            if errs:
                failed += 1
                print("FAIL %s (%s): %s" % (name, mode, "; ".join(errs[:3])))
            else:
                passed += 1
                print("ok   %s (%s): %s" % (name, mode, want))
        if aspif_file:
            os.unlink(aspif_file.name)
    if not a.record:
        print("examples: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
