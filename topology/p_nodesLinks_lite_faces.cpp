// The light link topology: tracing the faces of a level, holes, outer boundaries, captions,
// and the passes over every level (Remake, allPolys, makePolys).
//
// A walk keeps the face on its right: arriving at a node it takes the spoke before the one
// it arrived by (the sharpest right turn, spokes running clockwise), skipping disabled
// links and links above the level. Bounded faces come out clockwise, the boundaries of holes
// and of the unbounded region anticlockwise.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>

#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "topology/p_nodesLinks_lite.h"

namespace {

// A ring nested in another is smaller by more than this factor.
constexpr double kAreaMargin = 1.000001;

// The link position of a face's data-list entry ("+12", "-3"); -1 for another text.
int passageLink(const std::string& entry, bool& forward) {
    if (entry.size() < 2 || (entry[0] != '+' && entry[0] != '-')) return -1;
    forward = entry[0] == '+';
    int value = -1;
    // The number must fill the rest of the text and fit an int: "+12" gives 12, while "+12a" or an
    // overflowing value gives -1.
    const auto [end, ec] = std::from_chars(entry.data() + 1, entry.data() + entry.size(), value);
    return ec == std::errc() && end == entry.data() + entry.size() ? value : -1;
}

// Boxes go in by ring position, so a number found by a search serves directly as an index into
// rings.
TboxTree ringTree(const TgobArray& rings) {
    TboxTree tree;
    for (int i = 0; i < rings.getcount(); ++i) {
        const Tgob& r = *rings.getItem(i);
        tree.add(r.x1, r.y1, r.x2, r.y2);
    }
    tree.finish();
    return tree;
}

}  // namespace

// setpercent runs only when the rounded percentage changes: link 1 of 300 gives 0.33, which rounds
// to the 0 already sent for link 0.
void TlinksLite::progress(std::size_t done, std::size_t count) {
    const int pc =
        count == 0 ? 0
                   : static_cast<int>(std::nearbyint(100.0 * static_cast<double>(done) / static_cast<double>(count)));
    if (pc == lastPercent) return;
    lastPercent = pc;
    setpercent(pc);
}

// Traces the unused sides of each enabled link, then places the holes and collects the captions. A
// level of 0 or more sets the used marks here, with a left side that has no leftid marked as used.
// A negative level keeps the marks the caller has set and works on level 0.
void TlinksLite::makepolys(int level) {
    if (level == 0 && !captions.empty()) captions.clear();
    if (level >= 0) {
        for (const auto& link : links) {
            link->rightUsed = link->level > level;
            link->leftUsed = link->leftid < 0 || link->level > level;
        }
    } else {
        level = 0;
    }
    // keepRing writes index into the faces and attachHoles reads it back as a position in links,
    // so the numbering must match the order of links before the first walk.
    for (std::size_t i = 0; i < links.size(); ++i) {
        links[i]->rightIndex = links[i]->leftIndex = -1;
        links[i]->index = static_cast<std::int32_t>(i);
    }
    TgobArray& target = levelArray(level);
    target.clearObjects();
    TgobArray scratch;  // rings of negative area, reversed
    lastPercent = -1;
    for (std::size_t i = 0; i < links.size(); ++i) {
        TlinkLite* link = links[i].get();
        if (!link->enabled) continue;
        progress(i, links.size());
        if (!link->rightUsed) keepRing(trace(link, true, level), link->rightid, target, scratch);
        if (!link->leftUsed) keepRing(trace(link, false, level), link->leftid, target, scratch);
    }
    collectOuter(scratch);
    attachHoles(target, scratch);
    // Captions come after the holes, because a face's area is summed over all its rings.
    if (level > 0) collectCaptions(target, level);
    setpercent(0);
}

// The arrival spoke points back along the link, so its direction is the opposite of the walk's;
// that also tells the two ends of a link apart when both meet at this node. If no earlier spoke
// matches, the last one is taken.
const TspokeLite* TlinksLite::nextSpoke(const TnodeLite& node, const TlinkLite* link, bool forward, int level) const {
    const std::size_t n = node.spokes.size();
    if (n == 0) return nullptr;
    std::size_t k = n - 1;
    for (std::size_t j = 0; j + 1 < n; ++j)
        if (node.spokes[j].link == link && node.spokes[j].goingForward != forward) {
            k = j;
            break;
        }
    // With four spokes and arrival at 0 the order is 3, 2, 1, 0. The arrival spoke comes last, so
    // at a dead end the walk turns back along the same link.
    for (std::size_t step = 0; step < n; ++step) {
        k = k == 0 ? n - 1 : k - 1;
        const TspokeLite& s = node.spokes[k];
        if (s.link->enabled && s.link->level <= level) return &s;
    }
    return nullptr;
}

