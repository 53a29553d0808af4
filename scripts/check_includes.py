#!/usr/bin/env python3
"""Checks that every library keeps to the folders and tiers it declares.

The declarations are the qv_add_folder calls of each folder's CMakeLists.txt (a target, its
UNITS and TESTS, its LINKS and PRIVATE_LINKS) and the table of allowed arrows between
folders in README.md ("| folder | may use |"). A unit belongs to the target that names it,
else to the folder's one target without UNITS. A file may include the headers of its own
target and of every folder target that target reaches through LINKS and PRIVATE_LINKS; test
files, test support, fuzz targets and benchmarks may also include their test folders (see
`Tree`).

Reported: a quoted include of a header the file may not use, an include that names no
declared unit (no such file, or a unit no target owns), a Qt header outside platform/, a
LINKS or PRIVATE_LINKS entry naming a folder the README table does not allow, a folder
without a row in that table, and declarations that do not add up.

Usage: check_includes.py [root]   (root: the repository holding this script by default)
Prints one line per violation and exits 1; prints nothing and exits 0 when there is none.
"""
import os
import posixpath
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

README = "README.md"
BENCH = "bench"
FUZZ = "fuzz"
TEST_SUPPORT = ("tests", "testing", FUZZ)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
QT_HEADER = re.compile(r"Q[A-Za-z]")  # <QWidget>, <QtCore/QString>
SECTIONS = ("UNITS", "TESTS", "LINKS", "PRIVATE_LINKS", "TEST_LINKS", "TEST_PATHS", "TEST_ENVIRONMENT")
CMAKE_TOKEN = re.compile(r'''
    \#\[(?P<comment_eq>=*)\[.*?\](?P=comment_eq)\]        # bracket comment
  | \#[^\n]*                                              # line comment
  | \[(?P<eq>=*)\[(?P<bracket>.*?)\](?P=eq)\]             # bracket argument
  | "(?P<quoted>(?:[^"\\]|\\.)*)"                         # quoted argument
  | (?P<paren>[()])
  | (?P<word>(?:[^\s()#"\\]|\\.)+)                        # unquoted argument
  | \s+
''', re.VERBOSE | re.DOTALL)


@dataclass
class Target:
    name: str
    folder: str                 # path of its folder from the root, e.g. "geometry"
    line: int                   # line of its qv_add_folder call
    units: list | None = None   # (unit, line) pairs; None for the folder's default target
    tests: list = field(default_factory=list)   # (test name, line) pairs
    links: list = field(default_factory=list)   # LINKS and PRIVATE_LINKS, (name, line) pairs


@dataclass
class Folder:
    path: str
    targets: list
    unit_owner: dict = field(default_factory=dict)  # unit -> Target
    test_owner: dict = field(default_factory=dict)  # test name -> Target


@dataclass
class Permission:
    """What a file may include: the headers of `targets` and every file in `dirs`."""
    targets: set
    dirs: set
    rule: str  # the rule as reported


class Report:
    def __init__(self):
        self.entries = []

    def add(self, path, line, text):
        self.entries.append((path, line or 0, text))

    def lines(self):
        return [f"{path}:{line}: {text}" if line else f"{path}: {text}"
                for path, line, text in sorted(self.entries)]


def cmake_tokens(text):
    """(kind, value, line) for each parenthesis ("(", ")") and argument ("word" for unquoted,
    "quoted" for quoted and bracket arguments) of a CMake file; comments are skipped."""
    pos, line = 0, 1
    while pos < len(text):
        m = CMAKE_TOKEN.match(text, pos)
        if m is None:  # a stray backslash
            pos += 1
            continue
        if m["paren"]:
            yield m["paren"], None, line
        elif m["word"] is not None:
            yield "word", m["word"], line
        elif m["quoted"] is not None or m["bracket"] is not None:
            yield "quoted", m["quoted"] if m["quoted"] is not None else m["bracket"], line
        line += m.group().count("\n")
        pos = m.end()


def cmake_calls(text, command):
    """The calls of `command` in a CMake file, each as (line, [(argument, line), ...])."""
    tokens = list(cmake_tokens(text))
    calls, depth = [], 0
    for i, (kind, value, line) in enumerate(tokens):
        if kind == "(":
            depth += 1
        elif kind == ")":
            depth = max(depth - 1, 0)
        elif (kind == "word" and depth == 0 and value.lower() == command
              and i + 1 < len(tokens) and tokens[i + 1][0] == "("):
            calls.append((line, call_arguments(tokens, i + 2)))
    return calls


