#!/usr/bin/env python3
"""Runs the vesk binary on the end-to-end cases of cases.toml.

Each case is a table of cases.toml; its inputs are files in inputs/ (see README.md).
Usage: run_e2e.py --binary PATH [--extra-args "..."] [--portfolio] [NAME ...]
       run_e2e.py --list [--portfolio]
       run_e2e.py --check
With no NAME every case runs; --portfolio picks the cases marked to run as a parallel
portfolio too. --extra-args appends options to every case's arguments (the same expectations
must hold with them). --list prints the names, --check checks the table and the inputs
folder. Exit status: 0 all passed, 1 a case failed, 77 every requested case was skipped.
"""

import argparse
import json
import os
import re
import resource
import shlex
import shutil
import signal
import subprocess
import sys
import time

import e2e_table

SKIP = 77


class Skip(Exception):
    pass


def read_text(path):
    with open(path, "rb") as f:
        return f.read()


def is_sanitized(binary):
    # The sanitizers reserve terabytes of address space, so a memory limit cannot apply.
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def ground(lp_name):
    gringo = shutil.which("gringo")
    if gringo is None:
        raise Skip("gringo is not installed")
    done = subprocess.run([gringo, "-o", "smodels", lp_name], cwd=e2e_table.INPUTS,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode not in (0, 10, 20, 30):
        raise RuntimeError("gringo failed on %s: %s" % (lp_name, done.stderr.decode(errors="replace")))
    return done.stdout


def json_mismatches(want, got, path="$"):
    """Where `got` departs from `want`: objects must hold the keys of `want` (others are
    free), arrays must have the same length and match element by element, null in `want`
    takes any value, anything else must be equal."""
    if want is None:
        return []
    if isinstance(want, dict):
        if not isinstance(got, dict):
            return ["%s: expected an object, got %r" % (path, got)]
        out = []
        for key, value in want.items():
            if key not in got:
                out.append("%s: key %r missing" % (path, key))
            else:
                out += json_mismatches(value, got[key], "%s.%s" % (path, key))
        return out
    if isinstance(want, list):
        if not isinstance(got, list) or len(got) != len(want):
            return ["%s: expected %d elements, got %r" % (path, len(want), got)]
        out = []
        for i, (w, g) in enumerate(zip(want, got)):
            out += json_mismatches(w, g, "%s[%d]" % (path, i))
        return out
    return [] if want == got and type(want) == type(got) else ["%s: expected %r, got %r" % (path, want, got)]


def processes_in_group(pgid):
    """Pids of the live processes of process group `pgid` (from /proc)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        # pid (comm) state ppid pgrp ...: comm may hold blanks, so split after the last ')'
        fields = stat[stat.rfind(")") + 2:].split()
        if int(fields[2]) == pgid:
            found.append(int(entry))
    return found


def run_case(binary, name, case, extra_args=()):
    """Returns a list of failure descriptions (empty when the case passed)."""
    args = shlex.split(case.get("args", "")) + list(extra_args)
    stdin_data = b""
    if "stdin" in case:
        stdin_data = read_text(os.path.join(e2e_table.INPUTS, case["stdin"]))
    elif "ground" in case:
        stdin_data = ground(case["ground"])

    timeout = float(case.get("timeout", 60))
    sig = None
    if "signal" in case:
        words = case["signal"].split()
        # a third word "group": to the whole process group, as a terminal sends Ctrl-C
        sig = (getattr(signal, words[0]), float(words[1]), words[2:] == ["group"])
    close_output = case.get("close-output", False)

    limit_memory = None
    if "memory-limit" in case:
        if is_sanitized(binary):
            raise Skip("memory limits do not apply to a sanitized binary")
        megabytes = case["memory-limit"]

        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, megabytes << 20))

    start = time.monotonic()
    # A process group of its own, so that whatever the run leaves behind can be found.
    proc = subprocess.Popen([binary] + args, cwd=e2e_table.INPUTS, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=limit_memory,
                            start_new_session=True)
    if close_output:
        proc.stdout.close()  # the reader is gone before the first line is written
        proc.stdout = None
    if sig is not None:
        # Feed the input first so that the signal arrives while the program runs.
        try:
            proc.stdin.write(stdin_data)
            proc.stdin.close()
        except BrokenPipeError:
            pass
        proc.stdin = None  # already closed; communicate must not touch it
        time.sleep(sig[1])
        if proc.poll() is None:
            if sig[2]:
                os.killpg(proc.pid, sig[0])
            else:
                proc.send_signal(sig[0])
        stdin_data = None
    try:
        out, err = proc.communicate(stdin_data, timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        return ["timed out after %.0f s" % timeout]
    elapsed = time.monotonic() - start
    out = out or b""

    failures = []
    left = processes_in_group(proc.pid)
    if left:
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        failures.append("processes left behind after the run: %s" % left)
    want_rc = case.get("status", 0)
    if proc.returncode != want_rc:
        failures.append("exit status %d, expected %d" % (proc.returncode, want_rc))
    for stream, got in (("stdout", out), ("stderr", err)):
        if stream in case and case[stream].encode() != got:
            failures.append("%s differs\n--- got ---\n%s--- expected ---\n%s" % (
                stream, got.decode(errors="replace"), case[stream]))
        for needle in case.get(stream + "-contains", []):
            if needle.encode() not in got:
                failures.append("%s lacks %r\n--- got ---\n%s" % (stream, needle, got.decode(errors="replace")))
        if stream + "-regex" in case:
            if re.fullmatch(case[stream + "-regex"], got.decode(errors="replace"), re.DOTALL) is None:
                failures.append("%s does not match %s-regex\n--- got ---\n%s" % (
                    stream, stream, got.decode(errors="replace")[-2000:]))
    if "stdout-json" in case:
        want = json.loads(case["stdout-json"])
        try:
            got = json.loads(out)
        except ValueError as why:
            failures.append("stdout is not one JSON document (%s)\n--- got ---\n%s" % (
                why, out.decode(errors="replace")[-2000:]))
        else:
            failures += json_mismatches(want, got)
    if "max-seconds" in case and elapsed > case["max-seconds"]:
        failures.append("took %.2f s, at most %.2f s allowed" % (elapsed, case["max-seconds"]))
    return failures


def layout_problems(cases):
    """Inputs no case reads, and cases left in the companion-file layout."""
    used = {case[key] for case in cases.values() for key in ("stdin", "ground") if key in case}
    used |= {w for case in cases.values() for w in shlex.split(case.get("args", ""))}
    found = ["inputs/%s: no case uses it" % f for f in sorted(os.listdir(e2e_table.INPUTS)) if f not in used]
    old = os.path.join(e2e_table.HERE, "cases")
    if os.path.isdir(old):
        found.append("tests/e2e/cases/: cases in the companion-file layout; move them into the table with "
                     "python3 tests/e2e/convert_cases.py tests/e2e/cases")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary")
    parser.add_argument("--extra-args", default="")
    parser.add_argument("--portfolio", action="store_true")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("names", nargs="*")
    opts = parser.parse_args()
    try:
        cases = e2e_table.load()
    except (OSError, e2e_table.TableError) as why:
        print(why)
        return 1
    names = opts.names or [n for n, case in cases.items() if case.get("portfolio") or not opts.portfolio]
    if opts.list:
        print("\n".join(names))
        return 0
    if opts.check:
        found = layout_problems(cases)
        print("\n".join(found) if found else "%d cases, every input used" % len(cases))
        return 1 if found else 0
    if not opts.binary:
        parser.error("--binary is required to run cases")
    binary = os.path.abspath(opts.binary)

    failed = skipped = 0
    for name in names:
        try:
            if name not in cases:
                raise RuntimeError("no case %s in the table" % name)
            failures = run_case(binary, name, cases[name], shlex.split(opts.extra_args))
        except Skip as why:
            print("SKIP %s: %s" % (name, why))
            skipped += 1
            continue
        except Exception as why:  # a broken case is a failure, not a crash of the harness
            failures = ["harness error: %s" % why]
        if failures:
            failed += 1
            print("FAIL %s" % name)
            for f in failures:
                print("  " + f.replace("\n", "\n  "))
        else:
            print("ok   %s" % name)
    if failed:
        return 1
    if names and skipped == len(names):
        return SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main())
