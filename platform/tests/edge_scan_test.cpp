// The scan of edges into row spans (odd-even, and non-zero cut to columns), by active edges
// and counted into the grid of a small box, against each pixel tested alone: the crossings at
// its row's centre that lie at or before it, counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/edge_scan.h"

namespace edge_scan_test {

struct Fixed {
    int x = 0, y = 0;  // 26.6
};
using Ring = std::vector<Fixed>;

struct ScanCase {
    std::string name;
    std::vector<Ring> rings;
    int left = 0, right = 0;  // the non-zero scan's columns
};

constexpr int kPixel = 64;

Fixed at(double x, double y) { return {int(std::lround(x * kPixel)), int(std::lround(y * kPixel))}; }

// Each ring's edges as the scan takes them: rows whose centres lie in (a.y, b.y], x there
// plus half a pixel in 16.16; flat edges cross no row.
std::vector<plat::ScanEdge> edgesOf(const std::vector<Ring>& rings) {
    std::vector<plat::ScanEdge> edges;
    for (const Ring& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            Fixed a = ring[i], b = ring[(i + 1) % ring.size()];
            int winding = 1;
            if (a.y > b.y) std::swap(a, b), winding = -1;
            const int top = (a.y + 32) >> 6, bottom = (b.y - 32) >> 6;
            if (a.y == b.y || top > bottom) continue;
            const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
            const auto x = std::int32_t(a.x * 1024 + 32768 + dx * (top * kPixel + 32 - a.y) * 1024 / dy);
            edges.push_back({x, std::int32_t(dx * 65536 / dy), top, bottom, winding});
        }
    return edges;
}

// Pixels of rows top .. top + rows - 1 and columns left .. left + columns - 1, each the
// number of times it was set.
struct Coverage {
    int left = 0, top = 0, columns = 0, rows = 0;
    std::vector<int> hits = std::vector<int>(std::size_t(columns) * std::size_t(rows));
    int& operator()(int x, int y) { return hits[std::size_t(y - top) * std::size_t(columns) + std::size_t(x - left)]; }
    bool holds(int x, int y) const { return x >= left && x < left + columns && y >= top && y < top + rows; }
};

// The box of every crossing's pixel and row, a pixel wider on each side.
Coverage coverageOf(const std::vector<plat::ScanEdge>& edges) {
    int left = 0, right = 0, top = 0, bottom = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const plat::ScanEdge& e = edges[i];
        const int a = e.x >> 16, b = int((e.x + std::int64_t(e.bottom - e.top) * e.delta) >> 16);
        left = i ? std::min({left, a, b}) : std::min(a, b);
        right = i ? std::max({right, a, b}) : std::max(a, b);
        top = i ? std::min(top, e.top) : e.top;
        bottom = i ? std::max(bottom, e.bottom) : e.bottom;
    }
    return {left - 1, top - 1, right - left + 3, bottom - top + 3};
}

enum class Rule { oddEven, nonZero };

// Whether the pixel lies inside: of the crossings of its row at or before it, an odd count,
// or windings that do not sum to nothing (and within the columns).
bool inside(const std::vector<plat::ScanEdge>& edges, Rule rule, int x, int y, int left, int right) {
    if (rule == Rule::nonZero && (x < left || x >= right)) return false;
    int count = 0, winding = 0;
    for (const plat::ScanEdge& e : edges) {
        if (y < e.top || y > e.bottom) continue;
        if (int((e.x + std::int64_t(y - e.top) * e.delta) >> 16) > x) continue;
        ++count;
        winding += e.winding;
    }
    return rule == Rule::oddEven ? count % 2 == 1 : winding != 0;
}

