// A packed R-tree: the items sorted along a Hilbert curve through their centres, sixteen to
// a node, each level of nodes packed the same way up to one root.
#include "geometry/i_Geom_boxtree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The position of (x, y), each 0..65535, along the Hilbert curve of order 16.
std::uint32_t hilbert(std::uint32_t x, std::uint32_t y) {
    // x and y must fit in 16 bits, as the complements are taken against 0xFFFF. All bit levels are
    // handled together: the rounds with shifts 1, 2, 4 and 8 each join the results of spans twice
    // as long, so four rounds replace a loop over 16 levels.
    std::uint32_t a = x ^ y, b = 0xFFFF ^ a, c = 0xFFFF ^ (x | y), d = x & (y ^ 0xFFFF);
    std::uint32_t A = a | (b >> 1), B = (a >> 1) ^ a, C = ((c >> 1) ^ (b & (d >> 1))) ^ c,
                  D = ((a & (c >> 1)) ^ (d >> 1)) ^ d;
    a = A, b = B, c = C, d = D;
    A = (a & (a >> 2)) ^ (b & (b >> 2));
    B = (a & (b >> 2)) ^ (b & ((a ^ b) >> 2));
    C ^= (a & (c >> 2)) ^ (b & (d >> 2));
    D ^= (b & (c >> 2)) ^ ((a ^ b) & (d >> 2));
    a = A, b = B, c = C, d = D;
    A = (a & (a >> 4)) ^ (b & (b >> 4));
    B = (a & (b >> 4)) ^ (b & ((a ^ b) >> 4));
    C ^= (a & (c >> 4)) ^ (b & (d >> 4));
    D ^= (b & (c >> 4)) ^ ((a ^ b) & (d >> 4));
    a = A, b = B, c = C, d = D;
    // The last round updates only C and D, because A and B are not read again.
    C ^= (a & (c >> 8)) ^ (b & (d >> 8));
    D ^= (b & (c >> 8)) ^ ((a ^ b) & (d >> 8));
    a = C ^ (C >> 1);
    b = D ^ (D >> 1);
    std::uint32_t i0 = x ^ y, i1 = b | (0xFFFF ^ (i0 | a));
    // Moves the bits apart to leave a zero between neighbours: binary 11 becomes 101. The two
    // halves can then be interleaved into one 32-bit key.
    const auto spread = [](std::uint32_t v) {
        v = (v | (v << 8)) & 0x00FF00FF;
        v = (v | (v << 4)) & 0x0F0F0F0F;
        v = (v | (v << 2)) & 0x33333333;
        return (v | (v << 1)) & 0x55555555;
    };
    return (spread(i1) << 1) | spread(i0);
}

}  // namespace

void TboxTree::add(double x1, double y1, double x2, double y2) {
    boxes.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    // The id equals the position until sortItems reorders the boxes.
    ids.push_back(count++);
}

void TboxTree::addSegments(const Txyvalues& xy, double grow) {
    // Box i is segment i only when the tree was empty before this call. A chain of fewer than two
    // points adds nothing.
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        const xyrec& p = xy[i];
        const xyrec& q = xy[i + 1];
        add(std::min(p.x, q.x) - grow, std::min(p.y, q.y) - grow, std::max(p.x, q.x) + grow,
            std::max(p.y, q.y) + grow);
    }
}

