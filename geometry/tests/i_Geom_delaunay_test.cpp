// Checks the triangulation against its definition and against SciPy's Qhull. Node sets of
// several kinds (uniform, clustered, a grid, repeated nodes, collinear runs) have integer
// coordinates times a power of two, so that the side and circle tests here are exact in
// 128-bit integers: every triangle is clockwise, no node lies strictly inside a triangle's
// circumcircle, the triangles tile the hull, and there are 2n - 2 - h of them for n distinct
// nodes of which h lie on the hull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geom_fixture.h"
#include "geometry/i_Geom_triangles.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"

namespace {

using Int = __int128;

struct Tcase {
    std::string kind;
    std::vector<std::int64_t> x, y;  // the nodes in units of 1 / scale
    double scale = 1;
    bool generalPosition = false;  // no four nodes on a circle, no three on a line: one answer
};

Txyvalues nodesOf(const Tcase& c) {
    Txyvalues xy;
    for (std::size_t i = 0; i < c.x.size(); ++i) xy.push_back({c.x[i] / c.scale, c.y[i] / c.scale});
    return xy;
}

Int orient(const Tcase& c, std::uint32_t a, std::uint32_t b, std::uint32_t p) {
    return Int(c.x[b] - c.x[a]) * (c.y[p] - c.y[a]) - Int(c.y[b] - c.y[a]) * (c.x[p] - c.x[a]);
}

// Positive when p lies inside the circle through a, b and c taken anticlockwise.
Int inCircle(const Tcase& c, std::uint32_t a, std::uint32_t b, std::uint32_t t, std::uint32_t p) {
    const Int adx = c.x[a] - c.x[p], ady = c.y[a] - c.y[p];
    const Int bdx = c.x[b] - c.x[p], bdy = c.y[b] - c.y[p];
    const Int cdx = c.x[t] - c.x[p], cdy = c.y[t] - c.y[p];
    return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

// The first index of every distinct node.
std::vector<std::uint32_t> distinctNodes(const Tcase& c) {
    std::set<std::pair<std::int64_t, std::int64_t>> seen;
    std::vector<std::uint32_t> nodes;
    for (std::uint32_t i = 0; i < c.x.size(); ++i)
        if (seen.insert({c.x[i], c.y[i]}).second) nodes.push_back(i);
    return nodes;
}

// The corners of the convex hull, anticlockwise (Andrew's monotone chain).
std::vector<std::uint32_t> hullCorners(const Tcase& c, std::vector<std::uint32_t> nodes) {
    std::sort(nodes.begin(), nodes.end(),
              [&](std::uint32_t a, std::uint32_t b) { return std::pair(c.x[a], c.y[a]) < std::pair(c.x[b], c.y[b]); });
    std::vector<std::uint32_t> hull(2 * nodes.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        while (k >= 2 && orient(c, hull[k - 2], hull[k - 1], nodes[i]) <= 0) --k;
        hull[k++] = nodes[i];
    }
    for (std::size_t i = nodes.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && orient(c, hull[k - 2], hull[k - 1], nodes[i]) <= 0) --k;
        hull[k++] = nodes[i];
    }
    hull.resize(k - 1);
    return hull;
}

// The distinct nodes on the hull's boundary, corners and those on its sides.
std::size_t nodesOnHull(const Tcase& c, const std::vector<std::uint32_t>& nodes,
                        const std::vector<std::uint32_t>& hull) {
    std::size_t count = 0;
    for (const std::uint32_t p : nodes) {
        for (std::size_t i = 0; i < hull.size(); ++i) {
            const std::uint32_t a = hull[i], b = hull[(i + 1) % hull.size()];
            if (orient(c, a, b, p) == 0 && std::min(c.x[a], c.x[b]) <= c.x[p] && c.x[p] <= std::max(c.x[a], c.x[b]) &&
                std::min(c.y[a], c.y[b]) <= c.y[p] && c.y[p] <= std::max(c.y[a], c.y[b])) {
                ++count;
                break;
            }
        }
    }
    return count;
}

Int twiceArea(const Tcase& c, const std::vector<std::uint32_t>& ring) {
    Int area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const std::uint32_t a = ring[i], b = ring[(i + 1) % ring.size()];
        area += Int(c.x[a]) * c.y[b] - Int(c.x[b]) * c.y[a];
    }
    return area;
}

// --- node sets ---

