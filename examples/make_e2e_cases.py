#!/usr/bin/env python3
"""Write the corpus cases of the end-to-end tests (corpus-* in tests/e2e/cases.toml).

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
sys.path.insert(0, os.path.join(ROOT, "tests", "diff"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import check  # noqa: E402
import difftest  # noqa: E402
import e2e_table  # noqa: E402
import smodels  # noqa: E402
import smodels2native  # noqa: E402

# (example, input path: gringo | native | gz)
SELECTION = [
    ("queens-6-gz", "gz"), ("queens-6", "native"), ("queens-3", "gringo"), ("colour-wheel", "gringo"),
    ("ham-cube", "gringo"), ("ham-petersen", "gringo"), ("blocks-3", "gringo"), ("blocks-4", "native"),
    ("blocks-3-short", "gringo"), ("qbf-sat", "gringo"), ("qbf-unsat", "native"),
    ("vc-petersen", "native"), ("vc-grid", "native"), ("facility", "native"),
]


def write_input(name, text):
    """Stores the input of case corpus-NAME in the inputs folder; its file name there."""
    file_name = "corpus-%s.in" % name
    with open(os.path.join(e2e_table.INPUTS, file_name), "w") as f:
        f.write(text)
    return file_name


def answer_lines(prog, text):
    ids = {n: a for a, n in prog.symbols.items()}
    p = subprocess.run(["clasp", "0"], input=text, capture_output=True, text=True)
    models, _ = difftest.parse_clasp(p.stdout)
    return ["{" + ", ".join(sorted(s, key=lambda n: ids[n])) + "}" for s, _ in models]


def main():
    rows = {r[0]: r for r in check.manifest()}
    table = e2e_table.load()
    for name, mode in SELECTION:
        _, enc, inst, verdict = rows[name][:4]
        text = check.ground(enc, inst)
        prog = smodels.parse(text)
        native = smodels2native.convert(prog)
        old = table.get("corpus-" + name, {})
        case = {"note": "corpus example %s (%s, %s): %s" % (name, enc, inst, verdict)}
        if mode == "gz":
            case["args"] = "--gringo -n 0 ../../../examples/%s" % inst
        elif mode == "gringo":
            case["args"] = "--gringo -n 0"
            case["stdin"] = write_input(name, text)
        else:
            case["args"] = "-n 0"
            case["stdin"] = write_input(name, native)
        if old.get("portfolio"):
            case["portfolio"] = True
        kind, _, val = verdict.partition(" ")
        if kind == "incoherent":
            case["stdout"] = "VESK 1.0[ BETA ]\n\nINCOHERENT\n"
        elif kind == "models":
            case["stdout-contains"] = answer_lines(prog, text)
        else:
            costs = [int(x) for x in val.split(",")]
            levels = [i + 1 for i in smodels2native.effective_levels(prog)]
            cost = "COST " + " ".join("%d@%d" % (c, l) for c, l in zip(costs, sorted(levels, reverse=True)))
            case["status"] = 30
            case["stdout-contains"] = [cost, "OPTIMUM"]
        table["corpus-" + name] = case
    e2e_table.save(dict(sorted(table.items())))
    print("wrote %d corpus cases to %s" % (len(SELECTION), e2e_table.TABLE))


if __name__ == "__main__":
    main()
