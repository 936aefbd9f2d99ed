#!/usr/bin/env python3
"""Runs the vesk binary on the end-to-end cases in a directory.

A case NAME is the file NAME.args plus optional companions (see README.md).
Usage: run_e2e.py --binary PATH [--cases DIR] [--extra-args "..."] [NAME ...]
With no NAME every case in the directory runs. --extra-args appends options to
every case's arguments (the same expectations must hold with them). Exit status: 0 all passed,
1 a case failed, 77 every requested case was skipped.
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

SKIP = 77


class Skip(Exception):
    pass


def read_text(path):
    with open(path, "rb") as f:
        return f.read()


def case_file(cases, name, suffix):
    path = os.path.join(cases, name + suffix)
    return path if os.path.exists(path) else None


def parse_args_file(path):
    words = []
    for line in read_text(path).decode().splitlines():
        if line.lstrip().startswith("#"):
            continue
        words.extend(shlex.split(line))
    return words


def is_sanitized(binary):
    # The sanitizers reserve terabytes of address space, so a memory limit cannot apply.
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def ground(lp_path, cases):
    gringo = shutil.which("gringo")
    if gringo is None:
        raise Skip("gringo is not installed")
    done = subprocess.run([gringo, "-o", "smodels", lp_path], cwd=cases,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode not in (0, 10, 20, 30):
        raise RuntimeError("gringo failed on %s: %s" % (lp_path, done.stderr.decode(errors="replace")))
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


def run_case(binary, cases, name, extra_args=()):
    """Returns a list of failure descriptions (empty when the case passed)."""
    args = parse_args_file(os.path.join(cases, name + ".args")) + list(extra_args)
    stdin_data = b""
    if case_file(cases, name, ".in"):
        stdin_data = read_text(case_file(cases, name, ".in"))
    elif case_file(cases, name, ".lp"):
        stdin_data = ground(name + ".lp", cases)

    timeout = 60.0
    if case_file(cases, name, ".timeout"):
        timeout = float(read_text(case_file(cases, name, ".timeout")).decode().strip())
    sig = None
    if case_file(cases, name, ".signal"):
        words = read_text(case_file(cases, name, ".signal")).decode().split()
        # a third word "group": to the whole process group, as a terminal sends Ctrl-C
        sig = (getattr(signal, words[0]), float(words[1]), words[2:] == ["group"])
    close_output = case_file(cases, name, ".close-output") is not None

    limit_memory = None
    if case_file(cases, name, ".memory-limit"):
        if is_sanitized(binary):
            raise Skip("memory limits do not apply to a sanitized binary")
        megabytes = int(read_text(case_file(cases, name, ".memory-limit")).decode().strip())

        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, megabytes << 20))

    start = time.monotonic()
    # A process group of its own, so that whatever the run leaves behind can be found.
    proc = subprocess.Popen([binary] + args, cwd=cases, stdin=subprocess.PIPE,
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
    want_rc = 0
    if case_file(cases, name, ".expected-rc"):
        want_rc = int(read_text(case_file(cases, name, ".expected-rc")).decode().strip())
    if proc.returncode != want_rc:
        failures.append("exit status %d, expected %d" % (proc.returncode, want_rc))
    for suffix, got, label in ((".expected-out", out, "standard output"),
                               (".expected-err", err, "standard error")):
        path = case_file(cases, name, suffix)
        if path and read_text(path) != got:
            failures.append("%s differs from %s%s\n--- got ---\n%s--- expected ---\n%s" % (
                label, name, suffix, got.decode(errors="replace"),
                read_text(path).decode(errors="replace")))
    for suffix, got, label in ((".out-contains", out, "standard output"),
                               (".err-contains", err, "standard error")):
        path = case_file(cases, name, suffix)
        if path:
            for needle in read_text(path).splitlines():
                if needle and needle not in got:
                    failures.append("%s lacks %r\n--- got ---\n%s" % (
                        label, needle.decode(), got.decode(errors="replace")))
    if case_file(cases, name, ".out-regex"):
        pattern = read_text(case_file(cases, name, ".out-regex")).decode().rstrip("\n")
        if re.fullmatch(pattern, out.decode(errors="replace"), re.DOTALL) is None:
            failures.append("standard output does not match %s.out-regex\n--- got ---\n%s" % (
                name, out.decode(errors="replace")[-2000:]))
    if case_file(cases, name, ".err-regex"):
        pattern = read_text(case_file(cases, name, ".err-regex")).decode().rstrip("\n")
        if re.fullmatch(pattern, err.decode(errors="replace"), re.DOTALL) is None:
            failures.append("standard error does not match %s.err-regex\n--- got ---\n%s" % (
                name, err.decode(errors="replace")[-2000:]))
    if case_file(cases, name, ".json"):
        want = json.loads(read_text(case_file(cases, name, ".json")))
        try:
            got = json.loads(out)
        except ValueError as why:
            failures.append("standard output is not one JSON document (%s)\n--- got ---\n%s" % (
                why, out.decode(errors="replace")[-2000:]))
        else:
            failures += json_mismatches(want, got)
    if case_file(cases, name, ".max-seconds"):
        limit = float(read_text(case_file(cases, name, ".max-seconds")).decode().strip())
        if elapsed > limit:
            failures.append("took %.2f s, at most %.2f s allowed" % (elapsed, limit))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--cases", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases"))
    parser.add_argument("--extra-args", default="")
    parser.add_argument("names", nargs="*")
    opts = parser.parse_args()
    binary = os.path.abspath(opts.binary)
    cases = os.path.abspath(opts.cases)
    names = opts.names or sorted(f[:-len(".args")] for f in os.listdir(cases) if f.endswith(".args"))

    failed = skipped = 0
    for name in names:
        try:
            failures = run_case(binary, cases, name, shlex.split(opts.extra_args))
        except Skip as why:
            print("SKIP %s: %s" % (name, why))
            skipped += 1
            continue
        except Exception as why:  # a broken case file is a failure, not a crash of the harness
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
