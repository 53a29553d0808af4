#pragma once
// What the tests that ask GEOS (through shapely_check.py) share: a fixed-seed number source,
// exact number texts, and finding an interpreter with shapely.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "foundation/i_base_records.h"
#include "platform/shell.h"
#include "platform/testing/python_with.h"

// Uniform numbers from a fixed-seed generator, the same with every standard library.
class Draw {
public:
    explicit Draw(std::uint64_t seed = 20240611) : rng(seed) {}
    double real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(rng() >> 11) * 0x1p-53; }
    int integer(int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1)); }

private:
    std::mt19937_64 rng;
};

// The shortest text that reads back as the same double.
inline std::string number(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// One record: the name, then x y of every point.
inline void writeXy(std::ostringstream& out, const std::string& name, const Txyvalues& xy) {
    out << name;
    for (const xyrec& p : xy) out << ' ' << number(p.x) << ' ' << number(p.y);
    out << '\n';
}

// The interpreter that imports shapely; empty when there is none.
inline std::string pythonWithShapely() { return plat::testing::pythonWith("shapely.geometry"); }

// The checker script beside the tests.
inline std::filesystem::path shapelyScript() {
    return std::filesystem::path(QV_TEST_DIR) / "shapely_check.py";
}
