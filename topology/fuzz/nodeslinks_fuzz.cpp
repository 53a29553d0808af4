// The node-link topology over chains of coordinates read from bytes (coordinates.h): the
// first byte sets the build's flags (cutting, internal cuts, the end check, dangles,
// redundant nodes, loops), the second the end snap. After make the graph must keep its rules
// (link ends on their nodes, entries at both ends, in bearing order); every walk closes; the
// loops are traced again with some links disabled, and every loop's polygon is made.
#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_nodesLinks.h"

namespace {

constexpr std::size_t kMaxInput = 2048;

void checkGraph(const TnodesAndLinks& nl) {
    for (const auto& node : nl.nodes) {
        fuzzCheck(!node->links.empty(), "a node without entries");
        for (std::size_t k = 1; k < node->links.size(); ++k) {
            const linkrec& a = node->links[k - 1];
            const linkrec& b = node->links[k];
            fuzzCheck(a.link->angle(a.goingforward) < b.link->angle(b.goingforward), "entries out of bearing order");
        }
    }
    for (const auto& link : nl.links) {
        fuzzCheck(link->xy.size() >= 2 && link->start && link->finish, "a link without its ends");
        fuzzCheck(link->xy.front().x == link->start->x && link->xy.front().y == link->start->y &&
                      link->xy.back().x == link->finish->x && link->xy.back().y == link->finish->y,
                  "a link end off its node");
        const auto has = [&](const Tnode* nd, bool forward) {
            return std::any_of(nd->links.begin(), nd->links.end(), [&](const linkrec& e) {
                return e.link == link.get() && e.goingforward == forward;
            });
        };
        fuzzCheck(has(link->start, true) && has(link->finish, false), "a link without its entries");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t flags = in.byte();
    const double snap = (in.byte() % 4) * 0.05;
    TpolyXyValues chains;
    while (!in.empty()) chains.push_back(in.chain());

    TnodesAndLinks nl;
    nl.checkforcuts = flags & 1;
    nl.CheckForInternalCuts = flags & 2;
    nl.checkends = flags & 4;
    nl.wantDangles = flags & 8;
    nl.wantRedundantNodes = flags & 16;
    nl.wantLoops = !(flags & 32);
    nl.endSnap = snap;
    const double before = trig->equality;
    nl.make(chains);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkGraph(nl);
    if (!nl.wantLoops) nl.RemakeLoops();
    fuzzCheck(nl.failedWalks() == 0, "a walk that did not close");
    for (std::size_t i = 0; i < nl.links.size(); ++i)
        if (i % 3 == static_cast<std::size_t>(flags >> 6)) nl.links[i]->enabled = false;
    nl.RemakeLoops();
    fuzzCheck(nl.failedWalks() == 0, "a walk that did not close");
    TpolyXyValues xy;
    for (std::size_t i = 0; i < nl.loops.size(); ++i) {
        nl.getPolygon(static_cast<int>(i), xy);
        fuzzCheck(!xy.empty(), "a loop without its ring");
        const Tloop& loop = *nl.loops[i];
        if (!loop.links.empty()) {
            const Txyvalues& first = loop.links[0].link->xy;
            nl.inLoop(first[0].x, first[0].y, static_cast<int>(i));
        }
    }
    nl.deleteDangles();
    nl.removeRedundantNodes();
    checkGraph(nl);
    return 0;
}
