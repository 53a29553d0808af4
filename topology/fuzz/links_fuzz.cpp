// The light link topology over chains of coordinates read from bytes (coordinates.h): the
// first byte chooses the builder and what follows, the rest are the chains. Every builder,
// the face passes, the level pass, link deletion, dangles and redundant nodes run on them;
// the network must keep its rules (spokes sorted, link ends on their nodes) and every face
// must be closed with its outer ring clockwise and its holes anticlockwise. Coordinates that
// are not numbers are refused up front: such a build gives no links.
#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_nodesLinks_lite.h"

namespace {

constexpr std::size_t kMaxInput = 2048;

void checkNetwork(const TlinksLite& nl) {
    for (const auto& node : nl.nodes) {
        fuzzCheck(std::is_sorted(node->spokes.begin(), node->spokes.end(),
                                 [](const TspokeLite& a, const TspokeLite& b) { return a.bearing < b.bearing; }),
                  "spokes out of bearing order");
        for (const TspokeLite& s : node->spokes) fuzzCheck(s.bearing >= 0 && s.bearing <= 7, "a bearing out of range");
    }
    for (const auto& link : nl.links) {
        fuzzCheck(link->xy.size() >= 2 && link->start && link->finish, "a link without its ends");
        fuzzCheck(link->xy.front().x == link->start->x && link->xy.front().y == link->start->y &&
                      link->xy.back().x == link->finish->x && link->xy.back().y == link->finish->y,
                  "a link end off its node");
        fuzzCheck(link->start->spokeOf(link.get(), true) >= 0 && link->finish->spokeOf(link.get(), false) >= 0,
                  "a link without its spokes");
    }
}

bool finiteChains(TpolyXyView chains) {
    return std::all_of(chains.begin(), chains.end(), [](const Txyvalues& xy) { return finiteChain(xy); });
}

void build(TlinksLite& nl, int builder, TpolyXyValues chains) {
    const bool finite = finiteChains(chains);
    TgobArray g;
    switch (builder) {
        case 0:
            nl.MakeFromLines(chains);
            break;
        case 1:
            for (const Txyvalues& xy : chains) g.add(2, xy);
            nl.MakeFromLines(g);
            break;
        default:
            for (Txyvalues& xy : chains) {
                if (!xy.empty()) xy.push_back(xy.front());
                g.add(6, xy);
            }
            builder == 2 ? nl.MakeFromPolys(g) : nl.MakeFromPolys2(g);
            if (builder == 3 && finite) {
                checkFaces(*nl.levelPolys(0));
                checkFaces(nl.outer);
            }
    }
    fuzzCheck(finite || nl.links.empty(), "coordinates that are not numbers were taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte();
    TpolyXyValues chains;
    while (!in.empty()) chains.push_back(in.chain());

    const double before = trig->equality;
    TlinksLite nl;
    build(nl, choice % 4, chains);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkNetwork(nl);
    if (choice & 4) nl.DeleteRedundantNodes();
    if (choice & 8) nl.DeleteDangles();
    if (choice & 16)
        for (std::size_t i = nl.links.size(); i-- > 0;)
            if (i % 3 == 1) nl.deleteLink(nl.links[i].get());
    if (choice & 128) nl.DeleteRedundantNodes();
    checkNetwork(nl);

    checkFaces(nl.allPolys(choice & 32));
    checkFaces(nl.outer);
    checkFaces(nl.makePolys());
    nl.onNeedLevel = [](TObject* sender) {
        auto& link = *static_cast<TlinkLite*>(sender);
        link.level = static_cast<std::int32_t>((link.xy.size() + static_cast<std::size_t>(link.rightid + 1)) % 3);
    };
    nl.onNeedCaption = [](TObject* sender) { static_cast<Tgob*>(sender)->setCaption("face"); };
    if (choice & 64) nl.Remake();
    for (int level = 0; level <= nl.maxLevel(); ++level) checkFaces(*nl.levelPolys(level));
    TgobArray out;
    nl.SaveAsLines(out, 2);
    nl.SavePolys(out, 0);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    return 0;
}
