// Height grids moved between coordinate systems: the neat target cell and lattice, values
// from the source's smooth surface, the null value outside it, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/i_LL.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "raster/p_LatLong.h"
#include "raster_fixture.h"

namespace {

class LLterTest : public RasterTest {
protected:
    // Two systems that convert without change under different definitions.
    void SetUp() override {
        RasterTest::SetUp();
        plainSystem = std::make_unique<TlatLong>();
        wgsSystem = std::make_unique<TlatLong>();
        plainSystem->setcode(99);
        wgsSystem->setcode(101);
        ASSERT_NE(plainSystem->getdef(), wgsSystem->getdef());
        plain = plainSystem.get(), wgs = wgsSystem.get();
    }
    void TearDown() override {
        plainSystem.reset();
        wgsSystem.reset();
        RasterTest::TearDown();
    }
    std::unique_ptr<TlatLong> plainSystem, wgsSystem;
    TlatLong *plain = nullptr, *wgs = nullptr;
};

// cols x rows values of the plane z = x + 2y, which the smooth surface reproduces exactly.
std::unique_ptr<Tgrid> planeGrid(std::uint32_t cols, std::uint32_t rows, double minx, double miny, double cell) {
    auto grid = std::make_unique<Tgrid>(cols, rows, minx, miny, cell);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t k = 0; k < cols; ++k) grid->setItem(k, r, minx + k * cell + 2 * (miny + r * cell));
    return grid;
}

TEST_F(LLterTest, NeatCellsLieJustBelowTheSourceSpacing) {
    const struct {
        double width;
        std::uint32_t cols;
        double cell;
    } cases[] = {{1234, 100, 10}, {1250, 100, 10}, {1251, 100, 12.5}, {0.5, 100, 0.0025},
                 {0.05, 100, 0.00025}, {1.234e-3, 1000, 1e-6}, {1e-6, 100, 0}, {100, 0, 0}, {-5, 10, 0}, {NAN, 10, 0}};
    for (const auto& c : cases) EXPECT_EQ(TLLter::neatCell(c.width, c.cols), c.cell) << c.width << " " << c.cols;
}

TEST_F(LLterTest, TargetLatticeFallsOnMultiplesOfTheNeatCell) {
    auto source = planeGrid(100, 10, 0, 0, 1234.0 / 99);
    TLLter ll;
    ll.sLL = plain, ll.tLL = wgs;
    ASSERT_TRUE(ll.setsource(*source)) << ll.err();
    EXPECT_EQ(ll.tmp, 10);
    EXPECT_EQ(ll.tx1, 0);
    EXPECT_EQ(ll.tx2, 1240);
    const Tgrid& target = *ll.target();
    EXPECT_EQ(target.cols(), 124u);
    EXPECT_EQ(target.rows(), 12u);
    EXPECT_EQ(target.cellsize(), 10);
    ASSERT_TRUE(ll.convert());
    EXPECT_NEAR(target.getItem(0, 0), 0, 1e-9);
    EXPECT_NEAR(target.getItem(17, 5), 170 + 100, 1e-9);
    EXPECT_NEAR(target.getItem(123, 11), 1230 + 220, 1e-9);
    EXPECT_EQ(ll.percent(), 0);
}

TEST_F(LLterTest, ValuesBeyondTheSourceAreNull) {
    // The source from 7 to 97 and the target lattice from 5: its first row and column lie outside.
    auto source = planeGrid(10, 10, 7, 7, 10);
    TLLter ll;
    ll.sLL = plain, ll.tLL = wgs;
    ASSERT_TRUE(ll.setsource(*source));
    ASSERT_EQ(ll.tmp, 5);
    ASSERT_EQ(ll.tx1, 5);
    ASSERT_TRUE(ll.convert());
    const Tgrid& target = *ll.target();
    EXPECT_NEAR(target.getItem(1, 1), 10 + 20, 1e-9);
    EXPECT_EQ(target.getItem(0, 2), -999);
    EXPECT_EQ(target.getItem(3, 0), -999);
}