std::vector<ScanCase> scanTable() {
    std::vector<ScanCase> cases;
    cases.push_back({"box", {{at(2, 2), at(12, 2), at(12, 9), at(2, 9)}}, 0, 20});
    cases.push_back({"box, sides between pixels", {{at(2.3, 1.7), at(11.6, 1.7), at(11.6, 8.4), at(2.3, 8.4)}}, 0, 20});
    cases.push_back({"diamond, corners on row centres", {{at(8, 0.5), at(15.5, 8.5), at(8, 16.5), at(0.5, 8.5)}}, 0, 20});
    cases.push_back({"flat edges and steps",
                     {{at(1, 1), at(6, 1), at(6, 3.5), at(9, 3.5), at(9, 1.5), at(14, 1.5), at(14, 8), at(1, 8)}}, 0, 20});
    cases.push_back({"bow tie", {{at(1, 1), at(15, 12), at(15, 1), at(1, 12)}}, 0, 20});
    cases.push_back({"pentagram", {{at(10, 1), at(15.9, 19), at(0.5, 7.8), at(19.5, 7.8), at(4.1, 19)}}, 0, 20});
    cases.push_back({"nested, both ways round",
                     {{at(1, 1), at(19, 1), at(19, 19), at(1, 19)},
                      {at(4, 4), at(16, 4), at(16, 16), at(4, 16)},
                      {at(7, 7), at(7, 13), at(13, 13), at(13, 7)}},
                     0, 20});
    cases.push_back({"edges crossing on every row",
                     {{at(0, 0), at(20, 40), at(21, 40), at(1, 0)}, {at(20, 0), at(0, 40), at(1, 40), at(21, 0)}}, 0, 22});
    cases.push_back({"steep and shallow slivers", {{at(5, 0), at(5.4, 30), at(5.2, 0.3)}, {at(0, 3), at(40, 3.6), at(0, 3.4)}},
                     0, 41});
    cases.push_back({"rings rows apart",
                     {{at(1, 1), at(6, 1), at(6, 4), at(1, 4)},
                      {at(2, 5), at(5, 5), at(5, 6), at(2, 6)},
                      {at(3, 12), at(9, 12), at(6, 19)},
                      {at(0, 40), at(4, 40), at(4, 41), at(0, 41)}},
                     0, 10});
    cases.push_back({"tiny", {{at(3.2, 3.2), at(3.7, 3.4), at(3.4, 3.9)}, {at(6, 6.4), at(6.9, 6.6), at(6.1, 6.7)}}, 0, 10});
    cases.push_back({"no area", {{at(2, 2), at(9, 9), at(2, 2)}, {at(4, 1), at(4, 9)}}, 0, 10});
    cases.push_back({"huge", {{at(-1500, -900), at(2500, -1100), at(1900, 2000), at(-1200, 1700)}}, -1000, 2000});
    // Past the columns: wholly left of them, wholly right, across both, and along each.
    cases.push_back({"past the columns",
                     {{at(-30, 2), at(4, 2), at(4, 20), at(-30, 20)},
                      {at(31, 0), at(60, 10), at(31, 20)},
                      {at(-5, 5), at(45, 7), at(-5, 9)},
                      {at(10, 12), at(30, 12), at(30, 17), at(10, 17)}},
                     10, 30});
    cases.push_back({"wholly left and right of the columns",
                     {{at(-30, 2), at(-4, 2), at(-4, 20), at(-30, 20)}, {at(45, 0), at(60, 10), at(45, 20)}}, 0, 30});
    cases.push_back({"left of the columns round a ring within them",
                     {{at(-30, 1), at(-20, 1), at(-20, 20), at(-30, 20)}, {at(2, 5), at(8, 5), at(8, 9), at(2, 9)}}, 0, 12});
    cases.push_back({"touching itself at a corner and along a side",
                     {{at(1, 1), at(8, 1), at(8, 8), at(15, 8), at(15, 15), at(8, 15), at(8, 8), at(1, 8)},
                      {at(1, 20), at(6, 20), at(6, 30), at(6, 24), at(12, 24), at(12, 30), at(1, 30)}},
                     0, 20});
    cases.push_back({"sides on the columns' ends", {{at(3, 1), at(12, 1), at(12, 9), at(3, 9)}}, 3, 12});
    // Columns just those of the rings' box (their points' columns and one more each side), so
    // that the grid counts the crossings without holding them to the columns; ends at half
    // pixels on row centres.
    cases.push_back({"columns just the ring's box",
                     {{at(6.3, 0.2), at(2.5, 3.5), at(5.1, 7.5), at(9.5, 3.5)},
                      {at(6.7, 0.7), at(9.5, 2.5), at(4.1, 6.5), at(2.5, 2.5)}},
                     2, 11});
    // Boxes of the grid's most cells, and just over.
    cases.push_back({"box of the grid's most cells", {{at(0.5, 0.5), at(127.5, 0.5), at(127.5, 128.5), at(0.5, 128.5)}}, 0, 200});
    cases.push_back({"box just over the grid's most cells",
                     {{at(0.5, 0.5), at(128.5, 0.5), at(128.5, 128.5), at(0.5, 128.5)}}, 0, 200});
    // Boxes about one and two words of 64 cells wide, the grid's rows read a word at a time,
    // and narrow ones of a few fours of cells, read four at a time.
    for (const double side : {62.5, 63.5, 64.5, 65.5, 127.5, 128.5})
        cases.push_back({"box about a word of cells wide", {{at(0.5, 0.5), at(side, 2.5), at(side - 3, 9.5), at(2.5, 6.5)}}, 0, 140});
    for (const double side : {5.5, 6.5, 7.5, 8.5, 13.5, 14.5, 15.5, 16.5, 22.5, 23.5})
        cases.push_back({"narrow box", {{at(0.5, 0.5), at(side, 1.5), at(side - 1, 9.5), at(1.5, 6.5)}}, 0, 30});
    // A ring wound round three hundred times: windings far from nothing, a count of each parity.
    Ring wound;
    for (int k = 0; k < 300; ++k)
        for (const Fixed f : {at(2.5, 2.5), at(9.5 + k % 3, 2.5), at(9.5, 8.5 + k % 2), at(2.5, 8.5)}) wound.push_back(f);
    cases.push_back({"ring wound many times", {wound}, 0, 20});
    // Many rings: small random ones, crossing themselves and one another.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> spot(0, 60), near(-4, 4);
    ScanCase many{"many random rings", {}, 5, 55};
    for (int k = 0; k < 60; ++k) {
        const double cx = spot(random), cy = spot(random);
        Ring ring;
        for (int n = 0; n < 3 + k % 6; ++n) ring.push_back(at(cx + near(random), cy + near(random)));
        many.rings.push_back(ring);
    }
    cases.push_back(many);
    ScanCase circles{"rounded circles of many points", {}, 0, 40};
    for (int k = 0; k < 12; ++k) {
        Ring ring;
        const double r = 1 + k * 1.5, cx = 20 + k % 3 * 0.3, cy = 20 + k % 4 * 0.25;
        for (int n = 0; n < 100; ++n)
            ring.push_back(at(std::round(cx + r * std::cos(2 * std::numbers::pi * n / 100)),
                              std::round(cy + r * std::sin(2 * std::numbers::pi * n / 100))));
        circles.rings.push_back(ring);
    }
    cases.push_back(circles);
    return cases;
}

