// Shared segments between chains and within one chain, joining rings across them and
// removing the stretches a ring runs over twice.
#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_extent.h"

namespace {

// Segment i of a runs back over segment j of b.
bool sharedSegment(const Txyvalues& a, std::size_t i, const Txyvalues& b, std::size_t j) {
    return trig->equal(a[i], b[j + 1]) && trig->equal(a[i + 1], b[j]);
}

// For each point of a, the first point of b equal to it (within tolerance), or -1; with
// within set only points inside that box are matched.
TiList matchesIn(const Txyvalues& a, const Txyvalues& b, const Textent* within) {
    TiList match;
    match.reserve(a.size());
    const double t = trig->equality;
    for (const xyrec& p : a)
        match.push_back(within && !within->holds(p) ? -1 : util->indexOf(b, p.x, p.y, t));
    return match;
}

// The segment of b that a segment of a runs back over, given the points of b that its two
// ends match (-1 for none); -1 when there is none. A ring's closing point matches as point 0,
// so closingSegment names b's last segment when b is a ring (else -1).
std::int32_t segmentRunBack(std::int32_t from, std::int32_t to, std::int32_t closingSegment) {
    if (from > 0 && to == from - 1) return to;
    if (from == 0 && to == closingSegment) return closingSegment;
    return -1;
}

// Flags for the segments of a chain of n points that appear in links.
TboolList segmentFlags(std::size_t n, const TiList& links) {
    TboolList flags(n > 0 ? n - 1 : 0, false);
    for (const std::int32_t s : links)
        if (s >= 0 && static_cast<std::size_t>(s) < flags.size()) flags[static_cast<std::size_t>(s)] = true;
    return flags;
}

// Appends to pieces the stretches of a between its shared segments: a shared segment ends
// the open piece with its first point; pieces of one point are dropped.
void addPieces(const Txyvalues& a, const TboolList& shared, TpolyXyValues& pieces) {
    bool open = false;
    for (std::size_t j = 0; j < a.size(); ++j) {
        if (j < shared.size() && shared[j]) {
            if (open) pieces.back().push_back(a[j]);
            open = false;
            continue;
        }
        if (!open) pieces.emplace_back();
        open = true;
        pieces.back().push_back(a[j]);
    }
    if (open && pieces.back().size() < 2) pieces.pop_back();
}

}  // namespace

bool TlineMan::SelfAdjacent(Txyvalues& xy, TiList& links) const {
    links.clear();
    const std::size_t n = xy.size();
    if (n < 3) return false;
    TboolList paired(n - 1, false);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        if (paired[i]) continue;
        for (std::size_t k = n - 2; k >= i + 2; --k) {
            if (paired[k] || !sharedSegment(xy, i, xy, k)) continue;
            xy[k + 1] = xy[i];
            xy[k] = xy[i + 1];
            paired[i] = paired[k] = true;
            links.push_back(static_cast<std::int32_t>(i));
            links.push_back(static_cast<std::int32_t>(k));
            break;
        }
    }
    return !links.empty();
}

bool TlineMan::SelfAdjacent(TpolyXyValues& xy, TpolyIlist& links) const {
    links.assign(xy.size(), TiList());
    bool any = false;
    for (std::size_t r = 0; r < xy.size(); ++r) any = SelfAdjacent(xy[r], links[r]) || any;
    return any;
}

bool TlineMan::Adjacent(const Txyvalues& a, const Txyvalues& b) const {
    TiList linksA, linksB;
    return Adjacent(a, b, linksA, linksB, false);
}

// Points are matched to the first equal point of b; a ring's closing point therefore matches
// point 0, and a segment ending there is also tried against b's closing segment.
bool TlineMan::Adjacent(const Txyvalues& a, const Txyvalues& b, TiList& linksA, TiList& linksB,
                        bool checkBounds) const {
    linksA.clear();
    linksB.clear();
    if (a.size() < 2 || b.size() < 2) return false;
    const double t = trig->equality;
    const Textent boxB = extentOf(*this, b).grown(t);
    if (checkBounds && !extentOf(*this, a).grown(t).meets(boxB)) return false;
    const TiList match = matchesIn(a, b, checkBounds ? &boxB : nullptr);
    const std::int32_t closingSegment = b.size() >= 3 && closed(b) ? static_cast<std::int32_t>(b.size()) - 2 : -1;
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        const std::int32_t segment = segmentRunBack(match[i], match[i + 1], closingSegment);
        if (segment < 0) continue;
        linksA.push_back(static_cast<std::int32_t>(i));
        linksB.push_back(segment);
    }
    return !linksA.empty();
}