TEST_F(LLterTest, EqualSystemsKeepTheSourceLattice) {
    auto source = planeGrid(7, 5, 1000, 2000, 25);
    source->setItem(3, 2, 4321);
    TLLter ll;
    ll.sLL = plain, ll.tLL = plain;
    ASSERT_TRUE(ll.setsource(*source));
    const Tgrid& target = *ll.target();
    EXPECT_EQ(target.cols(), 7u);
    EXPECT_EQ(target.rows(), 5u);
    EXPECT_EQ(target.minx(), 1000);
    EXPECT_EQ(target.maxy(), 2100);
    EXPECT_EQ(ll.tmp, 25);
    ASSERT_TRUE(ll.convert());
    for (std::uint32_t r = 0; r < 5; ++r)
        for (std::uint32_t k = 0; k < 7; ++k) EXPECT_NEAR(target.getItem(k, r), source->getItem(k, r), 1e-9);
    const std::string file = path("moved.ter");
    ASSERT_TRUE(ll.saveToFile(file)) << ll.err();
    TLLter again;
    again.sLL = plain, again.tLL = plain;
    ASSERT_TRUE(again.setsource(file)) << again.err();
    ASSERT_TRUE(again.convert());
    EXPECT_NEAR(again.target()->getItem(3, 2), 4321, 1e-3);
}

TEST_F(LLterTest, InterpolatedLandingsStayWithinTheAllowedError) {
    // A plane in UTM zone 30 taken into latitude and longitude: the surface is the plane, so a
    // height's difference from the exact one tells how far its landing point strayed.
    constexpr double kCell = 100, kX = 300000, kY = 5400000;
    auto source = planeGrid(300, 200, kX, kY, kCell);
    TlatLong utm;
    utm.setcode(30);
    const auto moved = [&](double maxError) {
        TLLter ll;
        ll.sLL = &utm, ll.tLL = wgs;
        ll.maxError = maxError;
        EXPECT_TRUE(ll.setsource(*source) && ll.convert()) << ll.err();
        std::vector<double> values;
        for (std::uint32_t r = 0; r < ll.target()->rows(); ++r)
            for (std::uint32_t k = 0; k < ll.target()->cols(); ++k) values.push_back(ll.target()->getItem(k, r));
        return values;
    };
    const std::vector<double> exact = moved(0);
    for (const double maxError : {0.125, 0.01}) {
        const std::vector<double> near = moved(maxError);
        ASSERT_EQ(near.size(), exact.size());
        double worst = 0;
        int compared = 0;
        for (std::size_t i = 0; i < exact.size(); ++i) {
            if (exact[i] == -999 || near[i] == -999) continue;
            // z = x + 2y: a stray of (dx, dy) changes z by dx + 2 dy.
            worst = std::max(worst, std::fabs(near[i] - exact[i]));
            ++compared;
        }
        EXPECT_GT(compared, 40000);
        EXPECT_LE(worst, 3 * maxError * kCell) << maxError;
        EXPECT_GT(worst, 0) << "the landings were all worked out exactly";
    }
}

