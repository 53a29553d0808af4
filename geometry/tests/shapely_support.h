#pragma once
// What the tests that ask GEOS (through shapely_check.py) share: a fixed-seed number source
// and finding an interpreter with shapely.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "geometry/tests/checker_support.h"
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

// The interpreter that imports shapely; empty when there is none.
inline std::string pythonWithShapely() { return plat::testing::pythonWith("shapely.geometry"); }

// The checker script of shapely.
inline std::filesystem::path shapelyScript() { return checkerScript("shapely_check.py"); }
