#pragma once
// The pairs of links of the vertex tidier's link table whose extents meet (touching counts),
// found without a search per link: the table is cut into runs, stretches of links that follow
// on from one another (each starting at the node the one before ends at) without turning back
// in x or in y. The extent of links i..j of a run is the box of link i's start and link j's
// end, and two links of one run that do not join have extents that do not meet (the nodes
// of a table stand at different places). So the pairs are the joining links of each run and,
// between two runs whose extents meet, the links left after halving both while the halves'
// extents meet: a boundary of many vertices costs about one test a link.
//
// TnearPieces does the same between the rings of two objects: the pieces (single segments,
// or the vertex of a ring of one) of one object's rings whose boxes, grown by a margin, meet
// those of another's.
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"
#include "topology/p_VecTidy.h"
#include "topology/p_VecTidy_grid.h"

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

// Vertices first..last of a ring: a run, or a piece of one (last - first at most 1).
struct TringSpan {
    std::uint32_t ring, first, last;
};

class TnearPieces {
public:
    // The runs of the rings, their boxes grown by margin.
    TnearPieces(TpolyXyView rings, double margin);
    // near(own, other) for each piece of these rings and piece of the others whose boxes meet,
    // this one's grown by the margin.
    template <class Near>
    void each(TpolyXyView others, Near&& near) const {
        std::vector<TringSpan> theirs;
        runsOf(others, theirs);
        TiList found;
        for (const TringSpan& run : theirs) {
            const TlinkBox b = boxOf(others, run, 0);
            grid.search(b.x1, b.y1, b.x2, b.y2, found);
            for (const std::int32_t k : found) halve(runs[static_cast<std::size_t>(k)], run, others, near);
        }
    }

private:
    static void runsOf(TpolyXyView rings, std::vector<TringSpan>& runs);
    static TlinkBox boxOf(TpolyXyView rings, const TringSpan& span, double margin);
    template <class Near>
    void halve(const TringSpan& own, const TringSpan& other, TpolyXyView others, Near&& near) const {
        const TlinkBox a = boxOf(rings, own, margin), b = boxOf(others, other, 0);
        if (a.x1 > b.x2 || b.x1 > a.x2 || a.y1 > b.y2 || b.y1 > a.y2) return;
        const std::uint32_t ownSize = own.last - own.first, otherSize = other.last - other.first;
        if (ownSize <= 1 && otherSize <= 1) return near(own, other);
        if (ownSize >= otherSize) {
            const std::uint32_t m = own.first + ownSize / 2;
            halve({own.ring, own.first, m}, other, others, near);
            halve({own.ring, m, own.last}, other, others, near);
        } else {
            const std::uint32_t m = other.first + otherSize / 2;
            halve(own, {other.ring, other.first, m}, others, near);
            halve(own, {other.ring, m, other.last}, others, near);
        }
    }

    TpolyXyView rings;
    double margin;
    std::vector<TringSpan> runs;
    TfixedBoxGrid grid;  // of the runs' grown boxes
};