def call_arguments(tokens, start):
    args, depth = [], 1
    for kind, value, line in tokens[start:]:
        if kind == "(":
            depth += 1
        elif kind == ")":
            depth -= 1
            if depth == 0:
                break
        else:
            args.append((value, line))
    return args


def read_target(folder, line, args):
    """The target one qv_add_folder call makes."""
    (name, _), *rest = args
    target = Target(name, folder, line)
    section = None
    for value, at in rest:
        if value in SECTIONS:
            section = value
            if section == "UNITS" and target.units is None:
                target.units = []
        elif section == "UNITS":
            target.units.append((value, at))
        elif section == "TESTS":
            target.tests.append((value, at))
        elif section in ("LINKS", "PRIVATE_LINKS"):
            target.links.append((value, at))
    return target


def find_folders(root):
    """Each folder below the root whose CMakeLists.txt makes targets with qv_add_folder."""
    folders = {}
    for dirpath, dirnames, filenames in os.walk(root):
        # Hidden folders and build trees hold no declarations of ours.
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(".")
                             and not Path(dirpath, d, "CMakeCache.txt").exists())
        if Path(dirpath) == root or "CMakeLists.txt" not in filenames:
            continue
        path = Path(dirpath).relative_to(root).as_posix()
        text = Path(dirpath, "CMakeLists.txt").read_text(errors="replace")
        targets = [read_target(path, line, args)
                   for line, args in cmake_calls(text, "qv_add_folder") if args]
        if targets:
            folders[path] = Folder(path, targets)
    return folders


def top_folder(path):
    """The folder of the README table that a path belongs to: its first component."""
    return path.split("/")[0]


def stems(directory, suffixes):
    if not directory.is_dir():
        return set()
    return {p.stem for p in directory.iterdir() if p.is_file() and p.suffix in suffixes}


def cmake_file(folder):
    return f"{folder}/CMakeLists.txt"


def default_target(folder, report):
    """The folder's one target without UNITS, or None; reports any second one."""
    defaults = [t for t in folder.targets if t.units is None]
    for extra in defaults[1:]:
        report.add(cmake_file(folder.path), extra.line,
                   f"{extra.name} has no UNITS, nor has {defaults[0].name}: "
                   "a folder has at most one target without UNITS")
    return defaults[0] if defaults else None


def claim(folder, target, kind, entries, existing, owners, file_pattern, report):
    """Gives `target` the units or tests it names."""
    for name, line in entries:
        if name not in existing:
            report.add(cmake_file(folder.path), line,
                       f"{target.name} names {kind} {name}, but there is no {file_pattern.format(name)}")
        elif name in owners:
            report.add(cmake_file(folder.path), line,
                       f"{target.name} names {kind} {name}, which {owners[name].name} names too")
        else:
            owners[name] = target


def assign_units(root, folder, report):
    """Gives every unit and test file of the folder its target."""
    units = stems(root / folder.path, (".h", ".cpp"))
    tests = stems(root / folder.path / "tests", (".cpp",))
    for target in folder.targets:
        claim(folder, target, "unit", target.units or [], units, folder.unit_owner,
              "{0}.h or {0}.cpp", report)
        claim(folder, target, "test", target.tests, tests, folder.test_owner,
              "tests/{0}.cpp", report)
    default = default_target(folder, report)
    for kind, names, owners in (("unit", units, folder.unit_owner),
                                ("test", tests, folder.test_owner)):
        for name in sorted(names - owners.keys()):
            if default:
                owners[name] = default
            else:
                report.add(cmake_file(folder.path), None, f"no target names {kind} {name}")


def describe(who, names, dirs, source):
    allowed = sorted(names) + sorted(f"{d}/" for d in dirs)
    return f"{who} may use {', '.join(allowed) or 'only its own units'} ({source})"


