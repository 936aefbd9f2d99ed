"""The table of end-to-end cases (cases.toml): reading it, checking it, writing it back.

Every top-level table of cases.toml is one case, named by its heading; the keys are
described in README.md. Inputs live in inputs/, each distinct input once.
"""

import json
import os
import re
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "cases.toml")
INPUTS = os.path.join(HERE, "inputs")

# key: the types its value may have, in the order a case is written
KEYS = {
    "note": (str,),
    "args": (str,),
    "stdin": (str,),
    "ground": (str,),
    "signal": (str,),
    "close-output": (bool,),
    "timeout": (int, float),
    "memory-limit": (int,),
    "portfolio": (bool,),
    "status": (int,),
    "stdout": (str,),
    "stdout-contains": (list,),
    "stdout-regex": (str,),
    "stdout-json": (str,),
    "stderr": (str,),
    "stderr-contains": (list,),
    "stderr-regex": (str,),
    "max-seconds": (int, float),
}
NAME = re.compile(r"[A-Za-z0-9_-]+")


class TableError(Exception):
    pass


def problems(name, case):
    """What is wrong with one case: unknown keys, values of the wrong type, missing files."""
    found = []
    if not NAME.fullmatch(name):
        found.append("%s: a case name is letters, digits, '-' and '_'" % name)
    if not isinstance(case, dict):
        return found + ["%s: not a table" % name]
    for key, value in case.items():
        if key not in KEYS:
            found.append("%s: unknown key %r" % (name, key))
        elif not isinstance(value, KEYS[key]) or (isinstance(value, bool) and bool not in KEYS[key]):
            found.append("%s: %s has the wrong type" % (name, key))
    for key in ("stdout-contains", "stderr-contains"):
        if isinstance(case.get(key), list) and not all(isinstance(line, str) and line for line in case[key]):
            found.append("%s: %s is a list of non-empty strings" % (name, key))
    if "stdin" in case and "ground" in case:
        found.append("%s: stdin and ground exclude each other" % name)
    for key in ("stdin", "ground"):
        if isinstance(case.get(key), str) and not os.path.isfile(os.path.join(INPUTS, case[key])):
            found.append("%s: %s names %s, which is not in inputs/" % (name, key, case[key]))
    if isinstance(case.get("stdout-json"), str):
        try:
            json.loads(case["stdout-json"])
        except ValueError as why:
            found.append("%s: stdout-json is not JSON (%s)" % (name, why))
    return found


def load(path=TABLE):
    """The cases by name, in the order of the table; TableError when any case is malformed."""
    with open(path, "rb") as f:
        try:
            cases = tomllib.load(f)
        except tomllib.TOMLDecodeError as why:
            raise TableError("%s: %s" % (path, why))
    found = [p for name, case in cases.items() for p in problems(name, case)]
    if found:
        raise TableError("\n".join(found))
    return cases


def _literal_safe(text):
    return "'" not in text and not re.search(r"[\x00-\x08\x0a-\x1f\x7f]", text)


def _multiline_safe(text):
    return ("'''" not in text and not text.endswith("'") and
            not re.search(r"[\x00-\x08\x0b-\x1f\x7f]", text))


def _string(text):
    if "\n" in text and _multiline_safe(text):
        # the newline right after the opening quotes is not part of the string
        return "'''\n" + text + "'''"
    if "\\" in text and _literal_safe(text):
        return "'" + text + "'"
    return json.dumps(text, ensure_ascii=False)


def _value(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        return repr(value)
    if isinstance(value, list):
        if not value:
            return "[]"
        return "[\n" + "".join("    %s,\n" % _string(item) for item in value) + "]"
    return _string(value)


def dumps(cases):
    """The text of a table holding these cases, keys in the order of KEYS."""
    blocks = []
    for name, case in cases.items():
        lines = ["[%s]" % name]
        for key in KEYS:
            if key in case:
                lines.append("%s = %s" % (key, _value(case[key])))
        blocks.append("\n".join(lines) + "\n")
    return "\n".join(blocks)


def save(cases, path=TABLE):
    text = dumps(cases)
    if tomllib.loads(text) != cases:
        raise TableError("the table would not read back as written")
    with open(path + ".new", "w") as f:
        f.write(text)
    os.replace(path + ".new", path)
