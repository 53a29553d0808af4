#!/usr/bin/env python3
"""Tests of scripts/check_includes.py on small fixture trees and on the real tree."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent.parent / "check_includes.py"
REPOSITORY = CHECK.parent.parent

README = """\
# Fixture

| folder | may use |
|---|---|
| `platform/` | — |
| foundation | platform |
| geometry | foundation, platform |
| vector | foundation, platform |
"""

# A clean tree: platform split into a core and a GUI tier, a model library on the core tier,
# two sibling folders above it, tests, test support, a fuzz target and a benchmark.
CLEAN = {
    "README.md": README,
    "platform/CMakeLists.txt": """\
find_package(Qt6 REQUIRED COMPONENTS Core Gui)
qv_add_folder(platform_gui
    UNITS canvas        # drawing needs the GUI
    TESTS canvas_test
    LINKS platform_core PRIVATE_LINKS Qt6::Gui)
qv_add_folder(platform_core PRIVATE_LINKS Qt6::Core)
""",
    "platform/text.h": "#pragma once\n",
    "platform/text.cpp": '#include "platform/text.h"\n#include <QString>\n',
    "platform/canvas.h": '#pragma once\n#include "platform/text.h"\n',
    "platform/canvas.cpp": '#include "platform/canvas.h"\n#include <QPainter>\n',
    "platform/testing/probe.h": "#pragma once\n#include <QWidget>\n",
    "platform/tests/text_test.cpp": '#include "platform/text.h"\n#include "platform/testing/probe.h"\n',
    "platform/tests/canvas_test.cpp": '#include "platform/canvas.h"\n',
    "foundation/CMakeLists.txt": """\
if(QV_TESTS)
  add_library(foundation_testing STATIC testing/fixture.cpp)
  target_link_libraries(foundation_testing PUBLIC foundation_core)
endif()

qv_add_folder(foundation_core LINKS platform_core Threads::Threads  # never platform_gui
              TEST_LINKS foundation_testing)
