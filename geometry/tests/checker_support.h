#pragma once
// What the tests that check results with an independent program share: exact number texts,
// records of points, and the checker scripts beside the tests.
#include <charconv>
#include <filesystem>
#include <sstream>
#include <string>

#include "foundation/i_base_records.h"
#include "platform/testing/build_paths.h"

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

// A checker script beside the tests.
inline std::filesystem::path checkerScript(const std::string& name) {
    return std::filesystem::path(plat::testing::testDir()) / name;
}