class Tree:
    """The declared folders and targets of a source tree, and what each of its files may include.

    - A library unit <F>/<unit>.h|.cpp may include the headers of its target and of every
      folder target that target reaches through LINKS and PRIVATE_LINKS.
    - A test file <F>/tests/<name>.cpp may include what its target may include, plus
      <F>/tests/, <F>/testing/ and the testing/ folder of every folder it may use.
    - Headers in <F>/tests/ and files in <F>/testing/ may include what any target of F may,
      plus the same test folders.
    - Fuzz targets and their headers, <F>/fuzz/*.cpp|.h, may include the same as those, and
      <F>/fuzz/.
    - bench/<F>_*.cpp may include what the targets of F may, the testing/ folder of every
      folder it may use (peers drawn for comparison), and bench/*.h; bench/*.h may include
      any library header.
    """

    def __init__(self, root, report):
        self.root = root
        self.report = report
        self.folders = find_folders(root)
        for folder in self.folders.values():
            assign_units(root, folder, report)
        self.targets = {t.name: t for f in self.folders.values() for t in f.targets}

    def reach(self, targets):
        """The given targets and every folder target they reach through their links."""
        seen = {t.name for t in targets}
        todo = list(targets)
        while todo:
            for name, _ in todo.pop().links:
                if name in self.targets and name not in seen:
                    seen.add(name)
                    todo.append(self.targets[name])
        return seen

    def test_dirs(self, folder, names):
        dirs = {f"{folder}/tests", f"{folder}/testing"}
        dirs |= {f"{self.targets[n].folder}/testing" for n in names}
        return {d for d in dirs if (self.root / d).is_dir()}

    def unit_permission(self, target):
        names = self.reach([target])
        return Permission(names, set(),
                          describe(target.name, names - {target.name}, (), cmake_file(target.folder)))

    def test_permission(self, target):
        names = self.reach([target])
        dirs = self.test_dirs(target.folder, names)
        return Permission(names, dirs,
                          describe(f"tests of {target.name}", names, dirs, cmake_file(target.folder)))

    def support_permission(self, folder):
        names = self.reach(folder.targets)
        dirs = self.test_dirs(folder.path, names)
        return Permission(names, dirs,
                          describe(f"{folder.path} test support", names, dirs, cmake_file(folder.path)))

    def fuzz_permission(self, folder):
        names = self.reach(folder.targets)
        dirs = self.test_dirs(folder.path, names) | {f"{folder.path}/{FUZZ}"}
        return Permission(names, dirs,
                          describe(f"{folder.path} fuzz targets", names, dirs, cmake_file(folder.path)))

    def bench_permission(self, folder):
        names = self.reach(folder.targets)
        testing = {f"{self.targets[n].folder}/testing" for n in names}
        dirs = {BENCH} | {d for d in testing if (self.root / d).is_dir()}
        return Permission(names, dirs,
                          describe(f"{folder.path} benchmarks", names, dirs, cmake_file(folder.path)))

    def bench_header_permission(self):
        return Permission(set(self.targets), {BENCH}, f"{BENCH} headers may use any library header")

    def checked_files(self):
        """(path, Permission) for every C++ file of a folder, its tests, its fuzz targets and the
        benchmarks."""
        for folder in self.folders.values():
            yield from self.folder_files(folder)
        yield from self.bench_files()

    def folder_files(self, folder):
        base = self.root / folder.path
        for path in sorted_files(base, (".h", ".cpp")):
            owner = folder.unit_owner.get(path.stem)
            if owner:
                yield self.relative(path), self.unit_permission(owner)
        for path in sorted_files(base / "tests", (".cpp",)):
            owner = folder.test_owner.get(path.stem)
            if owner:
                yield self.relative(path), self.test_permission(owner)
        support = self.support_permission(folder)
        for path in sorted_files(base / "tests", (".h",)) + sorted_files(base / "testing", (".h", ".cpp")):
            yield self.relative(path), support
        fuzz = self.fuzz_permission(folder)
        for path in sorted_files(base / FUZZ, (".h", ".cpp")):
            yield self.relative(path), fuzz

    def bench_files(self):
        for path in sorted_files(self.root / BENCH, (".cpp",)):
            folder = self.bench_folder(path.name)
            if folder:
                yield self.relative(path), self.bench_permission(folder)
            else:
                self.report.add(self.relative(path), None,
                                f"names no folder (benchmarks are {BENCH}/<folder>_*.cpp)")
        header = self.bench_header_permission()
        for path in sorted_files(self.root / BENCH, (".h",)):
            yield self.relative(path), header

    def bench_folder(self, file_name):
        """The folder of a benchmark file bench/<folder>_*.cpp (a nested folder's "/" written
        "_"), or None."""
        matches = [f for p, f in self.folders.items() if file_name.startswith(p.replace("/", "_") + "_")]
        return max(matches, key=lambda f: len(f.path), default=None)

    def relative(self, path):
        return path.relative_to(self.root).as_posix()

    def resolve(self, path, name):
        """The file a quoted include names: beside the including file, else from the root."""
        for base in (posixpath.dirname(path), ""):
            candidate = posixpath.normpath(posixpath.join(base, name))
            if top_folder(candidate) != ".." and (self.root / candidate).is_file():
                return candidate
        return None

    def owner(self, path):
        """The target that owns the unit of the file at `path`, or None."""
        folder = self.folders.get(posixpath.dirname(path))
        return folder.unit_owner.get(Path(path).stem) if folder else None

    def is_test_support(self, directory):
        return directory == BENCH or (posixpath.basename(directory) in TEST_SUPPORT
                                      and posixpath.dirname(directory) in self.folders)

    def include_problem(self, path, name, permission):
        """Why `#include "name"` in the file at `path` breaks the rules, or None."""
        found = self.resolve(path, name)
        if found is None:
            return "no such file (names no declared unit)"
        directory = posixpath.dirname(found)
        if directory in permission.dirs:
            return None
        owner = self.owner(found)
        if owner is None and not self.is_test_support(directory):
            return "names no declared unit"
        if owner is not None and owner.name in permission.targets:
            return None
        return f"{owner.name}'s; {permission.rule}" if owner else permission.rule