// Each step claims one link side that was free, so a walk ends after at most two passages per
// link. A walk that comes round ends on its first point; one that stops earlier leaves the ring
// open, and keepRing closes it.
TlinksLite::Tring TlinksLite::trace(TlinkLite* start, bool rightSide, int level) {
    const Ttrig& tr = *trig;
    Tring ring;
    (rightSide ? start->rightUsed : start->leftUsed) = true;
    TlinkLite* link = start;
    bool forward = rightSide;
    for (;;) {
        const Txyvalues& xy = link->xy;
        const std::size_t n = xy.size();
        for (std::size_t k = 0; k < n; ++k) {
            const xyrec& p = xy[forward ? k : n - 1 - k];
            if (k == 0 && !ring.xy.empty() && tr.equal(p, ring.xy.back())) continue;  // the joint once
            ring.xy.push_back(p);
        }
        ring.passages.push_back({link, forward});
        const TnodeLite* node = forward ? link->finish : link->start;
        const TspokeLite* next = node ? nextSpoke(*node, link, forward, level) : nullptr;
        if (!next) break;
        if (next->link == start && next->goingForward == rightSide) break;  // round
        bool& used = next->goingForward ? next->link->rightUsed : next->link->leftUsed;
        if (used) break;  // a side already traced
        used = true;
        link = next->link;
        forward = next->goingForward;
    }
    return ring;
}

namespace {

// A ring that passes each of its links both ways (round a tree of links) encloses nothing,
// though its summed area may keep a rounding error.
bool enclosesNothing(const std::vector<TlinksLite::Tpassage>& passages) {
    // Sorted pairs let each passage look up its opposite: A+ B+ B- A- encloses nothing, while A+
    // B+ B- fails the test for want of A-.
    std::vector<std::pair<const TlinkLite*, bool>> sorted;
    sorted.reserve(passages.size());
    for (const auto& p : passages) sorted.emplace_back(p.link, p.forward);
    std::sort(sorted.begin(), sorted.end());
    for (const auto& p : sorted)
        if (!std::binary_search(sorted.begin(), sorted.end(), std::make_pair(p.first, !p.second))) return false;
    return true;
}

}  // namespace

void TlinksLite::keepRing(Tring ring, std::int32_t id, TgobArray& target, TgobArray& scratch) {
    TlineMan& man = sharedToolbox();
    if (!ring.xy.empty() && !(ring.xy.back() == ring.xy.front())) ring.xy.push_back(ring.xy.front());  // cut short
    const double area = enclosesNothing(ring.passages) ? 0 : man.area(ring.xy);
    if (area == 0) return;
    if (area < 0) {
        std::reverse(ring.xy.begin(), ring.xy.end());
        // Summed the other way round, a ring of next to no area may not turn at all.
        if (man.area(ring.xy) <= 0) return;
    }
    TgobArray& into = area > 0 ? target : scratch;
    const int at = into.add(6, ring.xy);
    Tgob& face = *into.getItem(at);
    if (area > 0) face.dataid = static_cast<std::uint32_t>(id);
    face.dataList.reserve(static_cast<int>(ring.passages.size()));
    // For a ring in scratch the stored index is a position in scratch only until attachHoles
    // replaces it with the parent face. The signs stay as walked, although the points were
    // reversed.
    for (const Tpassage& p : ring.passages) {
        (p.forward ? p.link->rightIndex : p.link->leftIndex) = at;
        face.dataList.add((p.forward ? "+" : "-") + std::to_string(p.link->index));
    }
}

