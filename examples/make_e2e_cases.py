#!/usr/bin/env python3
"""Write the corpus cases of the end-to-end tests (tests/e2e/cases/corpus-*).

  examples/make_e2e_cases.py        (needs gringo and clasp; re-run after changing the corpus)

Incoherent examples get their exact output; enumerations list every answer-set
line (out-contains, from clasp, atoms in the order of their ids); optimisation
examples the optimal cost line, OPTIMUM and exit status 30.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CASES = os.path.join(ROOT, "tests", "e2e", "cases")
sys.path.insert(0, os.path.join(ROOT, "tests", "diff"))
import check  # noqa: E402
import difftest  # noqa: E402
import smodels  # noqa: E402
import smodels2native  # noqa: E402

# (example, input path: gringo | native | gz)
SELECTION = [
    ("queens-6-gz", "gz"), ("queens-6", "native"), ("queens-3", "gringo"), ("colour-wheel", "gringo"),
    ("ham-cube", "gringo"), ("ham-petersen", "gringo"), ("blocks-3", "gringo"), ("blocks-4", "native"),
    ("blocks-3-short", "gringo"), ("qbf-sat", "gringo"), ("qbf-unsat", "native"),
    ("vc-petersen", "native"), ("vc-grid", "native"), ("facility", "native"),
]


def write(name, ext, text):
    with open(os.path.join(CASES, "corpus-%s.%s" % (name, ext)), "w") as f:
        f.write(text)


def answer_lines(prog, text):
    ids = {n: a for a, n in prog.symbols.items()}
    p = subprocess.run(["clasp", "0"], input=text, capture_output=True, text=True)
    models, _ = difftest.parse_clasp(p.stdout)
    return ["{" + ", ".join(sorted(s, key=lambda n: ids[n])) + "}" for s, _ in models]


def main():
    rows = {r[0]: r for r in check.manifest()}
    for name, mode in SELECTION:
        _, enc, inst, verdict = rows[name]
        text = check.ground(enc, inst)
        prog = smodels.parse(text)
        native = smodels2native.convert(prog)
        if mode == "gz":
            args = "--gringo -n 0 ../../../examples/%s\n" % inst
        elif mode == "gringo":
            args = "--gringo -n 0\n"
            write(name, "in", text)
        else:
            args = "-n 0\n"
            write(name, "in", native)
        write(name, "args", "# corpus example %s (%s, %s): %s\n%s" % (name, enc, inst, verdict, args))
        kind, _, val = verdict.partition(" ")
        if kind == "incoherent":
            write(name, "expected-out", "VESK 1.0[ BETA ]\n\nINCOHERENT\n")
        elif kind == "models":
            write(name, "out-contains", "\n".join(answer_lines(prog, text)) + "\n")
        else:
            costs = [int(x) for x in val.split(",")]
            levels = [i + 1 for i in smodels2native.effective_levels(prog)]
            cost = "COST " + " ".join("%d@%d" % (c, l) for c, l in zip(costs, sorted(levels, reverse=True)))
            write(name, "out-contains", cost + "\nOPTIMUM\n")
            write(name, "expected-rc", "30\n")
    print("wrote %d corpus cases to %s" % (len(SELECTION), CASES))


if __name__ == "__main__":
    main()