def qt_problem(path, name):
    if QT_HEADER.match(name) and top_folder(path) != "platform":
        return "only platform includes Qt headers"
    return None


def sorted_files(directory, suffixes):
    if not directory.is_dir():
        return []
    return sorted(p for p in directory.iterdir() if p.is_file() and p.suffix in suffixes)


def check_includes(tree, path, permission, report):
    text = (tree.root / path).read_text(errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        bracket, name = m.groups()
        if bracket == "<":
            shown, problem = f"#include <{name}>", qt_problem(path, name)
        else:
            shown, problem = f'#include "{name}"', tree.include_problem(path, name, permission)
        if problem:
            report.add(path, number, f"{shown}: {problem}")


def table_cells(line):
    line = line.strip()
    if not line.startswith("|"):
        return None
    return [cell.strip() for cell in line.strip("|").split("|")]


def read_arrow_table(readme):
    """The README's table of allowed arrows, folder -> the folders it may use, or None."""
    if not readme.is_file():
        return None
    lines = readme.read_text(errors="replace").splitlines()
    for i, line in enumerate(lines):
        if table_cells(line) == ["folder", "may use"]:
            table = {}
            for row in lines[i + 2:]:  # past the header's |---|---| line
                cells = table_cells(row)
                if not cells or len(cells) < 2:
                    break
                names = re.findall(r"\w+", cells[0])
                if names:
                    table[names[0]] = re.findall(r"\w+", cells[1])
            return table
    return None


def check_arrows(tree, table, report):
    """Every LINKS and PRIVATE_LINKS entry against the README table of allowed arrows."""
    if table is None:
        report.add(README, None, 'no table of allowed arrows ("| folder | may use |")')
        return
    for top in sorted({top_folder(p) for p in tree.folders} - table.keys()):
        report.add(README, None, f"no row for folder {top} in the table of allowed arrows")
    for folder in tree.folders.values():
        top = top_folder(folder.path)
        if top not in table:
            continue
        for target in folder.targets:
            for name, line in target.links:
                used = tree.targets.get(name)
                if used and top_folder(used.folder) not in (top, *table[top]):
                    allowed = ", ".join(table[top]) or "no other folder"
                    report.add(cmake_file(folder.path), line,
                               f"{target.name} links {name}: {top} may use {allowed} ({README})")


def check(root):
    """The violations of the tree at `root`, one line each."""
    report = Report()
    tree = Tree(root, report)
    for path, permission in tree.checked_files():
        check_includes(tree, path, permission, report)
    check_arrows(tree, read_arrow_table(root / README), report)
    return report.lines()


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    violations = check(root.resolve())
    for line in violations:
        print(line)
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