bool TlineMan::Adjacent(TpolyXyView a, TpolyXyView b, Tpoints& linksA, Tpoints& linksB,
                        bool checkBounds) const {
    linksA.clear();
    linksB.clear();
    const double t = trig->equality;
    if (checkBounds && !extentOf(*this, a).grown(t).meets(extentOf(*this, b).grown(t))) return false;
    try {
        TiList ringLinksA, ringLinksB;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < b.size(); ++j) {
                if (!Adjacent(a[i], b[j], ringLinksA, ringLinksB, true)) continue;
                for (std::size_t k = 0; k < ringLinksA.size(); ++k) {
                    linksA.push_back({static_cast<std::int32_t>(i), ringLinksA[k]});
                    linksB.push_back({static_cast<std::int32_t>(j), ringLinksB[k]});
                }
            }
    } catch (const std::exception&) {
        reportWarning("Adjacent error");
        linksA.clear();
    }
    return !linksA.empty();
}

bool TlineMan::Adjacent(TpolyXyView a, TpolyXyView b) const {
    for (const Txyvalues& ringA : a)
        for (const Txyvalues& ringB : b)
            if (Adjacent(ringA, ringB)) return true;
    return false;
}

bool TlineMan::joinedRings(const Txyvalues& a, const Txyvalues& b, bool checkbounds, TpolyXyValues& rings) {
    rings.clear();
    TiList linksA, linksB;
    if (!Adjacent(a, b, linksA, linksB, checkbounds)) return false;
    if (linksA.size() + 1 >= a.size()) return true;
    try {
        addPieces(a, segmentFlags(a.size(), linksA), rings);
        addPieces(b, segmentFlags(b.size(), linksB), rings);
    } catch (const std::exception&) {
        reportWarning(numbersText("Join error 1", {static_cast<double>(rings.size()), static_cast<double>(a.size()),
                                   static_cast<double>(linksA.size())}));
        return false;
    }
    StitchLines(rings, trig->equality);
    // Two stretches of common boundary leave a hole beside the outer ring.
    const auto larger = [this](const Txyvalues& p, const Txyvalues& q) {
        return std::fabs(area(p)) > std::fabs(area(q));
    };
    std::stable_sort(rings.begin(), rings.end(), larger);
    return true;
}

bool TlineMan::Join(Txyvalues& a, const Txyvalues& b, bool checkbounds) {
    TpolyXyValues rings;
    if (!joinedRings(a, b, checkbounds, rings)) return false;
    a = rings.empty() ? Txyvalues() : rings.front();
    return true;
}

bool TlineMan::Join(TpolyXyValues& a, TpolyXyView b, bool checkbounds, bool allowseparated) {
    const bool singleRings = a.size() == 1 && b.size() == 1;
    const double t = trig->equality;
    if (!singleRings && checkbounds && !allowseparated &&
        !extentOf(*this, a).grown(t).meets(extentOf(*this, b).grown(t)))
        return false;
    TboolList used(b.size(), false);
    bool joined = false;
    TpolyXyValues rings;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (used[j] || !joinedRings(a[i], b[j], singleRings ? checkbounds : true, rings)) continue;
            used[j] = true;
            joined = true;
            a[i] = rings.empty() ? Txyvalues() : rings.front();
            if (rings.size() > 1) a.insert(a.end(), rings.begin() + 1, rings.end());
        }
    std::erase_if(a, [](const Txyvalues& ring) { return ring.empty(); });
    if (!singleRings || allowseparated)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (!used[j]) a.push_back(b[j]);
    return joined || allowseparated;
}

bool TlineMan::SelfJoin(Txyvalues& a, TpolyXyValues& xy) {
    TiList links;
    if (!SelfAdjacent(a, links)) return false;
    SelfJoin(a, xy, links);
    return true;
}

void TlineMan::SelfJoin(const Txyvalues& a, TpolyXyValues& xy, const TiList& list) {
    xy.clear();
    addPieces(a, segmentFlags(a.size(), list), xy);
    StitchLines(xy, trig->equality);
}

bool TlineMan::SelfJoin(TpolyXyView a, TpolyXyValues& xy) {
    xy.clear();
    TpolyXyValues rings(a);
    TpolyIlist links;
    if (!SelfAdjacent(rings, links)) return false;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (links[r].empty()) {
            xy.push_back(rings[r]);
            continue;
        }
        TpolyXyValues pieces;
        SelfJoin(rings[r], pieces, links[r]);
        xy.insert(xy.end(), pieces.begin(), pieces.end());
    }
    return true;
}