class Tcases {
public:
    std::vector<Tcase> all() { return {uniform(), clustered(), grid(), repeated(), collinearRuns(), onACircle()}; }
    Tcase uniform() {
        Tcase c{"uniform", {}, {}, 1024, true};
        for (int i = 0; i < 1500; ++i) add(c, pick(0, 1 << 30), pick(0, 1 << 30));
        return c;
    }
    Tcase clustered() {
        Tcase c{"clustered", {}, {}, 4096, true};
        std::normal_distribution<double> spread(0, 1);
        for (int k = 0; k < 6; ++k) {
            const double cx = pick(0, 1 << 28), cy = pick(0, 1 << 28), radius = pick(1 << 12, 1 << 22);
            for (int i = 0; i < 250; ++i)
                add(c, std::llround(cx + radius * spread(rng)), std::llround(cy + radius * spread(rng)));
        }
        return c;
    }
    Tcase grid() {
        Tcase c{"grid", {}, {}, 1};
        std::vector<std::pair<std::int64_t, std::int64_t>> cells;
        for (int r = 0; r < 30; ++r)
            for (int q = 0; q < 40; ++q) cells.push_back({100 + 7 * q, -50 + 7 * r});
        std::shuffle(cells.begin(), cells.end(), rng);
        for (const auto& [x, y] : cells) add(c, x, y);
        return c;
    }
    Tcase repeated() {
        Tcase c{"repeated nodes", {}, {}, 8};
        for (int i = 0; i < 600; ++i) add(c, pick(0, 5000), pick(0, 5000));
        for (int i = 0; i < 400; ++i) {
            const std::size_t k = static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(c.x.size()) - 1));
            add(c, c.x[k], c.y[k]);
        }
        return c;
    }
    Tcase collinearRuns() {
        Tcase c{"collinear runs", {}, {}, 2};
        for (int run = 0; run < 12; ++run) {
            const std::int64_t x0 = pick(-3000, 3000), y0 = pick(-3000, 3000), dx = pick(-9, 9), dy = pick(-9, 9);
            for (int i = 0; i < 60; ++i) add(c, x0 + i * dx * 11, y0 + i * dy * 11);
        }
        for (int i = 0; i < 200; ++i) add(c, pick(-4000, 4000), pick(-4000, 4000));
        for (int i = 0; i < 50; ++i) add(c, 4500, pick(-4000, 4000));  // along one side of the hull
        return c;
    }
    Tcase onACircle() {
        // Integer points of x² + y² = 5525², 5525 = 5² · 13 · 17, with the centre: many
        // nodes on one circle.
        Tcase c{"on a circle", {}, {}, 1};
        const std::int64_t r = 5525;
        for (std::int64_t x = -r; x <= r; ++x) {
            const std::int64_t y = std::llround(std::sqrt(double(r * r - x * x)));
            if (x * x + y * y != r * r) continue;
            add(c, x, y);
            if (y != 0) add(c, x, -y);
        }
        add(c, 0, 0);
        return c;
    }

private:
    std::mt19937_64 rng{97531};
    std::int64_t pick(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    void add(Tcase& c, std::int64_t x, std::int64_t y) {
        c.x.push_back(x);
        c.y.push_back(y);
    }
};

class DelaunayTest : public GeomTest {};

TEST_F(DelaunayTest, TriangulationsMeetTheDefinition) {
    Tcases cases;
    for (const Tcase& c : cases.all()) {
        SCOPED_TRACE(c.kind);
        Ttriangles t;
        t.setXY(nodesOf(c));
        const std::vector<std::uint32_t> nodes = distinctNodes(c);
        const std::vector<std::uint32_t> hull = hullCorners(c, nodes);
        const std::size_t h = nodesOnHull(c, nodes, hull);
        ASSERT_EQ(static_cast<std::size_t>(t.count()), 2 * nodes.size() - 2 - h);
        EXPECT_EQ(t.edge.size(), 3 * nodes.size() - 3 - h);

        Int area = 0;
        std::set<std::uint32_t> used;
        for (const TriRec& r : t.tri) {
            ASSERT_LT(orient(c, r.a, r.b, r.c), 0) << "not clockwise";
            area -= orient(c, r.a, r.b, r.c);
            used.insert({r.a, r.b, r.c});
            for (const std::uint32_t p : nodes)
                ASSERT_LE(inCircle(c, r.a, r.c, r.b, p), 0)
                    << "node " << p << " inside the circle of " << r.a << " " << r.b << " " << r.c;
        }
        EXPECT_TRUE(area == twiceArea(c, hull)) << "the triangles do not tile the hull";
        EXPECT_EQ(used, std::set<std::uint32_t>(nodes.begin(), nodes.end()));
        EXPECT_EQ(t.perimeterI.size(), h + 1);
    }
}

