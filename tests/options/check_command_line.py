#!/usr/bin/env python3
"""The command line's own output, byte for byte: the help screen, the version line and the
messages and exit statuses of refused options, against the files in golden/.

    check_command_line.py --binary build/vesk              compare
    check_command_line.py --binary build/vesk --update     rewrite golden/ from this binary
"""
import argparse
import os
import subprocess
import sys

# name: arguments. Each case has golden/NAME.out, NAME.err and NAME.status.
CASES = {
    "help": ["--help"],
    "help-short": ["--det", "-h", "--bogus"],
    "version": ["--version"],
    "unknown-long": ["--bogus=3"],
    "unknown-short": ["-x"],
    "unknown-letter": ["--det", "-1"],
    # The candidates of an ambiguous prefix are listed in the order of the options table.
    "ambiguous-h": ["--h"],
    "ambiguous-p": ["--p"],
    "ambiguous-s": ["--s"],
    "ambiguous-heuristic-b": ["--heuristic-b"],
    "missing-argument": ["--gringo", "--delete"],
    "missing-argument-short": ["-n"],
    "argument-not-taken": ["--det=1"],
    "bad-number": ["-n", "abc"],
    "number-out-of-range": ["--delete=7"],
    "number-too-large": ["--restarts=4294967296"],
    "bad-seconds": ["--time-limit=5s"],
    "bad-keyword": ["--enum-mode=all"],
    "bad-keyword-digits": ["--outf=7"],
    "bad-optional-keyword": ["--project=yes"],
    "bad-filter": ["--filter=p,q/x"],
    "bad-parallel": ["-t", "0"],
    "empty-proof": ["--proof="],
    # A warning, then the run goes on (here to the empty input's parse error).
    "consequences-with-limit": ["--enum-mode=brave", "-n", "2"],
}


def run(binary, args):
    done = subprocess.run([binary] + args, stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    return {"out": done.stdout, "err": done.stderr, "status": b"%d\n" % done.returncode}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--update", action="store_true")
    options = parser.parse_args()
    golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
    failures = 0
    for name, args in CASES.items():
        got = run(options.binary, args)
        for kind, data in got.items():
            path = os.path.join(golden, "%s.%s" % (name, kind))
            if options.update:
                with open(path, "wb") as f:
                    f.write(data)
                continue
            with open(path, "rb") as f:
                want = f.read()
            if want != data:
                failures += 1
                print("%s (%s): %s differs\n  want %r\n  got  %r" % (name, " ".join(args), kind, want, data))
    if failures:
        print("%d differences" % failures)
        return 1
    print("%d cases %s" % (len(CASES), "written" if options.update else "match"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