// Copies to outer the scratch rings whose seed lies in no larger scratch ring. With areas 100 and
// 40, the 40 is dropped if its seed is inside the 100. A ring without a seed counts as outer.
void TlinksLite::collectOuter(TgobArray& scratch) {
    TlineMan& man = sharedToolbox();
    outer.clearObjects();
    const int n = scratch.getcount();
    Tdlist areas(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Tgob& r = *scratch.getItem(i);
        scratch.getseed(r);
        areas[static_cast<std::size_t>(i)] = man.area(r.xy[0]);
    }
    const TboxTree tree = ringTree(scratch);
    TiList near;
    for (int i = 0; i < n; ++i) {
        const Tgob& r = *scratch.getItem(i);
        bool inside = false;
        if (r.hasSeed()) {
            tree.search(r.seedx(), r.seedy(), r.seedx(), r.seedy(), near);
            for (const std::int32_t o : near)
                if (o != i && areas[static_cast<std::size_t>(o)] > areas[static_cast<std::size_t>(i)] * kAreaMargin &&
                    man.inPolygon(r.seedx(), r.seedy(), scratch.getItem(o)->xy)) {
                    inside = true;
                    break;
                }
        }
        if (!inside) outer.add(6, r.xy);
    }
}

void TlinksLite::attachHoles(TgobArray& target, TgobArray& scratch) {
    TlineMan& man = sharedToolbox();
    const int faces = target.getcount();
    Tdlist areas(static_cast<std::size_t>(faces));
    for (int f = 0; f < faces; ++f) areas[static_cast<std::size_t>(f)] = man.area(target.getItem(f)->xy[0]);
    const TboxTree tree = ringTree(target);
    TiList near;
    // All parents are found before the first hole is attached, so inPolygon meets faces with their
    // outer ring alone and the result doesn't depend on the order of scratch.
    TiList parents(static_cast<std::size_t>(scratch.getcount()), -1);
    for (int i = 0; i < scratch.getcount(); ++i) {
        const Tgob& ring = *scratch.getItem(i);
        double x = 0, y = 0;
        if (!man.seedPoint(x, y, ring.xy, true)) continue;
        // A lone square yields both a face of 100 and a scratch ring of 100, and the seed lies in
        // both. The margin keeps the ring from becoming a hole in its own face.
        const double least = std::fabs(man.area(ring.xy[0])) * kAreaMargin;
        tree.search(x, y, x, y, near);
        int best = -1;
        for (const std::int32_t f : near) {
            const double a = areas[static_cast<std::size_t>(f)];
            // Of two containing faces with areas 500 and 200 the 200 is kept, so a hole goes to
            // its innermost face.
            if (a <= least || (best >= 0 && a >= areas[static_cast<std::size_t>(best)])) continue;
            if (man.inPolygon(x, y, target.getItem(f)->xy)) best = f;
        }
        parents[static_cast<std::size_t>(i)] = best;
    }
    for (int i = 0; i < scratch.getcount(); ++i) {
        const Tgob& ring = *scratch.getItem(i);
        const int parent = parents[static_cast<std::size_t>(i)];
        if (parent >= 0) {
            Tgob& face = *target.getItem(parent);
            // Reversing again restores the anticlockwise run, so the hole's area is negative and
            // is subtracted in collectCaptions.
            face.xy.emplace_back(ring.xy[0].rbegin(), ring.xy[0].rend());
        }
        // The links round the ring get the parent as the face on that side, or -1 when no face
        // holds the ring. This overwrites the scratch positions from keepRing.
        for (int e = 0; e < ring.dataList.count(); ++e) {
            bool forward = false;
            const int l = passageLink(ring.dataList[e], forward);
            if (l < 0 || static_cast<std::size_t>(l) >= links.size()) continue;
            (forward ? links[static_cast<std::size_t>(l)]->rightIndex : links[static_cast<std::size_t>(l)]->leftIndex) =
                parent;
        }
    }
}

void TlinksLite::collectCaptions(TgobArray& target, int level) {
    TlineMan& man = sharedToolbox();
    // Seeds of captions from earlier levels count as taken, so a face with the same seed at a
    // later level adds no second caption. The match is on exact coordinates.
    std::set<std::pair<double, double>> seen;
    for (const TcaptionLite& c : captions) seen.insert({c.x, c.y});
    for (int i = 0; i < target.getcount(); ++i) {
        Tgob& face = *target.getItem(i);
        face.index = static_cast<std::uint32_t>(i);
        target.getseed(face);
        face.state = level;
        if (onNeedCaption) onNeedCaption(&face);
        face.state = 0;
        // The empty test runs first, so a face without a caption doesn't claim its seed and a
        // later level can still caption that point.
        if (face.caption().empty() || !seen.insert({face.seedx(), face.seedy()}).second) continue;
        double area = 0;  // outer ring less holes, the rings left as traced
        for (const Txyvalues& ring : face.xy) area += man.area(ring);
        captions.push_back({face.seedx(), face.seedy(), area, level, face.caption()});
    }
}

