#!/usr/bin/env python3
"""Checks that no two folders define a class of one name.

Classes and structs defined at namespace scope (outside an anonymous namespace) in two
folders meet in one program: the linker keeps one definition of their inline members (the
implicit constructors and destructors among them) for both, which then run on objects of the
other's layout. Reported: a name defined in two folders' sources, and a name that a test,
its fixtures or support define while a library defines it too (a test program links the
libraries below its folder). Benchmarks and fuzz targets
are programs of their own and are not checked.

Usage: check_class_names.py [root]   (root: the repository holding this script by default)
Prints one line per clash and exits 1; prints nothing and exits 0 when there is none.
"""
import collections
import os
import re
import subprocess
import sys

DEFINITION = re.compile(r'^(?:struct|class) ([A-Za-z_0-9]+)(?: final)? *(?::[^{;:][^{;]*)?\{')
ANONYMOUS = re.compile(r'^namespace *\{')
NAMED = re.compile(r'^namespace ([A-Za-z_:0-9]+) *\{')


def code_of(line):
    """The line without its comment, strings and character literals, for counting braces."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(?:\\.|[^'\\])*'", "''", line)
    return line.split('//', 1)[0]


def definitions(path):
    """The qualified names of the classes the file defines at namespace scope outside
    anonymous namespaces."""
    stack = []  # (name or None for an anonymous one, the brace depth inside it)
    depth = 0
    with open(path, encoding='utf-8', errors='replace') as text:
        for line in text:
            code = code_of(line)
            opened = ANONYMOUS.match(code) or NAMED.match(code)
            at_namespace_scope = depth == (stack[-1][1] if stack else 0)
            if at_namespace_scope and not opened and (found := DEFINITION.match(code)):
                if all(name is not None for name, _ in stack):
                    yield '::'.join([name for name, _ in stack] + [found.group(1)])
            depth += code.count('{') - code.count('}')
            if opened:
                stack.append((opened.group(1) if opened.re is NAMED else None, depth))
            while stack and depth < stack[-1][1]:
                stack.pop()


def is_test(path):
    return '/tests/' in path or '/testing/' in path


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    listed = subprocess.run(['git', '-C', root, 'ls-files', '*.h', '*.cpp'], capture_output=True, text=True, check=True)
    library, tests = collections.defaultdict(set), collections.defaultdict(set)
    for path in listed.stdout.split():
        if path.startswith('bench/') or '/fuzz/' in path:
            continue
        for name in definitions(os.path.join(root, path)):
            (tests if is_test(path) else library)[name].add(path)
    clashes = []
    for name, paths in sorted(library.items()):
        if len({os.path.dirname(p) for p in paths}) > 1:
            clashes.append(f'{name}: defined in {", ".join(sorted(paths))}')
    for name, paths in sorted(tests.items()):
        if name in library:
            clashes.append(f'{name}: a test defines it ({", ".join(sorted(paths))}) beside {", ".join(sorted(library[name]))}')
    for clash in clashes:
        print(clash)
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