void TboxTree::sortItems() {
    box all{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const box& b : boxes) all = {std::min(all.minx, b.minx), std::min(all.miny, b.miny),
                                      std::max(all.maxx, b.maxx), std::max(all.maxy, b.maxy)};
    const double width = all.maxx - all.minx, height = all.maxy - all.miny;
    const auto cell = [](double v, double lo, double span) {
        // When all boxes share one extent of no width, every centre gets cell 0 instead of a
        // division by zero.
        if (!(span > 0)) return std::uint32_t{0};
        const double f = (v - lo) / span * 65535;
        // Clamping comes before the cast, since converting a double outside the target's range is
        // undefined. A centre halfway along gives 32767.5, cut to 32767.
        return static_cast<std::uint32_t>(std::clamp(f, 0.0, 65535.0));
    };
    std::vector<std::pair<std::uint32_t, std::int32_t>> order(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const box& b = boxes[i];
        order[i] = {hilbert(cell((b.minx + b.maxx) / 2, all.minx, width), cell((b.miny + b.maxy) / 2, all.miny, height)),
                    static_cast<std::int32_t>(i)};
    }
    // Equal curve positions fall back to the index, the second of the pair, so the order is the
    // same on every run.
    std::sort(order.begin(), order.end());
    std::vector<box> sorted(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted[i] = boxes[static_cast<std::size_t>(order[i].second)];
        // Keeps the index given by add, which search reports. This works only while boxes holds
        // items alone, before finish appends nodes.
        ids[i] = order[i].second;
    }
    boxes = std::move(sorted);
}

void TboxTree::finish() {
    if (count == 0) return;
    // Up to 16 items fit in one node, where their order makes no difference to the search.
    if (count > nodeSize) sortItems();
    levelEnds.assign(1, boxes.size());
    std::size_t levelStart = 0;
    // The second condition builds one level of nodes even over a single item, so the last entry is
    // always a root node. With 40 items, 3 nodes and then 1 are appended, and levelEnds becomes
    // 40, 43, 44.
    while (levelEnds.back() - levelStart > 1 || levelEnds.size() == 1) {
        const std::size_t end = levelEnds.back();
        for (std::size_t pos = levelStart; pos < end;) {
            const std::size_t first = pos;
            box node = boxes[pos];
            for (int k = 0; k < nodeSize && pos < end; ++k, ++pos)
                node = {std::min(node.minx, boxes[pos].minx), std::min(node.miny, boxes[pos].miny),
                        std::max(node.maxx, boxes[pos].maxx), std::max(node.maxy, boxes[pos].maxy)};
            boxes.push_back(node);
            // Only the first child is stored; the others follow it directly, up to nodeSize of
            // them or the end of their level.
            ids.push_back(static_cast<std::int32_t>(first));
        }
        levelStart = end;
        levelEnds.push_back(boxes.size());
    }
}

void TboxTree::search(double minx, double miny, double maxx, double maxy, TiList& found) const {
    found.clear();
    if (count == 0) return;
    // A group is up to nodeSize entries of one level from its first; the root is a group of one.
    queue.assign(1, boxes.size() - 1);
    while (!queue.empty()) {
        // Taken from the back, so groups are visited depth first. queue belongs to the tree and is
        // shared by its searches, so one search must end before another starts on the same tree.
        const std::size_t first = queue.back();
        queue.pop_back();
        // Items fill the positions below count and nodes come after them, so the position alone
        // tells whether ids holds an item's index or a child's position.
        const bool items = first < static_cast<std::size_t>(count);
        // Finds the end of the level that holds first. With level ends 40, 43, 44, a group
        // starting at 32 stops at 40 rather than 48, so it does not run into the nodes; position
        // 40 itself already belongs to the level ending at 43.
        const std::size_t levelEnd = *std::upper_bound(levelEnds.begin(), levelEnds.end(), first);
        const std::size_t end = std::min(first + nodeSize, levelEnd);
        for (std::size_t pos = first; pos < end; ++pos) {
            const box& b = boxes[pos];
            if (b.maxx < minx || b.minx > maxx || b.maxy < miny || b.miny > maxy) continue;
            if (items) {
                found.push_back(ids[pos]);
            } else {
                queue.push_back(static_cast<std::size_t>(ids[pos]));
            }
        }
    }
    // Matches turn up in tree order, while eachBoxMeetingSegments passes them on as they stand and
    // promises ascending indices.
    std::sort(found.begin(), found.end());
}
