// Cross-checks the crossings between two chains and the noding of line sets against GEOS
// (through Debian's python3-shapely) on random walks and on adversarial pairs: collinear
// overlaps, shared vertices, near-parallel crossings and walks on an integer grid.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geom_fixture.h"
#include "shapely_support.h"
#include "platform/testing/checker_run.h"

namespace {

// The first two lines are crossed with each other; all of them are noded together.
struct CrossCase {
    std::string kind;
    TpolyXyValues lines;
};

Txyvalues randomWalk(Draw& draw, xyrec start, int steps, double stepLength) {
    Txyvalues walk{start};
    for (int i = 0; i < steps; ++i) {
        const double angle = draw.real(0, 2 * std::numbers::pi), length = draw.real(0.2, 1) * stepLength;
        walk.push_back({walk.back().x + length * std::cos(angle), walk.back().y + length * std::sin(angle)});
    }
    return walk;
}

CrossCase randomCase(Draw& draw) {
    const double scale = std::pow(10.0, draw.integer(-2, 4));
    const xyrec origin = draw.integer(0, 3) == 0 ? xyrec{4e5, 5e6} : xyrec{0, 0};
    CrossCase c{"random walks", {}};
    for (int k = 0; k < 3; ++k) {
        const xyrec start{origin.x + draw.real(0, 10 * scale), origin.y + draw.real(0, 10 * scale)};
        c.lines.push_back(randomWalk(draw, start, draw.integer(2, 40), 5 * scale));
    }
    return c;
}

// b runs along a stretch of a's segment, then on; c is a's segment reversed.
CrossCase overlapCase(Draw& draw) {
    CrossCase c{"collinear overlaps", {}};
    const Txyvalues a = randomWalk(draw, {0, 0}, draw.integer(3, 12), 20);
    const std::size_t i = static_cast<std::size_t>(draw.integer(0, static_cast<int>(a.size()) - 2));
    xyrec from, to;
    trig->getCut(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, draw.real(-0.5, 0.5), from.x, from.y);
    trig->getCut(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, draw.real(0.6, 1.5), to.x, to.y);
    Txyvalues b = randomWalk(draw, from, 3, 20);
    b[1] = to;
    c.lines = {a, b, {a[i + 1], a[i]}};
    return c;
}

// b passes through some of a's vertices.
CrossCase sharedVertexCase(Draw& draw) {
    CrossCase c{"shared vertices", {}};
    const Txyvalues a = randomWalk(draw, {0, 0}, draw.integer(4, 20), 10);
    Txyvalues b;
    for (const xyrec& p : a) {
        if (draw.integer(0, 2) == 0) b.push_back(p);
        if (draw.integer(0, 1) == 0) b.push_back({draw.real(-30, 30), draw.real(-30, 30)});
    }
    if (b.size() < 2) b = {a.front(), a.back()};
    c.lines = {a, b, {a[1], {a[1].x + 5, a[1].y - 5}}};
    return c;
}

// Long segments crossing in their middle thirds at angles from 1e-5 to 1e-2.
CrossCase nearParallelCase(Draw& draw) {
    CrossCase c{"near-parallel", {}};
    const double length = draw.real(50, 200), heading = draw.real(0, 2 * std::numbers::pi);
    const double turn = std::pow(10.0, draw.real(-5, -2)) * (draw.integer(0, 1) ? 1 : -1);
    const xyrec centre{draw.real(-100, 100), draw.real(-100, 100)};
    const auto through = [&](double angle, double at) {
        const double dx = std::cos(angle) * length, dy = std::sin(angle) * length;
        return Txyvalues{{centre.x - at * dx, centre.y - at * dy}, {centre.x + (1 - at) * dx, centre.y + (1 - at) * dy}};
    };
    Txyvalues a = through(heading, draw.real(0.34, 0.66));
    a.push_back({a.back().x + 10, a.back().y + 30});
    c.lines = {a, through(heading + turn, draw.real(0.34, 0.66)), through(heading - turn, 0.5)};
    return c;
}

// Unit steps on an integer grid in a small square: many overlaps, touches and T-junctions.
CrossCase gridCase(Draw& draw) {
    CrossCase c{"integer grid", {}};
    for (int k = 0; k < 3; ++k) {
        Txyvalues walk{{static_cast<double>(draw.integer(0, 5)), static_cast<double>(draw.integer(0, 5))}};
        for (int s = draw.integer(4, 30); s > 0; --s) {
            xyrec next = walk.back();
            (draw.integer(0, 1) ? next.x : next.y) += draw.integer(0, 1) ? 1 : -1;
            if (next.x < 0 || next.x > 6 || next.y < 0 || next.y > 6) continue;
            if (walk.size() >= 2 && next == walk[walk.size() - 2]) continue;  // no spike back
            walk.push_back(next);
        }
        if (walk.size() < 2) walk.push_back({walk[0].x + 1, walk[0].y});
        c.lines.push_back(walk);
    }
    return c;
}

// The pieces of a noding with the line each came from: a line's pieces follow one another
// and hold its vertices once each, the cut vertices twice; one-point pieces are left out.
std::vector<std::pair<int, Txyvalues>> piecesByLine(TpolyXyView inserted, TpolyXyView pieces) {
    std::vector<std::pair<int, Txyvalues>> out;
    std::size_t next = 0;
    for (std::size_t k = 0; k < inserted.size(); ++k) {
        std::size_t vertices = 0;
        while (vertices < inserted[k].size() && next < pieces.size()) {
            const Txyvalues& piece = pieces[next++];
            if (piece.size() < 2) continue;
            vertices += vertices == 0 ? piece.size() : piece.size() - 1;
            out.push_back({static_cast<int>(k), piece});
        }
    }
    return out;
}

class IntersectShapelyTest : public GeomTest {
protected:
    void SetUp() override {
        GeomTest::SetUp();
        python = pythonWithShapely();
        if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    }

