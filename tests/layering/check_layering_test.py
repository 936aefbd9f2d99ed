#!/usr/bin/env python3
"""The layering checker on small trees: it finds a cycle through includes, a cycle through a
source that calls into a unit including its own header, and an upward arrow; it passes a
tree that has none."""

import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check_layering.py')

LAYOUT = """| folder | may include | holds |
|---|---|---|
| `low/` | `low/` | x |
| `high/` | `high/`, `low/` | y |
"""

CASES = [
    # name, files, expected status, text the report must hold
    ('clean', {'low/A.h': '#pragma once\nclass A {};\n',
               'low/B.h': '#include "low/A.h"\nclass B { A a; };\n',
               'high/C.h': '#include "low/B.h"\n',
               'high/C.cpp': '#include "high/C.h"\n#include "low/A.h"\n'}, 0, ''),
    ('include cycle', {'low/A.h': '#include "low/B.h"\n', 'low/B.h': '#include "low/A.h"\n'},
     1, 'cycle of 2 units: low/A.h low/B.h'),
    # B.h includes A.h; A's member defined in a file named otherwise reads B: A -> B -> A.
    ('call cycle', {'low/A.h': '#pragma once\nclass A {\n    void f();\n};\n',
                    'low/B.h': '#include "low/A.h"\nclass B { A a; };\n',
                    'low/Other.cpp': '#include "low/A.h"\n#include "low/B.h"\n\nvoid A::f() {\n    B b;\n}\n'},
     1, 'low/A.h -> low/B.h (in low/Other.cpp)'),
    # A call at the start of a body is no definition: Other.cpp stays a unit of its own.
    ('call is no definition', {'low/A.h': '#pragma once\nclass A {\npublic:\n    static void f();\n};\n',
                               'low/B.h': '#include "low/A.h"\n',
                               'low/Other.cpp': '#include "low/A.h"\n#include "low/B.h"\n\nvoid g() {\n    A::f();\n}\n'},
     0, ''),
    ('upward arrow', {'low/A.h': '#include "high/C.h"\n', 'high/C.h': '#pragma once\n'},
     1, 'upward: low/A.h includes high/C.h'),
    ('commented include', {'low/A.h': '// #include "high/C.h"\n/* #include "high/C.h" */\n', 'high/C.h': ''}, 0, ''),
]


def run(files, layout=LAYOUT):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'docs'))
        if layout is not None:
            with open(os.path.join(root, 'docs', 'layout.md'), 'w') as f:
                f.write(layout)
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    failures = 0
    for name, files, status, text in CASES:
        got, out = run(files)
        if got != status or text not in out:
            print('%s: status %d (want %d), output:\n%s' % (name, got, status, out))
            failures += 1
    got, out = run({'low/A.h': ''}, layout='no table here\n')
    if got != 2:
        print('unreadable layout: status %d (want 2)\n%s' % (got, out))
        failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
