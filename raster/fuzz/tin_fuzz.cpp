// Triangulated surfaces read from INI files of any bytes: a surface loaded names only nodes it
// holds and loads again once written, a refused file leaves the surface as it was, and heights anywhere are found without
// fault, the same from the walk as from the triangle that holds the place.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_trig.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/p_3d_tin.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

// Whether p lies exactly on the side from a to b.
bool onSide(const xyrec& p, const xyrec& a, const xyrec& b) {
    return (b.x - a.x) * (p.y - a.y) == (p.x - a.x) * (b.y - a.y) && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    TTriangles3d tin;
    tin.setXyz({{0, 0, 1}, {10, 0, 2}, {0, 10, 3}});
    const std::size_t before = tin.fxy.size();
    TQVini ini(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!tin.loadFromIni(ini)) {
        fuzzCheck(!tin.err().empty(), "a file refused without a reason");
        fuzzCheck(tin.fxy.size() == before && tin.getZ(1, 1) != 0, "a refused file changed the surface");
        return 0;
    }
    fuzzCheck(tin.z.size() == tin.fxy.size(), "nodes without their heights");
    for (const TriRec& t : tin.tri)
        fuzzCheck(t.a < tin.fxy.size() && t.b < tin.fxy.size() && t.c < tin.fxy.size(), "a triangle of missing nodes");
    for (const edgeRec& e : tin.edge)
        fuzzCheck(e.a < tin.fxy.size() && e.b < tin.fxy.size(), "an edge of missing nodes");
    // Saved, it loads again: the writer and the loader keep one rule.
    const std::string saved = (freshFuzzFolder() / "saved.tin").string();
    fuzzCheck(tin.savetofile(saved), "a loaded surface was not written");
    TTriangles3d again;
    fuzzCheck(again.setFilename(saved), "a written surface was refused");
    fuzzCheck(again.fxy.size() == tin.fxy.size() && again.tri.size() == tin.tri.size(), "a written surface changed");
    TpolyXyValues lines;
    fuzzCheck(!tin.GetContour(1, lines), "contours of a loaded surface");
    // Places at the nodes, between them and beyond them.
    for (std::size_t i = 0; i < tin.fxy.size() && i < 64; ++i) {
        const xyrec& p = tin.fxy[i];
        const xyrec& q = tin.fxy[(i * 7 + 3) % tin.fxy.size()];
        for (const xyrec& at : {p, xyrec{(p.x + q.x) / 2, (p.y + q.y) / 2}, xyrec{p.x * 2 - q.x, p.y * 2 - q.y}}) {
            const int found = tin.locate(at.x, at.y);
            (void)tin.getZ(at.x, at.y);
            if (found < 0) continue;
            const TriRec& t = tin.tri[found];
            const xyrec &a = tin.fxy[t.a], &b = tin.fxy[t.b], &c = tin.fxy[t.c];
            // The independent test rounds: beyond survey sizes it may differ on a side.
            const auto moderate = [](const xyrec& n) { return std::fabs(n.x) < 1e9 && std::fabs(n.y) < 1e9; };
            if (!moderate(a) || !moderate(b) || !moderate(c) || !moderate(at)) continue;
            // It rounds the height of a side at the place too, so a place exactly on a side
            // (the cross product of the side and the place is 0) counts as held.
            fuzzCheck(trig->InOrOnTriangle(at.x, at.y, a.x, a.y, b.x, b.y, c.x, c.y) || onSide(at, a, b) ||
                          onSide(at, b, c) || onSide(at, c, a),
                      "a triangle found that does not hold the place");
        }
    }
    return 0;
}
