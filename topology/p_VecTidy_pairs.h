#pragma once
// The pairs of links of the vertex tidier's link table whose extents meet (touching counts),
// found without a search per link: the table is cut into runs, stretches of links that follow
// on from one another (each starting at the node the one before ends at) without turning back
// in x or in y. The extent of links i..j of a run is the box of link i's start and link j's
// end, and two links of one run that do not join have extents that do not meet (the nodes
// of a table stand at different places). So the pairs are the joining links of each run and,
// between two runs whose extents meet, the links left after halving both while the halves'
// extents meet: a boundary of many vertices costs about one test a link.
#include <cstdint>
#include <vector>

#include "topology/p_VecTidy.h"

// An extent.
struct TlinkBox {
    double x1, y1, x2, y2;
};

struct TlinkPartners {
    std::vector<std::uint32_t> start;     // by link, offsets into partners (one more than links)
    std::vector<std::uint32_t> partners;  // by link, the other links whose extents meet its own
};

// The pairs of the links, their extents those of their two nodes; every pair once each way.
TlinkPartners meetingLinks(const std::vector<Txyi>& nodes, const std::vector<Tlnk>& links);
