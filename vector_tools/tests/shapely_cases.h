#pragma once
// Asks shapely (GEOS) about batches of cases in one process: each line "op|wkt a|wkt b|d"
// gives one answer line. Ops: area of "intersection", "difference", "symdiff", "buffer"
// (a buffered by d, round joins); predicates "intersects", "within", "contains",
// "dwithin" (distance below d), answered 1 or 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"

inline const char* const kShapelyCases = R"(import sys
from shapely import wkt
for line in open(sys.argv[1], encoding='utf-8'):
    op, a, b, d = line.rstrip('\n').split('|')
    a = wkt.loads(a)
    b = wkt.loads(b) if b else None
    d = float(d) if d else 0.0
    if op == 'intersection': print(repr(a.intersection(b).area))
    elif op == 'difference': print(repr(a.difference(b).area))
    elif op == 'symdiff': print(repr(a.symmetric_difference(b).area))
    elif op == 'buffer': print(repr(a.buffer(d, 64).area))
    elif op == 'intersects': print(int(a.intersects(b)))
    elif op == 'within': print(int(a.within(b)))
    elif op == 'contains': print(int(a.contains(b)))
    elif op == 'dwithin': print(int(a.distance(b) < d))
)";

// The answers, one a case; empty (test skipped by the caller) without shapely.
inline std::vector<std::string> askShapely(const std::filesystem::path& folder, const std::vector<std::string>& cases) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) return {};
    const std::filesystem::path script = folder / "shapely_cases.py", input = folder / "shapely_cases.txt";
    std::ofstream(script) << kShapelyCases;
    {
        std::ofstream out(input);
        for (const std::string& c : cases) out << c << '\n';
    }
    std::string output;
    EXPECT_TRUE(plat::testing::runChecker(python, {script.string(), input.string()}, output)) << output;
    std::vector<std::string> answers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) answers.push_back(line);
    EXPECT_EQ(answers.size(), cases.size()) << output;
    return answers;
}

inline std::string wktRing(const Txyvalues& ring) {
    std::ostringstream out;
    out.precision(17);
    out << '(';
    for (std::size_t i = 0; i < ring.size(); ++i) out << (i ? ", " : "") << ring[i].x << ' ' << ring[i].y;
    out << ')';
    return out.str();
}

// A polygon of rings, a line of its first chain, a point of its first vertex.
inline std::string wktOf(int obType, TpolyXyView xy) {
    std::ostringstream out;
    out.precision(17);
    if (obType == 1) {
        out << "POINT (" << xy[0][0].x << ' ' << xy[0][0].y << ')';
        return out.str();
    }
    if (obType == 2) return "LINESTRING " + wktRing(xy[0]);
    std::string text = "POLYGON (";
    for (std::size_t r = 0; r < xy.size(); ++r) text += (r ? ", " : "") + wktRing(xy[r]);
    return text + ")";
}

// A clockwise rectangle ring (y up).
inline Txyvalues rect(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
}
