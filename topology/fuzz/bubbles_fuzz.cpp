// Point outlines over points read from bytes (coordinates.h): the first byte chooses the
// common radius and whether each point has its own. Every outline must be made, of finite
// coordinates, for every point.
#include <cmath>
#include <cstdint>
#include <string>

#include "topology/fuzz/coordinates.h"
#include "topology/p_nodesLinks_bubbles.h"

namespace {

constexpr std::size_t kMaxInput = 512;
constexpr std::size_t kMaxPoints = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte();
    Txyvalues points;
    Tdlist radii;
    while (!in.empty() && points.size() < kMaxPoints) {
        for (const xyrec& p : in.chain())
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e6 && std::fabs(p.y) < 1e6 &&
                points.size() < kMaxPoints) {
                points.push_back(p);
                radii.push_back(1 + in.byte() % 40);
            }
    }
    Tbubbles b;
    b.clear();
    if (choice & 1) radii.resize(radii.size() / 2);
    b.radii = radii;
    b.setPoints(points);
    b.setRadius(1 + choice % 32);
    TpolyXyValues xy;
    for (std::size_t i = 0; i < points.size(); ++i) {
        b.getBubble(static_cast<int>(i), xy);
        fuzzCheck(!xy.empty(), "no outline");
        for (const Txyvalues& ring : xy)
            for (const xyrec& p : ring) fuzzCheck(std::isfinite(p.x) && std::isfinite(p.y), "an outline point that is no number");
    }
    return 0;
}
