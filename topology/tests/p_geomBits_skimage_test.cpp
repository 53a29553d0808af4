// Cross-checks thinning (skimage_thinning.py) on random blobs: filled discs and ellipses, thick
// strokes and rings, some touching one another and the image's edge. The skeleton must be the
// published Zhang-Suen thinning pixel for pixel, and lie along skimage's Zhang-Suen skeleton
// (python3-skimage).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "topology/p_geomBits.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

constexpr int kSide = 96;

using Tpicture = std::vector<std::vector<bool>>;

// Discs, ellipses, rings and thick strokes at random.
Tpicture blobs(Draw& draw) {
    Tpicture ink(kSide, std::vector<bool>(kSide, false));
    for (int n = draw.integer(1, 6); n-- > 0;) {
        const double cx = draw.real(-5, kSide + 5), cy = draw.real(-5, kSide + 5);
        const double rx = draw.real(2, 25), ry = draw.real(2, 25), turn = draw.real(0, std::numbers::pi);
        const int kind = draw.integer(0, 2);
        const double hole = draw.real(0.3, 0.8), thick = draw.real(1.5, 6);
        const double ex = draw.real(-40, 40), ey = draw.real(-40, 40);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double dx = x - cx, dy = y - cy;
                const double u = (dx * std::cos(turn) + dy * std::sin(turn)) / rx;
                const double v = (-dx * std::sin(turn) + dy * std::cos(turn)) / ry;
                const double r = std::hypot(u, v);
                bool in = false;
                if (kind == 0) in = r <= 1;
                if (kind == 1) in = r <= 1 && r >= hole;
                if (kind == 2) {  // a stroke from the centre to (cx + ex, cy + ey)
                    const double len2 = ex * ex + ey * ey, t = std::clamp((dx * ex + dy * ey) / len2, 0.0, 1.0);
                    in = std::hypot(dx - t * ex, dy - t * ey) <= thick;
                }
                if (in) ink[y][x] = true;
            }
    }
    return ink;
}

void writePicture(std::ostringstream& out, const Tpicture& ink) {
    for (const std::vector<bool>& row : ink) {
        for (const bool b : row) out << (b ? '1' : '0');
        out << '\n';
    }
}

class ThinningSkimageTest : public TopologyTest {};

TEST_F(ThinningSkimageTest, SkeletonsAreThePublishedThinningAndLieAlongSkimages) {
    const std::string python = plat::testing::pythonWith("skimage.morphology");
    if (python.empty()) GTEST_SKIP() << "python3 with skimage is not installed";
    Draw draw(20261217);
    std::ostringstream out;
    constexpr int kCases = 40;
    for (int c = 0; c < kCases; ++c) {
        const Tpicture ink = blobs(draw);
        plat::Bitmap bm(kSide, kSide);
        bm.setPixelFormat(plat::PixelFormat::pf1bit);
        bm.setColourTable({0xFFFFFF, 0});  // set bits are ink as they stand
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) bm.setPixel(x, y, ink[y][x] ? 0 : 0xFFFFFF);
        Tr2v r2v;
        r2v.Thin(bm, 1);
        out << "image " << kSide << ' ' << kSide << '\n';
        writePicture(out, ink);
        out << "ours\n";
        Tpicture thinned(kSide, std::vector<bool>(kSide));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) thinned[y][x] = bm.scanLine(y)[x >> 3] >> (7 - (x & 7)) & 1;
        writePicture(out, thinned);
    }
    expectShapelyAgrees(python, out.str(), kCases, root, "skimage_thinning.py");
}

}  // namespace
