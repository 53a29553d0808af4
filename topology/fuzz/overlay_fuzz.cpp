// Two-polygon overlays over chains of coordinates read from bytes (coordinates.h): the first
// byte chooses the load (full, A-side with rings or with a chain) and whether each chain is
// closed; A takes the first chains, B the rest. Every answer is read. The answers agree with
// one another (A in B, B in A and touching only as the labels allow), every region is a
// closed face labelled 0 to 3, the region lists are the regions so labelled, and the union of
// two touching polygons holds exactly the area of A only, B only and both.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_VecTidy_two.h"

namespace {

constexpr std::size_t kMaxInput = 2048;

double areaOf(const TpolyPolyXYvalues& polys) {
    double area = 0;
    for (const TpolyXyValues& p : polys) area += polygonArea(p);
    return area;
}

bool near(double a, double b, double scale) { return std::fabs(a - b) <= 1e-9 * scale; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte();
    TpolyXyValues a, b;
    for (int k = 0; !in.empty(); ++k) {
        Txyvalues xy = in.chain();
        if ((choice >> (2 + k % 6)) & 1 && xy.size() > 2) xy.push_back(xy.front());
        (k < 1 + (choice & 1) ? a : b).push_back(std::move(xy));
    }
    const double before = trig->equality;
    TTwoPolys two;
    double x1 = -20, y1 = -20, x2 = 20, y2 = 20;
    sharedToolbox().bounds(x1, y1, x2, y2, a);
    switch ((choice >> 1) % 3) {
        case 0: two.load(a, b); break;
        case 1: two.loadForA(a, b, x1, y1, x2, y2); break;
        default: two.loadForA(a, b.empty() ? Txyvalues{} : b[0], x1, y1, x2, y2);
    }
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    fuzzCheck(!two.AinB() || two.intersects(), "A in B without intersecting");
    fuzzCheck(!two.BinA() || two.intersects(), "B in A without intersecting");
    fuzzCheck(!two.touches() || !two.intersects(), "touching and intersecting");
    double labelled[4] = {}, scale = 0;
    int counts[4] = {};
    if (const TgobArray* regions = two.regions()) {
        checkFaces(*regions);
        for (int i = 0; i < regions->getcount(); ++i) {
            const Tgob& region = *regions->getItem(i);
            fuzzCheck(region.styleNumber >= 0 && region.styleNumber <= 3, "a region labelled out of range");
            const double area = polygonArea(region.xy);
            labelled[region.styleNumber] += area;
            ++counts[region.styleNumber];
            scale += std::fabs(area);
        }
    }
    TpolyPolyXYvalues polys;
    fuzzCheck(two.Aonly(polys) == (counts[1] > 0) && polys.size() == static_cast<std::size_t>(counts[1]) &&
                  near(areaOf(polys), labelled[1], scale),
              "A only is not the regions labelled so");
    fuzzCheck(two.BorAandBonly(polys) == (counts[2] + counts[3] > 0) &&
                  near(areaOf(polys), labelled[2] + labelled[3], scale),
              "B is not the regions labelled so");
    fuzzCheck(two.AorAandBonly(polys) == (counts[1] + counts[3] > 0) &&
                  near(areaOf(polys), labelled[1] + labelled[3], scale),
              "A is not the regions labelled so");
    TpolyXyValues united;
    if (two.Union(united)) {
        fuzzCheck(two.touches(), "a union of polygons that do not touch");
        fuzzCheck(near(polygonArea(united), labelled[1] + labelled[2] + labelled[3], scale),
                  "A only, B only and both do not add up to the union's area");
    }
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    return 0;
}
