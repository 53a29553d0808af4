#pragma once
// What the tests that compare with PROJ share: its answers through proj_check.py, the same as
// its cs2cs program prints, for all the cases of a test in one run.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/tests/checker_support.h"
#include "platform/process.h"
#include "platform/testing/python_with.h"
#include "platform/testing/checker_run.h"

// The interpreter that runs proj_check.py; empty when PROJ's tools or Python are missing.
inline std::string pythonForProj() {
    if (plat::findExecutable("cs2cs").empty()) return {};
    return plat::testing::pythonWith("ctypes.util");
}

// The lines proj_check.py answers the cases with, the arguments put before the file of the
// cases; none when it fails.
inline std::vector<std::string> projAnswers(const std::string& python, const std::string& cases,
                                            const std::filesystem::path& folder,
                                            std::vector<std::string> arguments = {}) {
    const std::filesystem::path input = folder / "proj cases.txt";
    writeFileBytes(input, cases);
    arguments.insert(arguments.begin(), checkerScript("proj_check.py").string());
    arguments.push_back(input.string());
    std::string output;
    std::vector<std::string> lines;
    if (!plat::testing::runChecker(python, arguments, output)) return lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The points of an answer line, after its first word; those PROJ could not project ("*") are
// left out.
inline Txyvalues answerPoints(const std::string& line) {
    std::istringstream in(line);
    std::string word, x, y;
    in >> word;
    Txyvalues points;
    while (in >> x >> y)
        if (x != "*" && y != "*") points.push_back({std::stod(x), std::stod(y)});
    return points;
}

// The largest distance between our points and PROJ's at the same places; infinite when PROJ
// gave fewer.
inline double largestDistance(const Txyvalues& ours, const Txyvalues& theirs) {
    double worst = 0;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        worst = std::max(worst, std::hypot(ours[i].x - theirs[i].x, ours[i].y - theirs[i].y));
    return ours.size() == theirs.size() ? worst : INFINITY;
}

// A sweep of a projection: PROJ's definition of it, geographic points and our coordinates of them.
struct ProjSweep {
    std::string target;
    Txyvalues points, ours;
};

// PROJ's coordinates, to six places, of the points of each sweep projected from the geographic
// source definition, all sweeps in one run; fewer sweeps when the checker fails.
inline std::vector<Txyvalues> projectedByProj(const std::string& python, const std::string& source,
                                              const std::vector<ProjSweep>& sweeps,
                                              const std::filesystem::path& folder) {
    std::ostringstream asked;
    for (const ProjSweep& s : sweeps) {
        asked << "transform 6 " << source << " +to " << s.target << '\n';
        writeXy(asked, "points", s.points);
    }
    std::vector<Txyvalues> projected;
    for (const std::string& line : projAnswers(python, asked.str(), folder)) projected.push_back(answerPoints(line));
    return projected;
}
