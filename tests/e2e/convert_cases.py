#!/usr/bin/env python3
"""Moves cases written as companion files (NAME.args, NAME.in or NAME.lp, NAME.expected-out,
...) from a directory into cases.toml and inputs/, and deletes the moved files.

    python3 tests/e2e/convert_cases.py tests/e2e/cases [--portfolio NAME ...]

An input whose bytes are already in inputs/ is not stored again: the case names the file
there. --portfolio marks cases that also run as a parallel portfolio. A file operand in the
arguments that names one of the moved inputs is renamed along with it.
"""

import argparse
import os
import shlex
import sys

import e2e_table

SUFFIXES = ("args", "in", "lp", "expected-out", "expected-err", "out-contains", "err-contains",
            "out-regex", "err-regex", "json", "expected-rc", "signal", "close-output", "timeout",
            "memory-limit", "max-seconds")


def number(text):
    text = text.strip()
    return float(text) if "." in text else int(text)


def companions(directory):
    """{case name: {suffix: bytes}} and the other files {file name: bytes}."""
    files = {f: open(os.path.join(directory, f), "rb").read() for f in sorted(os.listdir(directory))}
    names = {f[:-len(".args")] for f in files if f.endswith(".args")}
    cases, loose = {name: {} for name in names}, {}
    for f, data in files.items():
        stem, _, suffix = f.rpartition(".")
        while stem and stem not in names and "." in stem:  # NAME may itself hold dots
            stem, _, more = stem.rpartition(".")
            suffix = more + "." + suffix
        if stem in names and suffix in SUFFIXES:
            cases[stem][suffix] = data
        else:
            loose[f] = data
    return cases, loose


def store_input(data, wanted, stored):
    """The name in inputs/ under which these bytes are kept; writes the file when new."""
    for existing in sorted(os.listdir(e2e_table.INPUTS)):
        with open(os.path.join(e2e_table.INPUTS, existing), "rb") as f:
            if f.read() == data:
                return existing
    name, n = wanted, 1
    while os.path.exists(os.path.join(e2e_table.INPUTS, name)):
        n += 1
        stem, dot, ext = wanted.partition(".")
        name = "%s-%d%s%s" % (stem, n, dot, ext)
    with open(os.path.join(e2e_table.INPUTS, name), "wb") as f:
        f.write(data)
    stored.append(name)
    return name


def convert(files, renamed, portfolio):
    """One case of the table from its companion files."""
    text = {suffix: data.decode() for suffix, data in files.items()}
    lines = text["args"].splitlines()
    case = {}
    note = [line.lstrip()[1:] for line in lines if line.lstrip().startswith("#")]
    if note:
        case["note"] = "\n".join(line[1:] if line.startswith(" ") else line for line in note)
    words = [w for line in lines if not line.lstrip().startswith("#") for w in shlex.split(line)]
    case["args"] = shlex.join(renamed.get(w, w) for w in words)
    if "in" in files:
        case["stdin"] = renamed[("in", files["in"])]
    elif "lp" in files:
        case["ground"] = renamed[("lp", files["lp"])]
    if "signal" in text:
        case["signal"] = " ".join(text["signal"].split())
    if "close-output" in files:
        case["close-output"] = True
    for key, suffix in (("timeout", "timeout"), ("memory-limit", "memory-limit")):
        if suffix in text:
            case[key] = number(text[suffix])
    if portfolio:
        case["portfolio"] = True
    if "expected-rc" in text and number(text["expected-rc"]) != 0:
        case["status"] = number(text["expected-rc"])
    for stream, old in (("stdout", "out"), ("stderr", "err")):
        if "expected-" + old in text:
            case[stream] = text["expected-" + old]
        if old + "-contains" in files:
            # the lines of bytes, as the companion file was read
            case[stream + "-contains"] = [l.decode() for l in files[old + "-contains"].splitlines() if l]
        if old + "-regex" in text:
            case[stream + "-regex"] = text[old + "-regex"].rstrip("\n")
        if old == "out" and "json" in text:
            case["stdout-json"] = text["json"].rstrip("\n")
    if "max-seconds" in text:
        case["max-seconds"] = number(text["max-seconds"])
    return case


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("directory")
    parser.add_argument("--portfolio", nargs="*", default=[])
    parser.add_argument("--input-names", nargs="*", default=[],
                        help="CASE=FILE: the name in inputs/ for the input of CASE when it is new")
    opts = parser.parse_args()
    os.makedirs(e2e_table.INPUTS, exist_ok=True)
    table = e2e_table.load() if os.path.exists(e2e_table.TABLE) else {}
    cases, loose = companions(opts.directory)
    clash = sorted(set(cases) & set(table))
    if clash:
        sys.exit("already in the table: " + " ".join(clash))
    wanted = dict(item.split("=", 1) for item in opts.input_names)
    stored, renamed = [], {}
    for f, data in loose.items():
        renamed[f] = store_input(data, f, stored)
    for name, files in sorted(cases.items()):
        for suffix in ("in", "lp"):
            if suffix in files:
                new = store_input(files[suffix], wanted.get(name, name + "." + suffix), stored)
                renamed[(suffix, files[suffix])] = new
                renamed[name + "." + suffix] = new
    for name, files in sorted(cases.items()):
        for line in files["args"].decode().splitlines():
            if not line.lstrip().startswith("#"):
                for w in shlex.split(line):
                    if w not in renamed and "/" not in w and os.path.isfile(os.path.join(opts.directory, w)):
                        sys.exit("%s: the operand %s is not an input; change it by hand first" % (name, w))
        table[name] = convert(files, renamed, name in opts.portfolio)
    table = dict(sorted(table.items()))
    e2e_table.save(table)
    e2e_table.load()
    for f in os.listdir(opts.directory):
        os.remove(os.path.join(opts.directory, f))
    os.rmdir(opts.directory)
    print("%d cases moved into %s, %d new inputs" % (len(cases), e2e_table.TABLE, len(stored)))


if __name__ == "__main__":
    main()
