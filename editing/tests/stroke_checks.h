#pragma once
// What the stroke tests share: layers written for the overlap checker (shapely_strokes.py,
// GEOS through python3-shapely), one run for all the cases of a sweep.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <sstream>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_layer.h"

inline std::string exact(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// The polygons of the layer as one case of the checker.
inline void writeLayer(std::ostringstream& out, const std::string& name, const TgobArray& g) {
    int polygons = 0;
    for (int i = 0; i < g.getcount(); ++i) polygons += g.getItem(i)->obType() == 6;
    out << "layer " << name << ' ' << polygons << '\n';
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& o = *g.getItem(i);
        if (o.obType() != 6) continue;
        out << "polygon " << o.xy.size() << '\n';
        for (const Txyvalues& ring : o.xy) {
            out << "ring";
            for (const xyrec& p : ring) out << ' ' << exact(p.x) << ' ' << exact(p.y);
            out << '\n';
        }
    }
}

// Every case written: no two polygons overlap by more than 1e-6 of the smaller.
inline void expectNoOverlaps(const std::string& cases, int count, const std::filesystem::path& folder) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    const std::filesystem::path input = folder / "layers.txt";
    writeFileBytes(input, cases);
    const std::filesystem::path script = std::filesystem::path(plat::testing::testDir()) / "shapely_strokes.py";
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {script.string(), input.string()}, output));
    std::istringstream lines(output);
    int k = 0;
    for (std::string line; std::getline(lines, line); ++k) EXPECT_EQ(line.substr(0, 3), "ok ") << line;
    EXPECT_EQ(k, count) << output.substr(0, 2000);
}
