#!/usr/bin/env python3
"""Runs vesk on the inputs of the end-to-end cases cut short.

Every input of the cases in cases.toml (stdin, and ground grounded with gringo when
it is installed) is cut at many byte positions and each cut is fed to vesk with
`-n 1` (and `--gringo` for smodels input):
- an smodels input that vesk accepts whole must give the parse error (exit
  status 65, "Error during parsing." and where) when it is cut anywhere up to
  the start of its last number (the number of models);
- any other cut must give an answer or one of vesk's input errors (exit
  status 65 with its message);
- no run may crash, hang or print a sanitizer report.
Inputs up to --per-input positions long are cut at every position; longer ones
at every position of their first and last stretch and at evenly spread
positions between (--per-input 0: every input at every position, a run of
minutes).

Usage: cut_inputs.py --binary PATH [--jobs N] [--per-input N]
"""

import argparse
import concurrent.futures
import os
import re
import shlex
import shutil
import subprocess
import sys

import e2e_table

ANSWER_STATUSES = (0, 10, 20, 30)
PARSE_ERROR = b"\n\nError during parsing.\nline "
SANITIZER = re.compile(rb"ERROR: AddressSanitizer|runtime error:|LeakSanitizer")
LARGEST_GROUNDING = 8192


def inputs():
    """(name, bytes, smodels) for every input of the cases, each input once."""
    gringo = shutil.which("gringo")
    seen = set()
    for name, case in e2e_table.load().items():
        smodels = "--gringo" in shlex.split(case.get("args", ""))
        if "stdin" in case:
            with open(os.path.join(e2e_table.INPUTS, case["stdin"]), "rb") as f:
                data = f.read()
        elif "ground" in case and gringo:
            done = subprocess.run([gringo, "-o", "smodels", case["ground"]], cwd=e2e_table.INPUTS,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            data = done.stdout
            if done.returncode not in ANSWER_STATUSES or len(data) > LARGEST_GROUNDING:
                continue
            smodels = True
        else:
            continue
        if data.startswith(b"\x1f\x8b") or data.lstrip().startswith(b"asp "):
            continue  # compressed, or another reader's format
        if (data, smodels) in seen:
            continue
        seen.add((data, smodels))
        yield name, data, smodels


def last_number_start(data):
    match = None
    for match in re.finditer(rb"[0-9]+", data):
        pass
    return match.start() if match else 0


def positions(length, per_input):
    if per_input == 0 or length <= per_input:
        return list(range(length))
    edge = per_input // 3
    middle = per_input - 2 * edge
    chosen = set(range(edge)) | set(range(length - edge, length))
    step = (length - 2 * edge) / (middle + 1)
    chosen |= {edge + int(step * (i + 1)) for i in range(middle)}
    return sorted(chosen)


def run(binary, args, data):
    try:
        done = subprocess.run([binary] + args, input=data, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=60)
    except subprocess.TimeoutExpired:
        return None, b""
    return done.returncode, done.stderr


def check(binary, name, data, smodels, cut, strict):
    args = ["-n", "1"] + (["--gringo"] if smodels else [])
    status, err = run(binary, args, data[:cut])
    where = "%s cut at byte %d" % (name, cut)
    if status is None:
        return where + ": no end within 60 s"
    if SANITIZER.search(err):
        return where + ": sanitizer report\n" + err.decode(errors="replace")
    if strict and (status != 65 or PARSE_ERROR not in err):
        return where + ": exit %d, the parse error was expected: %s" % (status, err.decode(errors="replace"))
    if status == 65 and not err.startswith(b"VESK 1.0[ BETA ]\n\n"):
        return where + ": exit 65 without a message: " + err.decode(errors="replace")
    if status not in ANSWER_STATUSES + (65,):
        return where + ": exit %d" % status
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--per-input", type=int, default=36)
    options = parser.parse_args()

    jobs = []
    for name, data, smodels in inputs():
        whole, _ = run(options.binary, ["-n", "1"] + (["--gringo"] if smodels else []), data)
        if smodels and whole in ANSWER_STATUSES:
            limit = last_number_start(data) + 1
            jobs += [(name, data, smodels, cut, True) for cut in positions(limit, options.per_input)]
        else:
            jobs += [(name, data, smodels, cut, False) for cut in positions(len(data), options.per_input)]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        for failure in pool.map(lambda job: check(options.binary, *job), jobs):
            if failure:
                failures.append(failure)
    for failure in failures[:20]:
        print(failure)
    print("%d cuts, %d failed" % (len(jobs), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
