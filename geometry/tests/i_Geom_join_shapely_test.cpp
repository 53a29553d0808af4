// Cross-checks joins against GEOS's union (through Debian's python3-shapely) on pairs of
// neighbouring polygons cut from jittered grids: blocks of cells side by side, a block with
// a notch and a lid over it (which may close the notch into a hole), and the same block with
// a plug in the notch. The rings start at random points.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geom_fixture.h"
#include "shapely_support.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"

namespace {

struct Corner {
    int i = 0, j = 0;
};

// The vertices of a square grid, each moved by up to a quarter of a cell.
class JitteredGrid {
public:
    static constexpr int size = 12;

    explicit JitteredGrid(Draw& draw) {
        const double cell = draw.real(1, 1000);
        const bool far = draw.integer(0, 3) == 0;  // projected coordinates
        const double x0 = far ? draw.real(4e5, 5e5) : draw.real(-1e4, 1e4);
        const double y0 = far ? draw.real(5e6, 6e6) : draw.real(-1e4, 1e4);
        for (int i = 0; i <= size; ++i)
            for (int j = 0; j <= size; ++j)
                points.push_back({x0 + (i + draw.real(-0.25, 0.25)) * cell, y0 + (j + draw.real(-0.25, 0.25)) * cell});
    }

    // The ring through the corners along grid lines, with every grid vertex on its way.
    Txyvalues ring(const std::vector<Corner>& corners) const {
        Txyvalues xy = {at(corners[0])};
        for (std::size_t k = 1; k < corners.size(); ++k) {
            Corner c = corners[k - 1];
            const Corner& to = corners[k];
            while (c.i != to.i || c.j != to.j) {
                c.i += (to.i > c.i) - (to.i < c.i);
                c.j += (to.j > c.j) - (to.j < c.j);
                xy.push_back(at(c));
            }
        }
        return xy;
    }

private:
    xyrec at(const Corner& c) const { return points[static_cast<std::size_t>(c.i * (size + 1) + c.j)]; }
    Txyvalues points;
};

// Clockwise rings of cells i0..i1 by j0..j1, and the same with the cells n0..n1 missing
// from the top depth rows.
std::vector<Corner> block(int i0, int j0, int i1, int j1) { return {{i0, j0}, {i0, j1}, {i1, j1}, {i1, j0}, {i0, j0}}; }

std::vector<Corner> notched(int i0, int j0, int i1, int j1, int n0, int n1, int depth) {
    return {{i0, j0}, {i0, j1}, {n0, j1}, {n0, j1 - depth}, {n1, j1 - depth}, {n1, j1}, {i1, j1}, {i1, j0}, {i0, j0}};
}

struct JoinCase {
    std::string kind;
    TpolyXyValues a, b;
};

JoinCase sideBySide(Draw& draw, const JitteredGrid& grid) {
    const int ia = draw.integer(0, 2), ja = draw.integer(0, 2), wa = draw.integer(1, 3), ha = draw.integer(1, 3);
    const int wb = draw.integer(1, 3), hb = draw.integer(1, 3);
    std::vector<Corner> b;
    if (draw.integer(0, 1) == 0) {
        const int jb = std::max(0, draw.integer(ja - hb + 1, ja + ha - 1));
        b = block(ia + wa, jb, ia + wa + wb, jb + hb);
    } else {
        const int ib = std::max(0, draw.integer(ia - wb + 1, ia + wa - 1));
        b = block(ib, ja + ha, ib + wb, ja + ha + hb);
    }
    return {"side by side", {grid.ring(block(ia, ja, ia + wa, ja + ha))}, {grid.ring(b)}};
}

// A lid ending exactly at the notch's far top corner would leave a hole touching the outer
// ring at one point; the lids keep clear of that corner.
JoinCase notchAndLid(Draw& draw, const JitteredGrid& grid, bool plug) {
    const int i0 = draw.integer(0, 1), j0 = draw.integer(0, 1), w = draw.integer(3, 5), h = draw.integer(2, 4);
    const int n0 = draw.integer(i0 + 1, i0 + w - 2), n1 = draw.integer(n0 + 1, i0 + w - 1);
    const int depth = draw.integer(1, h - 1), top = j0 + h;
    std::vector<Corner> b;
    if (plug) {
        const int p0 = draw.integer(n0, n1 - 1), p1 = draw.integer(p0 + 1, n1);
        b = block(p0, top - depth, p1, top - depth + draw.integer(1, depth + 1));
    } else {
        const int l0 = draw.integer(i0, n0 - 1);
        int l1 = draw.integer(l0 + 1, i0 + w);
        if (l1 == n1) l1 = draw.integer(0, 1) == 0 ? n1 - 1 : n1 + 1;
        b = block(l0, top, std::max(l1, l0 + 1), top + draw.integer(1, 2));
    }
    return {plug ? "notch and plug" : "notch and lid", {grid.ring(notched(i0, j0, i0 + w, top, n0, n1, depth))},
            {grid.ring(b)}};
}

std::vector<JoinCase> generateCases() {
    Draw draw{20261215};
    std::vector<JoinCase> cases;
    for (int k = 0; k < 48; ++k) {
        const JitteredGrid grid(draw);
        JoinCase c = k % 3 == 0 ? sideBySide(draw, grid) : notchAndLid(draw, grid, k % 3 == 2);
        for (TpolyXyValues* polygon : {&c.a, &c.b}) {
            Txyvalues& ring = (*polygon)[0];
            ring = startedAt(ring, static_cast<std::size_t>(draw.integer(0, static_cast<int>(ring.size()) - 2)));
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

std::string casesText(const std::vector<JoinCase>& cases) {
    std::ostringstream out;
    for (const JoinCase& c : cases) {
        out << "union 2\n";
        for (const TpolyXyValues* polygon : {&c.a, &c.b}) {
            out << "polygon " << polygon->size() << '\n';
            for (const Txyvalues& ring : *polygon) {
                writeXy(out, "ring", ring);
            }
        }
    }
    return out.str();
}

struct UnionAnswer {
    double area = 0;
    std::size_t rings = 0;
};

// Empty when the output does not hold one answer a case.
std::vector<UnionAnswer> readAnswers(const std::string& text, std::size_t count) {
    std::istringstream in(text);
    std::vector<UnionAnswer> answers;
    std::string word, area;
    std::size_t rings = 0;
    while (answers.size() < count && in >> word >> area >> rings && word == "union") {
        double v = 0;
        const auto [end, error] = std::from_chars(area.data(), area.data() + area.size(), v);
        if (error != std::errc() || end != area.data() + area.size()) break;
        answers.push_back({v, rings});
    }
    if (answers.size() != count) answers.clear();
    return answers;
}

// The first interpreter that imports shapely: the one on the search path, then the
// system's, for which the Debian package installs; empty when there is none.
}  // namespace

TEST_F(GeomTest, JoinsAgreeWithTheUnionOfGeos) {
    const std::string python = pythonWithShapely();
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    const std::vector<JoinCase> cases = generateCases();
    const std::filesystem::path input = root / "joins.txt";
    writeFileBytes(input, casesText(cases));
    const std::filesystem::path script = shapelyScript();
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {script.string(), "union", input.string()}, output)) << script;
    const std::vector<UnionAnswer> answers = readAnswers(output, cases.size());
    ASSERT_EQ(answers.size(), cases.size()) << "unreadable answers:\n" << output.substr(0, 2000);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const JoinCase& c = cases[k];
        TpolyXyValues joined = c.a;
        EXPECT_TRUE(man.Join(joined, c.b, true, false)) << "case " << k << " (" << c.kind << ")";
        const double area = man.area(joined), geos = answers[k].area;
        EXPECT_LE(std::fabs(area - geos), 1e-9 * geos) << "case " << k << " (" << c.kind << "): toolbox "
                                                       << number(area) << ", GEOS " << number(geos);
        EXPECT_EQ(joined.size(), answers[k].rings) << "case " << k << " (" << c.kind << ")";
    }
}
