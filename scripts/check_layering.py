#!/usr/bin/env python3
"""Checks the include graph of the sources against the layering of docs/layout.md.

A unit is a header and the sources that define what it declares: X.cpp beside X.h, and any
other .cpp that defines a member of a class the header declares (or a free function it
declares). Unit A depends on unit B when a file of A includes B's header. The check reports

  * every cycle: a strongly connected component of more than one unit (a file that reaches
    itself through the includes of others, or through calls into a unit that includes it);
  * every upward arrow: a file of one folder that includes a header of a folder its row of
    the table in docs/layout.md does not list.

Exit status 0 when there is neither, 1 when there is either (each printed on its own line),
2 when the table cannot be read.

    scripts/check_layering.py [SOURCE_ROOT]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# A class or struct with a body (not a forward declaration).
CLASS = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(\w+)\b[^;{()]*\{', re.M)
# A definition at the start of a line (no indentation: not a call in a body): Owner::name( ...,
# Owner::~Owner( ... or a static member Owner::name = ...
MEMBER_DEFINITION = re.compile(r'^(?![ \t])[\w:<>,\t \*&]*?\b(\w+)::~?\w+[ \t]*[(=]', re.M)
# A free function defined at the start of a line: type name(...) [const] {
FREE_DEFINITION = re.compile(r'^(?!\s)(?!return\b|else\b)[\w:<>,\*& ]+?[\s\*&](\w+)\s*\([^;{]*\)\s*(?:const\s*)?(?:noexcept\s*)?\{', re.M)
# A free function declared in a header: type name(...);
FREE_DECLARATION = re.compile(r'^(?!\s)(?!return\b|typedef\b|using\b)[\w:<>,\*& ]+?[\s\*&](\w+)\s*\([^;{]*\)\s*;', re.M)
ROW = re.compile(r'^\|\s*`(\w+)/`\s*\|([^|]*)\|')


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def read_layers(root):
    """folder -> folders it may include (None: everything), from the table of docs/layout.md."""
    layers = {}
    with open(os.path.join(root, 'docs', 'layout.md'), encoding='utf-8') as f:
        for line in f:
            m = ROW.match(line)
            if not m:
                continue
            allowed = m.group(2).strip()
            layers[m.group(1)] = None if allowed == 'everything' else set(re.findall(r'`(\w+)/`', allowed))
    return layers


def read_sources(root, folders):
    sources = {}
    for folder in folders:
        directory = os.path.join(root, folder)
        if not os.path.isdir(directory):
            continue
        for name in sorted(os.listdir(directory)):
            if name.endswith(('.h', '.cpp')):
                with open(os.path.join(directory, name), encoding='utf-8', errors='replace') as f:
                    sources[folder + '/' + name] = strip_comments(f.read())
    return sources


def units_of(sources):
    """file -> the headers whose units it belongs to."""
    headers = [p for p in sources if p.endswith('.h')]
    classes = {h: set(CLASS.findall(sources[h])) for h in headers}
    functions = {h: set(FREE_DECLARATION.findall(sources[h])) for h in headers}
    owner = {h: {h} for h in headers}
    for path, text in sources.items():
        if not path.endswith('.cpp'):
            continue
        units = set()
        beside = path[:-4] + '.h'
        if beside in sources:
            units.add(beside)
        included = [h for h in INCLUDE.findall(text) if h in sources]
        members = set(MEMBER_DEFINITION.findall(text))
        free = set(FREE_DEFINITION.findall(text))
        for header in included:
            if members & classes[header] or free & functions[header]:
                units.add(header)
        owner[path] = units or {path}
    return owner


def strongly_connected(nodes, edges):
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        # Iterative Tarjan: the graph is small, but recursion depth should not depend on it.
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in index:
                    index[succ] = low[succ] = counter[0]
                    counter[0] += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(edges.get(succ, ())))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                result.append(sorted(component))

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return result


def check(root):
    layers = read_layers(root)
    if not layers:
        print('docs/layout.md: no table of folders found', file=sys.stderr)
        return 2
    sources = read_sources(root, layers)
    owner = units_of(sources)
    problems = []

    edges = {}
    why = {}
    for path, text in sources.items():
        for header in INCLUDE.findall(text):
            if header not in sources:
                continue
            for unit in owner[path]:
                if unit != header:
                    edges.setdefault(unit, set()).add(header)
                    why.setdefault((unit, header), path)
            folder, target = path.split('/')[0], header.split('/')[0]
            allowed = layers[folder]
            if allowed is not None and target not in allowed:
                problems.append('upward: %s includes %s (%s/ may include %s)'
                                % (path, header, folder, ', '.join(sorted(a + '/' for a in allowed))))

    units = {u for us in owner.values() for u in us}
    for component in strongly_connected(units, edges):
        if len(component) < 2:
            continue
        members = set(component)
        arrows = sorted('%s -> %s (in %s)' % (a, b, why[(a, b)])
                        for a in component for b in edges.get(a, ()) if b in members)
        problems.append('cycle of %d units: %s\n    %s' % (len(component), ' '.join(component), '\n    '.join(arrows)))

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(check(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')))