// fmaxLevel stays -1 when there are no links or no onNeedLevel, and Remake then stops before it
// clears the polygons.
void TlinksLite::RemakeLinkLevels() {
    const TequalityGuard guard(ftolerance);
    fmaxLevel = -1;
    if (links.empty() || !onNeedLevel) return;
    for (const auto& link : links) {
        onNeedLevel(link.get());
        fmaxLevel = std::max(fmaxLevel, link->level);
    }
}

void TlinksLite::Remake() {
    const TequalityGuard guard(ftolerance);
    RemakeLinkLevels();
    if (fmaxLevel < 0) return;
    for (const auto& faces : polys) faces->clearObjects();
    const double levels = fmaxLevel + 1;
    for (int level = 0; level <= fmaxLevel; ++level) {
        // With fmaxLevel 2 the levels take the ranges 0 to 33, 33 to 67 and 67 to 100 percent.
        startPc = static_cast<int>(std::nearbyint(100 * level / levels));
        finishPC = static_cast<int>(std::nearbyint(100 * (level + 1) / levels));
        levelArray(level);
        makepolys(level);
    }
    startPc = finishPC = 0;
    if (os) {
        os->minPercent = 0;
        os->maxPercent = 100;
    }
}

// Traces both sides of every enabled link on level 0, whatever leftid says; levels set earlier are
// lost. Without dangles, the peeled links stay out of the walks, and afterwards a link with no
// face on either side gets level -1.
TgobArray& TlinksLite::allPolys(bool withDangles) {
    const TequalityGuard guard(ftolerance);
    TgobArray& faces = levelArray(0);
    fmaxLevel = 0;
    for (const auto& link : links) {
        link->level = 0;
        link->rightUsed = link->leftUsed = false;
    }
    if (!withDangles) {
        // Dangling chains peeled from their free ends: a node with one spoke at level 0
        // gives that link level 1, until none is left.
        std::unordered_map<const TnodeLite*, int> degree;
        for (const auto& node : nodes) degree[node.get()] = static_cast<int>(node->spokes.size());
        std::vector<TnodeLite*> free;
        for (std::size_t i = nodes.size(); i-- > 0;)
            if (nodes[i]->spokes.size() == 1) free.push_back(nodes[i].get());
        // A chain A-B-C that meets a ring at C loses A-B, then B-C, as B drops from 2 to 1; C
        // drops from 3 to 2, which ends the peeling.
        while (!free.empty()) {
            TnodeLite* node = free.back();
            free.pop_back();
            // When a link stands alone, both its ends are in the list; taking the link from one
            // end drops the other to 0, and this test skips it.
            if (degree[node] != 1) continue;
            const auto spoke = std::find_if(node->spokes.begin(), node->spokes.end(),
                                            [](const TspokeLite& s) { return s.link->level == 0; });
            if (spoke == node->spokes.end()) continue;
            TlinkLite* link = spoke->link;
            link->level = 1;
            link->rightUsed = link->leftUsed = true;
            for (TnodeLite* end : {link->start, link->finish})
                if (end && --degree[end] == 1) free.push_back(end);
        }
    }
    // The negative level keeps the used marks set above; level 0 would rewrite them and leave out
    // left sides without a leftid.
    makepolys(-2);
    if (!withDangles)
        for (const auto& link : links)
            if (link->rightIndex < 0 && link->leftIndex < 0) link->level = -1;
    return faces;
}

// Puts every link on level 0 and, unlike allPolys, traces a left side only where leftid is set.
TgobArray& TlinksLite::makePolys() {
    const TequalityGuard guard(ftolerance);
    TgobArray& faces = levelArray(0);
    for (const auto& link : links) link->level = 0;
    makepolys(0);
    return faces;
}