TEST_F(LLterTest, InterpolatedLandingsKeepTheExactHeightsOverEdgesHolesAndZones) {
    // Bumpy grids, with no-data and NaN cells, taken from UTM zone 30 into latitude and
    // longitude and, reaching past the zone's eastern edge, into zone 31: at 0.125 source
    // cells every height lies near the exact one, away from the odd cells whose windows a
    // stray landing may enter or leave, and a value is null where the exact one is, but for
    // landings within half a cell of the source's edges.
    constexpr double kCell = 1000, kMaxError = 0.125;
    constexpr std::uint32_t kCols = 160, kRows = 120;
    const auto bumps = [](int c, int r) {
        return 300 + 150 * std::sin(c / 9.0) * std::cos(r / 7.0) + 20 * std::sin((c + r) / 3.0);
    };
    TlatLong zone30, zone31;
    zone30.setcode(30);
    zone31.setcode(31);
    const struct {
        const char* name;
        double x1;
        TlatLong* to;
        std::function<double(int, int)> value;
    } cases[] = {
        {"bumps", 300000, wgs, bumps},
        {"no-data block", 300000, wgs,
         [&](int c, int r) { return c > 40 && c < 60 && r > 30 && r < 45 ? -999 : bumps(c, r); }},
        {"NaN cells", 300000, wgs, [&](int c, int r) { return c % 37 == 5 && r % 5 == 0 ? NAN : bumps(c, r); }},
        {"into the next zone", 600000, &zone31, bumps},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Tgrid source(kCols, kRows, t.x1, 5300000, kCell);
        double rise = 0;  // the largest difference of neighbouring values that are there
        const auto odd = [&](int c, int r) { return !std::isfinite(t.value(c, r)) || t.value(c, r) == -999; };
        for (std::uint32_t r = 0; r < kRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c) {
                source.setItem(c, r, t.value(c, r));
                if (c > 0 && !odd(c, r) && !odd(c - 1, r))
                    rise = std::max(rise, std::fabs(t.value(c, r) - t.value(c - 1, r)));
                if (r > 0 && !odd(c, r) && !odd(c, r - 1))
                    rise = std::max(rise, std::fabs(t.value(c, r) - t.value(c, r - 1)));
            }
        const auto moved = [&](double maxError) {
            auto ll = std::make_unique<TLLter>();
            ll->sLL = &zone30, ll->tLL = t.to;
            ll->maxError = maxError;
            EXPECT_TRUE(ll->setsource(source) && ll->convert()) << ll->err();
            return ll;
        };
        const auto exact = moved(0), near = moved(kMaxError);
        const Tgrid &e = *exact->target(), &n = *near->target();
        ASSERT_EQ(n.cols(), e.cols());
        ASSERT_EQ(n.rows(), e.rows());
        // Whether an odd value lies within the windows of the cells around (col, row).
        const auto nearOdd = [&](double col, double row) {
            for (int r = int(std::floor(row)) - 3; r <= int(std::floor(row)) + 4; ++r)
                for (int c = int(std::floor(col)) - 3; c <= int(std::floor(col)) + 4; ++c)
                    if (c >= 0 && r >= 0 && c < int(kCols) && r < int(kRows) && odd(c, r)) return true;
            return false;
        };
        double worst = 0;
        std::uint32_t compared = 0;
        for (std::uint32_t r = 0; r < e.rows(); ++r)
            for (std::uint32_t k = 0; k < e.cols(); ++k) {
                double x = 0, y = 0;
                ASSERT_TRUE(
                    convertBetween(*t.to, zone30, exact->tx1 + k * exact->tmp, exact->ty1 + r * exact->tmp, x, y));
                const double col = (x - source.minx()) / kCell, row = (y - source.miny()) / kCell;
                const bool edge = std::min({col, row, kCols - 1 - col, kRows - 1 - row}) < 0.5;
                const double a = e.getItem(k, r), b = n.getItem(k, r);
                if (!edge) {
                    EXPECT_EQ(a == -999, b == -999) << k << " " << r;
                }
                if (a == -999 || b == -999 || nearOdd(col, row)) continue;
                worst = std::max(worst, std::fabs(a - b));
                ++compared;
            }
        EXPECT_GT(compared, e.cols() * e.rows() / 4);
        // A stray of maxError cells in x and in y, over a surface rising at most 1.25 rises a cell.
        EXPECT_LE(worst, 2 * 1.25 * kMaxError * rise);
        EXPECT_GT(worst, 0) << "the landings were all worked out exactly";
    }
}

TEST_F(LLterTest, SourcesWithoutATargetAreRefused) {
    TLLter ll;
    auto source = planeGrid(100, 10, 0, 0, 1e-9);
    EXPECT_FALSE(ll.setsource(*source)) << "no systems";
    ll.sLL = plain, ll.tLL = wgs;
    EXPECT_FALSE(ll.setsource(*source)) << "a spacing below the smallest neat cell";
    EXPECT_NE(ll.err().find("0"), std::string::npos) << ll.err();
    EXPECT_EQ(ll.target(), nullptr);
    EXPECT_FALSE(ll.convert());
    Tgrid empty;
    EXPECT_FALSE(ll.setsource(empty));
    EXPECT_FALSE(ll.setsource(path("missing.ter")));
    EXPECT_FALSE(ll.saveToFile(path("out.ter")));
}

}  // namespace