""",
    "foundation/os.h": '#pragma once\n#include "platform/text.h"\n',
    "foundation/os.cpp": '#include "foundation/os.h"\n#include <string>\n',
    "foundation/testing/fixture.h": '#pragma once\n#include "foundation/os.h"\n',
    "foundation/testing/fixture.cpp": '#include "foundation/testing/fixture.h"\n',
    "foundation/tests/os_test.cpp": '#include "foundation/os.h"\n#include "foundation/testing/fixture.h"\n',
    "geometry/CMakeLists.txt": "qv_add_folder(geometry LINKS foundation_core TEST_LINKS foundation_testing)\n",
    "geometry/geom.h": '#pragma once\n#include "foundation/os.h"\n',
    "geometry/geom.cpp": '#include "geometry/geom.h"\n#include "platform/text.h"\n',
    "geometry/tests/geom_fixture.h": '#pragma once\n#include "geometry/geom.h"\n',
    "geometry/tests/geom_test.cpp": '#include "geom_fixture.h"\n',
    "geometry/fuzz/walk.h": '#pragma once\n#include "geometry/geom.h"\n#include "foundation/testing/fixture.h"\n',
    "geometry/fuzz/geom_fuzz.cpp": '#include "geometry/fuzz/walk.h"\n#include "platform/text.h"\n',
    "vector/CMakeLists.txt": "qv_add_folder(vector\n  LINKS\n    foundation_core)\n",
    "vector/layer.h": '#pragma once\n#include "foundation/os.h"\n',
    "bench/CMakeLists.txt": "qv_add_bench(geometry)\n",
    "bench/support.h": '#pragma once\n#include "vector/layer.h"\n',
    "bench/geometry_speed.cpp": '#include "geometry/geom.h"\n#include "support.h"\n',
}

# Each case: what it shows, the files it adds to or changes in the clean tree, and the lines
# the check prints (none: the tree passes).
CASES = [
    ("a clean tree passes", {}, []),
    ("a lower folder including a higher one fails",
     {"foundation/os.cpp": '#include "foundation/os.h"\n#include "geometry/geom.h"\n'},
     ['foundation/os.cpp:2: #include "geometry/geom.h": geometry\'s; foundation_core may use platform_core'
      ' (foundation/CMakeLists.txt)']),
    ("a core unit including a unit of its folder's GUI target fails",
     {"platform/text.cpp": '#include "platform/text.h"\n#include "platform/canvas.h"\n'},
     ['platform/text.cpp:2: #include "platform/canvas.h": platform_gui\'s; platform_core may use only its own units'
      ' (platform/CMakeLists.txt)']),
    ("a model library including the GUI tier below it fails",
     {"foundation/os.h": '#pragma once\n#include "platform/canvas.h"\n'},
     ['foundation/os.h:2: #include "platform/canvas.h": platform_gui\'s; foundation_core may use platform_core'
      ' (foundation/CMakeLists.txt)']),
    ("an undeclared sideways include fails",
     {"geometry/geom.cpp": '#include "geometry/geom.h"\n#include "vector/layer.h"\n'},
     ['geometry/geom.cpp:2: #include "vector/layer.h": vector\'s; geometry may use foundation_core, platform_core'
      ' (geometry/CMakeLists.txt)']),
    ("a Qt include outside platform fails",
     {"geometry/geom.h": '#pragma once\n#include <vector>\n#include <QPointF>\n'},
     ["geometry/geom.h:3: #include <QPointF>: only platform includes Qt headers"]),
    ("a test file using the testing folders of folders it may use passes",
     {"geometry/tests/fixture_test.cpp":
      '#include "foundation/testing/fixture.h"\n#include "platform/testing/probe.h"\n'},
     []),
    ("a test file using the testing folder of a folder above it fails",
     {"platform/tests/text_test.cpp": '#include "platform/text.h"\n#include "foundation/testing/fixture.h"\n'},
     ['platform/tests/text_test.cpp:2: #include "foundation/testing/fixture.h": tests of platform_core'
      ' may use platform_core, platform/testing/, platform/tests/ (platform/CMakeLists.txt)']),
    ("a test file of the core target including the GUI target fails",
     {"platform/tests/text_test.cpp": '#include "platform/canvas.h"\n'},
     ['platform/tests/text_test.cpp:1: #include "platform/canvas.h": platform_gui\'s; tests of platform_core'
      ' may use platform_core, platform/testing/, platform/tests/ (platform/CMakeLists.txt)']),
    ("a fuzz target including a folder its folder may not use fails",
     {"foundation/fuzz/os_fuzz.cpp": '#include "foundation/os.h"\n#include "geometry/geom.h"\n'},
     ['foundation/fuzz/os_fuzz.cpp:2: #include "geometry/geom.h": geometry\'s; foundation fuzz targets may use'
      ' foundation_core, platform_core, foundation/fuzz/, foundation/testing/, foundation/tests/, platform/testing/'
      ' (foundation/CMakeLists.txt)']),
    ("a unit including a fuzz header fails",
     {"geometry/geom.cpp": '#include "geometry/geom.h"\n#include "geometry/fuzz/walk.h"\n'},
     ['geometry/geom.cpp:2: #include "geometry/fuzz/walk.h": geometry may use foundation_core, platform_core'
      ' (geometry/CMakeLists.txt)']),
    ("a benchmark including a folder its folder may not use fails",
     {"bench/geometry_speed.cpp": '#include "vector/layer.h"\n'},
     ['bench/geometry_speed.cpp:1: #include "vector/layer.h": vector\'s; geometry benchmarks may use'
      ' foundation_core, geometry, platform_core, bench/, foundation/testing/, platform/testing/'
      ' (geometry/CMakeLists.txt)']),
    ("a benchmark including the testing header of a folder its folder uses passes",
     {"bench/geometry_peer.cpp": '#include "platform/testing/peer.h"\n', "platform/testing/peer.h": "#pragma once\n"},
     []),
    ("a missing header fails",
     {"geometry/geom.cpp": '#include "geometry/geom.h"\n#include "geometry/gone.h"\n'},
     ['geometry/geom.cpp:2: #include "geometry/gone.h": no such file (names no declared unit)']),
    ("a UNITS entry naming no file fails",
     {"platform/CMakeLists.txt": "qv_add_folder(platform_gui UNITS canvas cnavas TESTS canvas_test LINKS platform_core)\n"
                                 "qv_add_folder(platform_core)\n"},
     ["platform/CMakeLists.txt:1: platform_gui names unit cnavas, but there is no cnavas.h or cnavas.cpp"]),
    ("a CMake link upward against the README table fails",
     {"foundation/CMakeLists.txt": "qv_add_folder(foundation_core\n"
                                   "    LINKS platform_core\n"
                                   "          geometry)\n"},
     ["foundation/CMakeLists.txt:3: foundation_core links geometry: foundation may use platform (README.md)"]),
    ("a folder missing from the README table fails",
     {"README.md": README.replace("| vector | foundation, platform |\n", "")},
     ["README.md: no row for folder vector in the table of allowed arrows"]),
]


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_check(root):
    result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


class CheckIncludesTest(unittest.TestCase):
    def test_fixture_trees(self):
        for name, changes, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(Path(root), {**CLEAN, **changes})
                code, lines = run_check(root)
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)

    def test_real_tree_keeps_its_declarations(self):
        self.assertEqual(run_check(REPOSITORY), (0, []))


if __name__ == "__main__":
    unittest.main()