    // Cases from the generator, each crossed and noded here and checked by GEOS.
    void expectAgreement(CrossCase (*generate)(Draw&), int count) {
        Draw draw(20261215);
        std::vector<CrossCase> cases;
        for (int i = 0; i < count; ++i) cases.push_back(generate(draw));
        std::ostringstream text;
        for (const CrossCase& c : cases) writeCase(text, c);
        const std::filesystem::path input = root / "crossings.txt";
        writeFileBytes(input, text.str());
        std::string output;
        ASSERT_TRUE(
            plat::testing::runChecker(python, {shapelyScript().string(), "crossings", input.string()}, output));
        std::istringstream answers(output);
        for (std::size_t k = 0; k < cases.size(); ++k) {
            std::string word, detail;
            int missed = -1, stray = -1, unnoded = -1, crossed = -1;
            answers >> word >> missed >> stray >> unnoded >> crossed;
            std::getline(answers, detail);
            ASSERT_EQ(word, "result") << "unreadable answer " << k << ":\n" << output.substr(0, 2000);
            EXPECT_EQ(missed + stray + unnoded + crossed, 0)
                << "case " << k << " (" << cases[k].kind << "): missed " << missed << ", stray " << stray
                << ", unnoded " << unnoded << ", crossed " << crossed << ":" << detail;
        }
    }

    void writeCase(std::ostringstream& text, const CrossCase& c) {
        text << "case\n";
        for (const Txyvalues& line : c.lines) writeXy(text, "line", line);
        TpolyIntersect& pi = *man.polyIntersect;
        pi.intersects(c.lines[0], c.lines[1]);
        for (std::size_t k = 0; k < pi.results.size(); ++k) writeXy(text, "crossing", {pi.resultsXY[k]});
        TpolyXyValues inserted = c.lines, pieces = c.lines;
        pi.spaghetti(inserted, false);
        pi.spaghetti(pieces, true);
        for (const auto& [line, piece] : piecesByLine(inserted, pieces))
            writeXy(text, "piece " + std::to_string(line), piece);
        text << "end\n";
    }

    std::string python;
};

}  // namespace

TEST_F(IntersectShapelyTest, RandomWalks) { expectAgreement(randomCase, 120); }

TEST_F(IntersectShapelyTest, CollinearOverlaps) { expectAgreement(overlapCase, 60); }

TEST_F(IntersectShapelyTest, SharedVertices) { expectAgreement(sharedVertexCase, 60); }

TEST_F(IntersectShapelyTest, NearParallelCrossings) { expectAgreement(nearParallelCase, 60); }

TEST_F(IntersectShapelyTest, IntegerGridWalks) { expectAgreement(gridCase, 80); }
