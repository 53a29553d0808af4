// Height grids moved between coordinate systems beside gdalwarp: a UTM grid taken into
// latitude and longitude by TLLter and by gdalwarp -r cubic -et 0 (Catmull-Rom on the cell
// centres, its kernel kept at one source cell) onto the same lattice; the values agree at the
// lattice points away from the edges.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "geometry/i_LL.h"
#include "raster/p_3d.h"
#include "raster/p_LatLong.h"
#include "raster_checkers.h"

namespace {

class LLterCheckersTest : public RasterTest {};

std::string number(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

double hills(int c, int r) { return 200 + 40 * std::sin(c * 0.31) * std::cos(r * 0.23) + c * 1.5 - r * 0.75; }

TEST_F(LLterCheckersTest, GridsMatchGdalwarpCubicAtSharedLatticePoints) {
    if (!haveRasterTools({"gdalwarp"})) GTEST_SKIP() << "gdalwarp is not installed";
    constexpr int kCols = 40, kRows = 30;
    Tgrid source(kCols, kRows, 500000, 5700000, 100);
    std::ostringstream esri;
    esri << "ncols " << kCols << "\nnrows " << kRows << "\nxllcenter 500000\nyllcenter 5700000\ncellsize 100\n";
    for (int r = kRows - 1; r >= 0; --r)
        for (int c = 0; c < kCols; ++c) {
            source.setItem(c, r, hills(c, r));
            esri << number(hills(c, r)) << (c + 1 < kCols ? " " : "\n");
        }
    save("utm.asc", esri.str());
    auto utm = std::make_unique<TlatLong>(), wgs = std::make_unique<TlatLong>();
    utm->setcode(30);
    wgs->setcode(101);
    TLLter ll;
    ll.sLL = utm.get(), ll.tLL = wgs.get();
    ASSERT_TRUE(ll.setsource(source)) << ll.err();
    ASSERT_TRUE(ll.convert());
    const Tgrid& target = *ll.target();
    const double half = ll.tmp / 2;
    const std::string extent = number(ll.tx1 - half) + " " + number(ll.ty1 - half) + " " +
                               number(ll.tx1 + (target.cols() - 0.5) * ll.tmp) + " " +
                               number(ll.ty1 + (target.rows() - 0.5) * ll.tmp);
    const auto out = runTools(root, {{"warp", "gdalwarp -q -overwrite -s_srs EPSG:32630 -t_srs EPSG:4326 -r cubic -et 0 "
                                              "-wo XSCALE=1 -wo YSCALE=1 -dstnodata -999 -te " + extent + " -tr " + number(ll.tmp) + " " +
                                              number(ll.tmp) + " -of AAIGrid utm.asc warped.asc && cat warped.asc"}});
    ASSERT_TRUE(out.count("warp")) << "gdalwarp did not run";
    std::istringstream in(out.at("warp"));
    std::string key;
    double value = 0;
    for (int i = 0; i < 5 && in >> key >> value;) ++i;  // ncols, nrows, corner, corner, cellsize
    std::string word;
    std::streampos data = in.tellg();
    if (in >> word && word.find_first_not_of("-.0123456789") != std::string::npos) in >> value;
    else in.seekg(data);
    int compared = 0;
    for (int r = int(target.rows()) - 1; r >= 0; --r)
        for (std::uint32_t k = 0; k < target.cols(); ++k) {
            ASSERT_TRUE(in >> value) << "fewer values than the lattice at row " << r;
            const double ours = target.getItem(k, r);
            if (ours == -999 || value == -999) continue;
            // Two cells from the source's edges, where both have all 4 x 4 neighbours.
            double x = 0, y = 0;
            utm->getXY(ll.tx1 + k * ll.tmp, ll.ty1 + r * ll.tmp, x, y);
            const double col = (x - 500000) / 100, row = (y - 5700000) / 100;
            if (col < 2 || row < 2 || col > kCols - 3 || row > kRows - 3) continue;
            EXPECT_NEAR(ours, value, 1e-3) << k << " " << r;
            ++compared;
        }
    EXPECT_GT(compared, 400);
}

}  // namespace