const std::string python = plat::testing::kSystemPython;

bool scipyAvailable() {
    std::string output;
    return std::filesystem::exists(python) && plat::testing::runChecker(python, {"-c", "import scipy.spatial"}, output);
}

// A triangulation, its nodes and its triangles, as delaunay_check.py reads it.
void writeQuestion(std::ostringstream& out, const Ttriangles& t, bool generalPosition) {
    out.precision(17);
    out << "case " << (generalPosition ? "general" : "any") << ' ' << t.xy().size() << ' ' << t.tri.size() << '\n';
    for (const xyrec& p : t.xy()) out << p.x << ' ' << p.y << '\n';
    for (const TriRec& r : t.tri) out << r.a << ' ' << r.b << ' ' << r.c << '\n';
}

// What delaunay_check.py says of a triangulation.
struct Tverdict {
    std::size_t qhullCount = 0;
    std::vector<std::string> qhullLacking;  // Qhull triangles that ours lacks, with their verdict
    std::vector<std::string> oursNotDelaunay;
};

// The verdicts on the triangulations of the questions, all asked in one run; none when the
// script fails.
std::vector<Tverdict> askQhull(const std::string& questions, const std::filesystem::path& folder) {
    const std::filesystem::path input = folder / "triangulations.txt";
    writeFileBytes(input, questions);
    std::string output;
    std::vector<Tverdict> verdicts;
    const std::string checker = std::string(plat::testing::testDir()) + "delaunay_check.py";
    if (!plat::testing::runChecker(python, {checker, input.string()}, output))
        return verdicts;
    std::istringstream in(output);
    Tverdict verdict;
    for (std::string line; std::getline(in, line);) {
        if (line == "end") {
            verdicts.push_back(verdict);
            verdict = Tverdict();
        } else if (line.rfind("qhull ", 0) == 0) {
            ++verdict.qhullCount;
            if (std::count(line.begin(), line.end(), ' ') == 4) verdict.qhullLacking.push_back(line);
        } else if (!line.empty()) {
            verdict.oursNotDelaunay.push_back(line);
        }
    }
    return verdicts;
}

// Ours is exactly Delaunay, has as many triangles as Qhull and, where the nodes have one
// answer, differs from Qhull only where Qhull's rounding made a triangle that is not.
void expectAgreement(std::size_t triangles, bool generalPosition, const Tverdict& verdict) {
    EXPECT_TRUE(verdict.oursNotDelaunay.empty()) << verdict.oursNotDelaunay.front();
    EXPECT_EQ(triangles, verdict.qhullCount);
    if (!generalPosition) return;
    for (const std::string& lacking : verdict.qhullLacking)
        EXPECT_TRUE(lacking.ends_with(" holds")) << lacking << ": a Delaunay triangle that ours lacks";
}

TEST_F(DelaunayTest, TrianglesAgreeWithQhull) {
    if (!scipyAvailable()) GTEST_SKIP() << "python3 with scipy is not installed";
    Tcases cases;
    const std::vector<Tcase> all = cases.all();
    std::ostringstream questions;
    std::vector<std::size_t> counts;
    for (const Tcase& c : all) {
        Ttriangles t;
        t.setXY(nodesOf(c));
        writeQuestion(questions, t, c.generalPosition);
        counts.push_back(static_cast<std::size_t>(t.count()));
    }
    const std::vector<Tverdict> verdicts = askQhull(questions.str(), root);
    ASSERT_EQ(verdicts.size(), all.size()) << "delaunay_check.py failed";
    for (std::size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(all[k].kind);
        expectAgreement(counts[k], all[k].generalPosition, verdicts[k]);
    }
}

TEST_F(DelaunayTest, RandomRealNodesFarFromTheOriginAgreeWithQhull) {
    if (!scipyAvailable()) GTEST_SKIP() << "python3 with scipy is not installed";
    std::mt19937_64 rng(4242);
    std::uniform_real_distribution<double> uniform(-1e3, 1e3);
    Txyvalues xy;
    for (int i = 0; i < 3000; ++i) xy.push_back({4e5 + uniform(rng), 5e6 + uniform(rng)});
    Ttriangles t;
    t.setXY(xy);
    std::ostringstream question;
    writeQuestion(question, t, true);
    const std::vector<Tverdict> verdicts = askQhull(question.str(), root);
    ASSERT_EQ(verdicts.size(), 1u) << "delaunay_check.py failed";
    expectAgreement(static_cast<std::size_t>(t.count()), true, verdicts[0]);
}

}  // namespace
