// Cross-checks the crossings of chains with a box's edges, and with ellipses inscribed in it,
// against GEOS (through Debian's python3-shapely): random walks over and around boxes of many
// scales and places, and walks with vertices put exactly on the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "geom_fixture.h"
#include "geometry/i_Geom_box.h"
#include "shapely_support.h"
#include "platform/testing/checker_run.h"

namespace {

struct BoxCase {
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    int ellipseSteps = 0;
    Txyvalues chain;
};

// A walk that starts off the edges and wanders over the box and the ring around it.
BoxCase randomCase(Draw& draw, bool ellipse) {
    const double scale = std::pow(10.0, draw.integer(-3, 5));
    const xyrec origin = draw.integer(0, 3) == 0 ? xyrec{4e5, 5e6} : xyrec{0, 0};
    BoxCase c;
    c.minx = origin.x + draw.real(-1, 1) * scale;
    c.miny = origin.y + draw.real(-1, 1) * scale;
    c.maxx = c.minx + draw.real(0.2, 2) * scale;
    c.maxy = c.miny + draw.real(0.2, 2) * scale;
    c.ellipseSteps = ellipse ? draw.integer(3, 90) : 0;
    const int points = draw.integer(2, 30);
    for (int i = 0; i < points; ++i)
        c.chain.push_back({draw.real(c.minx - scale, c.maxx + scale), draw.real(c.miny - scale, c.maxy + scale)});
    return c;
}

// Some of every other vertex after the first moved exactly onto an edge, within its span: the
// chain arrives there and leaves, through the box or back the way it came. No segment runs
// along an edge (GEOS would give that stretch, not its ends).
BoxCase onEdgeCase(Draw& draw) {
    BoxCase c = randomCase(draw, false);
    for (std::size_t i = 1; i < c.chain.size(); i += 2) {
        xyrec& p = c.chain[i];
        switch (draw.integer(0, 5)) {
            case 0: p = {c.minx, draw.real(c.miny, c.maxy)}; break;
            case 1: p = {c.maxx, draw.real(c.miny, c.maxy)}; break;
            case 2: p = {draw.real(c.minx, c.maxx), c.miny}; break;
            case 3: p = {draw.real(c.minx, c.maxx), c.maxy}; break;
            default: break;
        }
    }
    return c;
}

class BoxShapelyTest : public GeomTest {
protected:
    void SetUp() override {
        GeomTest::SetUp();
        python = pythonWithShapely();
        if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    }

    // GEOS's crossing points of each case, in its order.
    std::vector<Txyvalues> geosPoints(const std::vector<BoxCase>& cases) {
        std::ostringstream text;
        for (const BoxCase& c : cases) {
            text << "box " << number(c.minx) << ' ' << number(c.miny) << ' ' << number(c.maxx) << ' '
                 << number(c.maxy) << ' ' << c.ellipseSteps << '\n';
            writeXy(text, "chain", c.chain);
        }
        const std::filesystem::path input = root / "boxes.txt";
        writeFileBytes(input, text.str());
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(python, {shapelyScript().string(), "boxes", input.string()}, output));
        std::istringstream answers(output);
        std::vector<Txyvalues> all;
        for (std::size_t k = 0; k < cases.size(); ++k) {
            std::string word;
            std::size_t n = 0;
            answers >> word >> n;
            EXPECT_EQ(word, "points") << "unreadable answer " << k << ":\n" << output.substr(0, 2000);
            Txyvalues points(n);
            for (xyrec& p : points) answers >> p.x >> p.y;
            all.push_back(points);
        }
        return all;
    }

    // The toolbox finds each crossing once, where GEOS finds it, at the position it reports;
    // with segments, the segment test agrees as well.
    void expectAgreement(const std::vector<BoxCase>& cases, bool segments = false) {
        const std::vector<Txyvalues> geos = geosPoints(cases);
        ASSERT_EQ(geos.size(), cases.size());
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const BoxCase& c = cases[k];
            Tbox box;
            box.minx = c.minx;
            box.miny = c.miny;
            box.maxx = c.maxx;
            box.maxy = c.maxy;
            Tdlist u;
            box.lineintersects(c.chain, u, c.ellipseSteps);
            // Within a billionth of the box's size, and some thousand steps of the coordinates.
            const double near = 1e-9 * (c.maxx - c.minx + c.maxy - c.miny) + 1e-13 * (std::abs(c.minx) + std::abs(c.miny));
            ASSERT_EQ(u.size(), geos[k].size()) << "case " << k;
            for (std::size_t i = 0; i < u.size(); ++i) {
                xyrec at;
                man.getCut(c.chain, u[i], at.x, at.y);
                bool found = false;
                for (const xyrec& g : geos[k]) found = found || std::hypot(g.x - at.x, g.y - at.y) <= near;
                EXPECT_TRUE(found) << "case " << k << ": no GEOS crossing at position " << u[i];
            }
            if (segments) expectSegmentFractions(box, c, geos[k], near);
        }
    }

    // A single segment's first and last crossings are GEOS's nearest and farthest along it
    // (no segment ends exactly on an edge: one that touches the box from outside fails the
    // quick test, which GEOS knows nothing of).
    void expectSegmentFractions(Tbox& box, const BoxCase& c, const Txyvalues& geos, double near) {
        const xyrec a = c.chain[0], b = c.chain[1];
        EXPECT_EQ(box.lineintersects(a.x, a.y, b.x, b.y), !geos.empty());
        if (geos.empty()) return;
        double first = 1, last = 0;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (const xyrec& g : geos) {
            const double f = std::hypot(g.x - a.x, g.y - a.y) / length;
            first = std::min(first, f);
            last = std::max(last, f);
        }
        EXPECT_NEAR(box.minu, first, near / length);
        EXPECT_NEAR(box.maxu, last, near / length);
    }

    std::string python;
};

template <class Make>
std::vector<BoxCase> generate(Make make, int count) {
    Draw draw(20261215);
    std::vector<BoxCase> cases;
    for (int i = 0; i < count; ++i) cases.push_back(make(draw));
    return cases;
}

}  // namespace

TEST_F(BoxShapelyTest, RandomChainsAgainstBoxes) {
    expectAgreement(generate([](Draw& d) { return randomCase(d, false); }, 300));
}

TEST_F(BoxShapelyTest, RandomSegmentsAgainstBoxes) {
    expectAgreement(generate(
        [](Draw& d) {
            BoxCase c = randomCase(d, false);
            c.chain.resize(2);
            return c;
        },
        300),
        true);
}

TEST_F(BoxShapelyTest, VerticesExactlyOnTheEdges) { expectAgreement(generate(onEdgeCase, 300)); }

TEST_F(BoxShapelyTest, RandomChainsAgainstEllipses) {
    expectAgreement(generate([](Draw& d) { return randomCase(d, true); }, 300));
}
