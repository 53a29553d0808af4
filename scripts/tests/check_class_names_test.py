#!/usr/bin/env python3
"""Tests of scripts/check_class_names.py on small fixture repositories and on the real tree."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent.parent / "check_class_names.py"
REPOSITORY = CHECK.parent.parent


def run(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class CheckClassNamesTest(unittest.TestCase):
    def tree(self, files):
        root = Path(tempfile.mkdtemp())
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        subprocess.run(["git", "init", "-q", str(root)], check=True)
        subprocess.run(["git", "-C", str(root), "add", "."], check=True)
        return root

    def test_cases(self):
        cases = [
            ("one name in two folders", {"a/x.h": "struct Titem {\n int a;\n};\n", "b/y.h": "struct Titem {\n};\n"},
             ["Titem: defined in a/x.h, b/y.h"]),
            ("a namespace closed by a bare brace", {"a/x.h": "namespace k {\nint f();\n}\nstruct Titem {};\n",
                                                    "b/y.h": "struct Titem {};\n"}, ["Titem: defined in a/x.h, b/y.h"]),
            ("a test's class beside a library's", {"a/x.h": "class Tbox {};\n", "b/tests/t.cpp": "struct Tbox {};\n"},
             ["Tbox: a test defines it (b/tests/t.cpp) beside a/x.h"]),
            ("anonymous namespaces, other namespaces, one folder, nested classes", {
                "a/x.cpp": "namespace {\nstruct Titem {};\n}  // namespace\n",
                "b/y.cpp": "namespace {\nstruct Titem {};\n}\n",
                "c/z.h": "namespace plat {\nstruct Titem {};\n}\n",
                "d/p.h": "struct Tpart {};\n", "d/q.cpp": "struct Tpart {};\n",
                "e/o.h": "class Touter {\n  struct Tpart {};\n};\n",
                "bench/b.cpp": "struct Tpart {};\n"}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                result = run(self.tree(files))
                self.assertEqual(result.stdout.splitlines(), expected)
                self.assertEqual(result.returncode, 1 if expected else 0)

    def test_the_real_tree_is_clean(self):
        result = run(REPOSITORY)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0)


if __name__ == "__main__":
    unittest.main()
