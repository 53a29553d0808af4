#pragma once
// A packed R-tree over boxes, built once, that lists the boxes meeting a query box. It finds
// the candidate segment pairs of the crossing searches without testing every pair.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/i_base_records.h"
#include "geometry/i_Geom_runs.h"

class TboxTree {
public:
    // Box i of the tree is the one added i-th; corners in any order.
    void add(double x1, double y1, double x2, double y2);
    // The segments of a chain, box i being segment i, each grown by grow on every side.
    void addSegments(const Txyvalues& xy, double grow);
    // Builds the tree; call once, after the last add.
    void finish();
    int size() const { return count; }
    // The indices of the boxes that meet (or touch) the box, ascending.
    void search(double minx, double miny, double maxx, double maxy, TiList& found) const;

private:
    static constexpr int nodeSize = 16;
    struct box {
        double minx, miny, maxx, maxy;
    };
    std::vector<box> boxes;         // the items, then the nodes of each level up to the root
    std::vector<std::int32_t> ids;  // item: its index; node: the position of its first child
    std::vector<std::size_t> levelEnds;
    int count = 0;
    mutable std::vector<std::size_t> queue;

    void sortItems();
};

// Calls visit(i, n) for every segment i of the chain among its first `segments` and box n of the
// tree that the segment's box, grown by grow, meets, in ascending order of i and then n, while
// visit returns true.
template <class Visit>
void eachBoxMeetingSegments(const TboxTree& tree, const Txyvalues& xy, std::size_t segments, double grow,
                            Visit&& visit) {
    TiList found;
    for (std::size_t i = 0; i < segments && i + 1 < xy.size(); ++i) {
        const xyrec& p = xy[i];
        const xyrec& q = xy[i + 1];
        tree.search(std::min(p.x, q.x) - grow, std::min(p.y, q.y) - grow, std::max(p.x, q.x) + grow,
                    std::max(p.y, q.y) + grow, found);
        for (const std::int32_t n : found)
            if (!visit(static_cast<int>(i), static_cast<int>(n))) return;
    }
}

// Calls visit(i, j) for every pair of segments i < j - 1 of the chain whose boxes meet, the
// box of segment i grown by grow, in ascending order of i and then j, while visit returns true;
// found through a tree of the segments' boxes.
template <class Visit>
void eachTreeSegmentPair(const Txyvalues& xy, double grow, Visit&& visit) {
    if (xy.size() < 4) return;
    TboxTree tree;
    tree.addSegments(xy, 0);
    tree.finish();
    // The last two segments have no segment two on to pair with.
    eachBoxMeetingSegments(tree, xy, xy.size() - 3, grow, [&](int i, int j) { return j < i + 2 || visit(i, j); });
}

// The same pairs in the same order; chains the monotone runs take (i_Geom_runs) are searched
// through them, others through the tree.
template <class Visit>
void eachNearSegmentPair(const Txyvalues& xy, double grow, Visit&& visit) {
    if (xy.size() < 4) return;
    std::vector<std::pair<int, int>> pairs;
    if (runSegmentPairs(xy, grow, pairs)) {
        for (const auto& [i, j] : pairs)
            if (!visit(i, j)) return;
        return;
    }
    eachTreeSegmentPair(xy, grow, visit);
}