class EdgeScanRules : public ::testing::TestWithParam<std::tuple<Rule, bool>> {};

// Every pixel is set once if it lies inside and never if not; the scan's lists, kept from
// case to case, start each one afresh.
TEST_P(EdgeScanRules, SpansHoldThePixelsInsideOnceEach) {
    const auto [rule, gridded] = GetParam();
    plat::EdgeScan scan;
    scan.setGridded(gridded);
    for (const ScanCase& c : scanTable()) {
        const std::vector<plat::ScanEdge> edges = edgesOf(c.rings);
        ASSERT_FALSE(edges.empty()) << c.name;
        Coverage got = coverageOf(edges);
        bool outsideBox = false;
        const auto span = [&](int y, int first, int end) {
            for (int x = first; x < end; ++x)
                if (got.holds(x, y)) ++got(x, y);
                else outsideBox = true;
        };
        scan.edges() = edges;
        if (rule == Rule::oddEven) scan.oddEven(span);
        else scan.nonZero(c.left, c.right, span);
        EXPECT_FALSE(outsideBox) << c.name;
        int wrong = 0;
        std::ostringstream first;
        for (int y = got.top; y < got.top + got.rows; ++y)
            for (int x = got.left; x < got.left + got.columns; ++x) {
                const int want = inside(edges, rule, x, y, c.left, c.right);
                if (got(x, y) == want) continue;
                if (wrong++ == 0) first << "(" << x << ", " << y << ") set " << got(x, y) << " times";
            }
        EXPECT_EQ(wrong, 0) << c.name << ": first " << first.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, EdgeScanRules,
                         ::testing::Combine(::testing::Values(Rule::oddEven, Rule::nonZero), ::testing::Bool()));

// The rings' edges as rowEdge makes them over rows top .. bottom.
std::vector<plat::ScanEdge> rowEdgesOf(const std::vector<Ring>& rings, int top, int bottom) {
    std::vector<plat::ScanEdge> edges;
    plat::ScanEdge e;
    for (const Ring& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Fixed a = ring[i], b = ring[(i + 1) % ring.size()];
            if (plat::rowEdge({a.x, a.y}, {b.x, b.y}, top, bottom, false, e)) edges.push_back(e);
        }
    return edges;
}

// Rings counted straight into the grid set the pixels the scan of their edges by active
// edges sets, over all rows and over a band of them, where the grid takes them; the small
// boxes it takes, and no pixel where it does not.
TEST(EdgeScan, RingsCountedIntoTheGridSetTheScansPixels) {
    plat::EdgeScan rings, edges;
    edges.setGridded(false);
    for (const ScanCase& c : scanTable())
        for (const auto& [top, bottom] : {std::pair{-5000, 5000}, std::pair{3, 12}}) {
            std::vector<plat::FixedPoint> points;
            std::vector<std::size_t> counts;
            for (const Ring& ring : c.rings) {
                for (const Fixed& f : ring) points.push_back({f.x, f.y});
                counts.push_back(ring.size());
            }
            const std::vector<plat::ScanEdge> want = rowEdgesOf(c.rings, top, bottom);
            if (want.empty()) continue;
            Coverage got = coverageOf(want), scanned = got;
            bool outsideBox = false;
            const auto into = [&](Coverage& to) {
                return [&](int y, int first, int end) {
                    for (int x = first; x < end; ++x)
                        if (to.holds(x, y)) ++to(x, y);
                        else outsideBox = true;
                };
            };
            const bool counted =
                rings.nonZeroRings(points.data(), counts.data(), counts.size(), top, bottom, c.left, c.right, into(got));
            const std::string name = c.name + " rows " + std::to_string(top) + ".." + std::to_string(bottom);
            if (!counted) {
                EXPECT_GT(std::int64_t(got.columns) * got.rows, plat::EdgeScan::kMostCells / 2) << name;
                EXPECT_EQ(std::count(got.hits.begin(), got.hits.end(), 0), std::ptrdiff_t(got.hits.size())) << name;
                continue;
            }
            edges.edges() = want;
            edges.nonZero(c.left, c.right, into(scanned));
            EXPECT_FALSE(outsideBox) << name;
            EXPECT_TRUE(got.hits == scanned.hits) << name;
            EXPECT_EQ(std::count_if(got.hits.begin(), got.hits.end(), [](int h) { return h > 1; }), 0) << name;
        }
}

// A fill under an outline counted in one grid sets each pixel once, in the outline's colour
// where the outline's scan sets it, else in the fill's where the fill's scan does: each
// case's rings filled, and outlined moved by a few pixels, over all rows and a band of them;
// where the grid does not take them, nothing is drawn and the fill's edges are kept.
TEST(EdgeScan, AFillUnderAnOutlineInOneGridSetsThePixelsOfBothScans) {
    plat::EdgeScan both, apart;
    apart.setGridded(false);
    for (const ScanCase& c : scanTable())
        for (const auto& [top, bottom] : {std::pair{-5000, 5000}, std::pair{3, 12}}) {
            std::vector<Ring> moved = c.rings;
            std::vector<plat::FixedPoint> points;
            std::vector<std::size_t> counts;
            for (Ring& ring : moved) {
                for (Fixed& f : ring) {
                    f = {f.x + 3 * kPixel + 17, f.y + 2 * kPixel - 9};
                    points.push_back({f.x, f.y});
                }
                counts.push_back(ring.size());
            }
            const std::vector<plat::ScanEdge> fill = edgesOf(c.rings), outline = rowEdgesOf(moved, top, bottom);
            std::vector<plat::ScanEdge> all = fill;
            all.insert(all.end(), outline.begin(), outline.end());
            Coverage want = coverageOf(all), got = want, outlined = want;
            const std::string name = c.name + " rows " + std::to_string(top) + ".." + std::to_string(bottom);
            bool outsideBox = false;
            const auto mark = [&](Coverage& to, int value) {
                return [&to, &outsideBox, value](int y, int first, int end) {
                    for (int x = first; x < end; ++x)
                        if (!to.holds(x, y)) outsideBox = true;
                        else if (value == 0) ++to(x, y);
                        else to(x, y) = value;
                };
            };
            both.edges() = fill;
            if (!both.fillUnderRings(points.data(), counts.data(), counts.size(), top, bottom, c.left, c.right,
                                     mark(got, 2), mark(got, 1))) {
                EXPECT_EQ(both.edges().size(), fill.size()) << name;
                EXPECT_EQ(std::count(got.hits.begin(), got.hits.end(), 0), std::ptrdiff_t(got.hits.size())) << name;
                both.edges().clear();
                continue;
            }
            apart.edges() = fill;
            apart.oddEven(mark(want, 1));
            apart.edges() = outline;
            apart.nonZero(c.left, c.right, mark(want, 2));
            // Each pixel once: spans of one grid never overlap.
            both.edges() = fill;
            both.fillUnderRings(points.data(), counts.data(), counts.size(), top, bottom, c.left, c.right,
                                mark(outlined, 0), mark(outlined, 0));
            EXPECT_FALSE(outsideBox) << name;
            EXPECT_TRUE(got.hits == want.hits) << name;
            EXPECT_EQ(std::count_if(outlined.hits.begin(), outlined.hits.end(), [](int h) { return h > 1; }), 0) << name;
        }
}

// An edge's step from the table of reciprocals is the painter's division in doubles, for
// every run in the table and past it, rises of every size up to the table's bound and past
// it, both ways.
TEST(EdgeScan, StepsAreThePaintersDivision) {
    std::vector<std::int32_t> rises;
    for (std::int32_t r = 0; r < 70000; r += r < 300 ? 1 : 97) rises.push_back(r);
    for (const std::int32_t r : {32767, 32768, 65535, 1 << 20}) rises.push_back(r);
    int wrong = 0;
    std::ostringstream first;
    for (std::int32_t run = 1; run <= plat::kMostTabledRun + 64; ++run)
        for (const std::int32_t rise : rises)
            for (const std::int32_t signedRise : {rise, -rise}) {
                if (std::abs(double(signedRise) / run * 65536.) >= 2147483647.) continue;
                const auto want = static_cast<std::int32_t>(signedRise / double(run) * 65536.);
                if (plat::edgeStep(signedRise, run) == want) continue;
                if (wrong++ == 0) first << signedRise << " / " << run;
            }
    EXPECT_EQ(wrong, 0) << "first " << first.str();
}

// An edge whose step would leave 32 bits, flatter than 2^15 pixels a row, crosses one row at
// most: its step is held at the int32 bound towards its slope, and its crossing lies where
// the edge does. Edges within 32 bits keep the painter's division. Each 26.6 row is made by
// rowEdge both with edgeStep and with the division, each whole-pixel row by pixelEdge; all
// cross row 0 only.
struct StepCase {
    std::string name;
    plat::FixedPoint a, b;
    bool beyond32Bits = false;
    int column = 0;  // of the crossing on row 0
};

std::vector<StepCase> fixedStepTable() {
    constexpr int far = 1 << 20;
    return {
        {"within, tabled", {100, 10}, {2100, 90}, false, 10},
        {"within, rise past the table", {0, 0}, {70000, 40}, false, 875},
        {"just within", {0, 30}, {98303, 33}, false, 1024},
        {"just beyond", {0, 30}, {98304, 33}, true, 1024},
        {"just within, leftwards", {0, 30}, {-98304, 33}, false, -1024},
        {"just beyond, leftwards", {0, 30}, {-98305, 33}, true, -1024},
        {"flat, rightwards", {0, 31}, {far, 32}, true, 16384},
        {"flat, rightwards, drawn up", {far, 32}, {0, 31}, true, 16384},
        {"flat, leftwards", {0, 31}, {-far, 32}, true, -16384},
        {"flat, leftwards, drawn up", {-far, 32}, {0, 31}, true, -16384},
        {"a row's run across all columns", {-far, 0}, {far, 64}, true, 0},
    };
}

std::vector<StepCase> pixelStepTable() {
    return {
        {"within", {0, 0}, {100, 1}, false, 50},
        {"just within", {0, 0}, {32767, 1}, false, 16384},
        {"just beyond", {-16384, 0}, {16384, 1}, true, 0},
        {"just within, leftwards", {16384, 0}, {-16384, 1}, false, 0},
        {"just beyond, leftwards", {20000, 0}, {-12769, 1}, true, 3616},
        {"flat, leftwards, drawn up", {-30000, 1}, {32000, 0}, true, 1000},
    };
}

// The failures of the edge made from the case: its row, step and crossing's column.
std::string stepFaults(const StepCase& c, const plat::ScanEdge& e) {
    const plat::FixedPoint down = c.a.y < c.b.y ? c.b : c.a, up = c.a.y < c.b.y ? c.a : c.b;
    const std::int32_t rise = down.x - up.x, run = down.y - up.y;
    const std::int32_t step = !c.beyond32Bits ? static_cast<std::int32_t>(rise / double(run) * 65536.)
                              : rise > 0      ? std::numeric_limits<std::int32_t>::max()
                                              : std::numeric_limits<std::int32_t>::min();
    std::ostringstream faults;
    if (e.top != 0 || e.bottom != 0) faults << " rows " << e.top << ".." << e.bottom;
    if (e.delta != step) faults << " step " << e.delta << " not " << step;
    if (e.x >> 16 != c.column) faults << " column " << (e.x >> 16) << " not " << c.column;
    return faults.str();
}

TEST(EdgeScan, StepsBeyond32BitsAreHeldAndCrossWhereTheEdgeLies) {
    plat::ScanEdge e;
    for (const StepCase& c : fixedStepTable())
        for (const bool divide : {false, true}) {
            ASSERT_TRUE(plat::rowEdge(c.a, c.b, -100, 100, divide, e)) << c.name;
            EXPECT_EQ(stepFaults(c, e), "") << c.name << (divide ? ", divided" : ", by edgeStep");
        }
    for (const StepCase& c : pixelStepTable()) {
        ASSERT_TRUE(plat::pixelEdge(c.a.x, c.a.y, c.b.x, c.b.y, e)) << c.name;
        EXPECT_EQ(stepFaults(c, e), "") << c.name << ", whole pixels";
    }
    // Runs past the table, at the bound of 32 bits and beyond it.
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max(), least = std::numeric_limits<std::int32_t>::min();
    for (const auto& [rise, run, step] : {std::tuple{(1 << 30) - 1, 1 << 15, most - 1}, std::tuple{1 << 30, 1 << 15, most},
                                          std::tuple{-(1 << 30), 1 << 15, least}, std::tuple{-(1 << 30) - 1, 1 << 15, least},
                                          std::tuple{1 << 30, plat::kMostTabledRun + 1, most}})
        EXPECT_EQ(plat::edgeStep(rise, run), step) << rise << " / " << run;
}

// A thin ring out to a far point over one row's centre fills the row up to where its flat
// edge crosses it, counted into the grid and scanned by active edges alike.
TEST(EdgeScan, ARingWithAFlatEdgeBeyond32BitStepsFillsUpToItsCrossing) {
    const std::vector<plat::FixedPoint> ring = {{0, 31}, {40000, 32}, {0, 40}};
    const std::size_t count = ring.size();
    std::vector<std::tuple<int, int, int>> gridded, scanned;
    plat::EdgeScan scan;
    ASSERT_TRUE(scan.nonZeroRings(ring.data(), &count, 1, -10, 10, 0, 1000,
                                  [&](int y, int first, int end) { gridded.emplace_back(y, first, end); }));
    scan.setGridded(false);
    scan.addRings(ring.data(), &count, 1, -10, 10, true);
    scan.nonZero(0, 1000, [&](int y, int first, int end) { scanned.emplace_back(y, first, end); });
    const std::vector<std::tuple<int, int, int>> want = {{0, 0, 625}};
    EXPECT_EQ(gridded, want);
    EXPECT_EQ(scanned, want);
}

// The two rules part on a ring that winds twice round its middle: odd-even leaves it out,
// non-zero fills it.
TEST(EdgeScan, RulesPartWhereARingWindsTwice) {
    const std::vector<plat::ScanEdge> edges =
        edgesOf({{at(10, 1), at(15.9, 19), at(0.5, 7.8), at(19.5, 7.8), at(4.1, 19)}});
    plat::EdgeScan scan;
    bool oddEvenMiddle = false, nonZeroMiddle = false;
    scan.edges() = edges;
    scan.oddEven([&](int y, int first, int end) { oddEvenMiddle |= y == 11 && first <= 10 && end > 10; });
    scan.edges() = edges;
    scan.nonZero(0, 20, [&](int y, int first, int end) { nonZeroMiddle |= y == 11 && first <= 10 && end > 10; });
    EXPECT_FALSE(oddEvenMiddle);
    EXPECT_TRUE(nonZeroMiddle);
}

}  // namespace edge_scan_test
