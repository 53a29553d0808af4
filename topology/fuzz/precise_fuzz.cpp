// The precise intersection over chains of coordinates read from bytes (coordinates.h): the
// first chain is the edited chain, the others the target's rings, each closed; the first
// byte places the reference point and sizes the window. A crossing found lies within the
// window's reach, and writing it keeps the rings closed and the chain closed when it was;
// without one nothing is written. The point-on-line test answers within its snap.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_cut2_precise.h"

namespace {

constexpr std::size_t kMaxInput = 1024;

// The same points bit for bit (coordinates that are not numbers included).
bool identical(const Txyvalues& a, const Txyvalues& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(xyrec)) == 0);
}

bool identical(TpolyXyView a, TpolyXyView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t r = 0; r < a.size(); ++r)
        if (!identical(a[r], b[r])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte();
    const double rx = in.coordinate(0), ry = in.coordinate(0), r = 0.5 + (choice & 15);
    TpreciseIntersection pi;
    pi.chain = in.chain();
    if (choice & 16 && pi.chain.size() > 2) pi.chain.push_back(pi.chain.front());
    while (!in.empty()) {
        Txyvalues ring = in.chain();
        if (ring.empty()) continue;
        ring.push_back(ring.front());
        pi.xy.push_back(std::move(ring));
    }
    const double before = trig->equality;
    pi.x1 = rx - r, pi.y1 = ry - r, pi.x2 = rx + r, pi.y2 = ry + r;
    double x = rx, y = ry;
    const bool found = pi.findIntersection(x, y);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    TpolyXyValues rings = pi.xy;
    Txyvalues chain = pi.chain;
    const bool wasClosed = chain.size() > 1 && chain.front() == chain.back();
    pi.applyIntersection(rings, chain);
    if (!found) {
        fuzzCheck(identical(rings, pi.xy) && identical(chain, pi.chain), "written without a crossing");
    } else if (std::isfinite(x) && std::isfinite(y)) {
        for (const Txyvalues& ring : rings)
            if (finiteChain(ring)) fuzzCheck(ring.front() == ring.back(), "a ring opened");
        if (wasClosed && pi.isClosed) fuzzCheck(chain.front() == chain.back(), "the chain opened");
        fuzzCheck(chain.size() <= pi.chain.size() + 1, "the chain grew by more than the crossing");
    }
    int vertex = -1;
    double u = -1;
    const double snap = (choice >> 5) * 0.5;
    if (pi.pointOnLine(rx, ry, snap, pi.chain, vertex, u)) {
        fuzzCheck(vertex >= 0 && static_cast<std::size_t>(vertex) < pi.chain.size(), "a vertex off the line");
        fuzzCheck(u >= 0 && u < 1, "a fraction out of range");
        fuzzCheck(!(pi.dc > snap * 1.5 + 1e-9 * std::fabs(rx) + 1e-9 * std::fabs(ry)), "a point farther than snap");
    }
    return 0;
}
