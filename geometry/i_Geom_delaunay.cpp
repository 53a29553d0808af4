#include "geometry/i_Geom_delaunay.h"

#include <algorithm>
#include <cmath>

#include "geometry/i_Geom_predicates.h"

namespace {

int next(int i) { return i == 2 ? 0 : i + 1; }

// p lies strictly between a and b on their line (the three are known to be collinear).
bool strictlyBetween(const xyrec& p, const xyrec& a, const xyrec& b) {
    if (a.x != b.x) return (p.x > a.x && p.x < b.x) || (p.x < a.x && p.x > b.x);
    return (p.y > a.y && p.y < b.y) || (p.y < a.y && p.y > b.y);
}

// A ghost face keeps the point at infinity last.
void putGhostLast(TdelaunayMesh::Tface& face) {
    while (face.v[0] == TdelaunayMesh::ghost || face.v[1] == TdelaunayMesh::ghost) {
        std::rotate(face.v.begin(), face.v.begin() + 1, face.v.end());
        std::rotate(face.n.begin(), face.n.begin() + 1, face.n.end());
    }
}

// Position along a Hilbert curve of a cell of a 65536 x 65536 grid.
std::uint32_t hilbertKey(std::uint32_t x, std::uint32_t y) {
    constexpr std::uint32_t size = 1u << 16;
    std::uint32_t key = 0;
    for (std::uint32_t s = size / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        key += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = size - 1 - x;
                y = size - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return key;
}

}  // namespace

TdelaunayMesh::TdelaunayMesh(const Txyvalues& nodes) : xy(nodes), startsAt_(nodes.size() + 1, -1) {}

std::int32_t TdelaunayMesh::addFace(const Tface& face) {
    faces_.push_back(face);
    mark_.push_back(0);
    return static_cast<std::int32_t>(faces_.size() - 1);
}

bool TdelaunayMesh::seed(const std::vector<std::array<std::uint32_t, 3>>& triangles) {
    for (const auto& t : triangles) {
        if (orientation(xy[t[0]], xy[t[1]], xy[t[2]]) >= 0) return false;
        addFace({t, {-1, -1, -1}});
    }
    // A ghost beyond every side that no other triangle shares.
    const std::size_t real = faces_.size();
    for (std::size_t f = 0; f < real; ++f)
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t a = faces_[f].v[i], b = faces_[f].v[next(i)];
            const bool shared = std::any_of(faces_.begin(), faces_.begin() + real, [&](const Tface& g) {
                for (int j = 0; j < 3; ++j)
                    if (g.v[j] == b && g.v[next(j)] == a) return true;
                return false;
            });
            if (!shared) addFace({{b, a, ghost}, {-1, -1, -1}});
        }
    // Every side meets the same side, reversed, of one other face.
    for (Tface& f : faces_)
        for (int i = 0; i < 3; ++i)
            for (std::size_t g = 0; g < faces_.size(); ++g)
                for (int j = 0; j < 3; ++j)
                    if (faces_[g].v[j] == f.v[next(i)] && faces_[g].v[next(j)] == f.v[i])
                        f.n[i] = static_cast<std::int32_t>(g);
    last_ = 0;
    return true;
}

// A visibility walk that does not step back through the side it came in by, starting each
// face at a random side so that it cannot circle; -1 when it runs longer than the mesh is
// large, which only coordinates too large for the tests can cause.
std::int32_t TdelaunayMesh::locate(const xyrec& p) {
    std::int32_t face = last_, previous = -1;
    for (std::size_t steps = 0; steps <= faces_.size(); ++steps) {
        random_ ^= random_ << 13;
        random_ ^= random_ >> 17;
        random_ ^= random_ << 5;
        const int start = static_cast<int>(random_ % 3);
        const Tface& f = faces_[face];
        std::int32_t step = -1;
        for (int k = 0; k < 3 && step < 0; ++k) {
            const int i = (start + k) % 3;
            if (f.n[i] != previous && orientation(xy[f.v[i]], xy[f.v[next(i)]], p) > 0) step = f.n[i];
        }
        if (step < 0) return face;
        previous = face;
        face = step;
        if (isGhost(faces_[face])) return face;
    }
    return -1;
}

// Does p lie strictly inside the face's circumcircle; for a ghost, strictly beyond its edge
// or inside the edge itself.
bool TdelaunayMesh::conflicts(const Tface& face, const xyrec& p) const {
    const xyrec& a = xy[face.v[0]];
    const xyrec& b = xy[face.v[1]];
    if (isGhost(face)) {
        const int side = orientation(a, b, p);
        return side < 0 || (side == 0 && strictlyBetween(p, a, b));
    }
    return inCircle(a, xy[face.v[2]], b, p) > 0;  // a, c, b runs anticlockwise
}

void TdelaunayMesh::findCavity(std::int32_t start, const xyrec& p) {
    stamp_ += 2;  // stamp_: in the cavity; stamp_ + 1: tested and outside it
    cavity_.assign(1, start);
    stack_.assign(1, start);
    sides_.clear();
    mark_[start] = stamp_;
    while (!stack_.empty()) {
        const std::int32_t f = stack_.back();
        stack_.pop_back();
        for (int i = 0; i < 3; ++i) {
            const std::int32_t g = faces_[f].n[i];
            if (mark_[g] == stamp_) continue;
            if (mark_[g] != stamp_ + 1 && conflicts(faces_[g], p)) {
                mark_[g] = stamp_;
                cavity_.push_back(g);
                stack_.push_back(g);
            } else {
                mark_[g] = stamp_ + 1;
                sides_.push_back({faces_[f].v[i], faces_[f].v[next(i)], g});
            }
        }
    }
}

// Joins every side of the cavity to the node: the cavity's slots first, then new ones.
void TdelaunayMesh::fillCavity(std::uint32_t node) {
    std::vector<std::int32_t>& slots = cavity_;
    while (slots.size() < sides_.size()) slots.push_back(addFace({{0, 0, 0}, {-1, -1, -1}}));
    for (std::size_t r = 0; r < sides_.size(); ++r) {
        const Tside& s = sides_[r];
        faces_[slots[r]] = {{s.a, s.b, node}, {s.outside, -1, -1}};
        startsAt_[slotOf(s.a)] = slots[r];
        Tface& outside = faces_[s.outside];
        for (int j = 0; j < 3; ++j)
            if (outside.v[j] == s.b && outside.v[next(j)] == s.a) outside.n[j] = slots[r];
    }
    for (std::size_t r = 0; r < sides_.size(); ++r) {
        const std::int32_t following = startsAt_[slotOf(sides_[r].b)];
        faces_[slots[r]].n[1] = following;
        faces_[following].n[2] = slots[r];
    }
    for (std::size_t r = 0; r < sides_.size(); ++r) {
        Tface& face = faces_[slots[r]];
        if (face.v[0] != ghost && face.v[1] != ghost) last_ = slots[r];
        putGhostLast(face);
    }
}

bool TdelaunayMesh::insert(std::uint32_t node) {
    const xyrec& p = xy[node];
    const std::int32_t start = locate(p);
    if (start < 0) return false;
    const Tface& found = faces_[start];
    if (!isGhost(found) && (xy[found.v[0]] == p || xy[found.v[1]] == p || xy[found.v[2]] == p)) return false;
    findCavity(start, p);
    if (sides_.size() != cavity_.size() + 2) return false;  // not a disc: only overflowing tests do that
    fillCavity(node);
    return true;
}

std::vector<std::uint32_t> spatialOrder(const Txyvalues& xy, std::vector<std::uint32_t> nodes) {
    if (nodes.empty()) return nodes;
    double minx = xy[nodes[0]].x, maxx = minx, miny = xy[nodes[0]].y, maxy = miny;
    for (const std::uint32_t i : nodes) {
        minx = std::min(minx, xy[i].x), maxx = std::max(maxx, xy[i].x);
        miny = std::min(miny, xy[i].y), maxy = std::max(maxy, xy[i].y);
    }
    const double span = std::max(maxx - minx, maxy - miny);
    const double scale = span > 0 ? 65535 / span : 0;
    const auto cell = [scale](double offset) {
        return static_cast<std::uint32_t>(std::clamp(offset * scale, 0.0, 65535.0));
    };
    std::vector<std::uint64_t> keyed(nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const xyrec& p = xy[nodes[k]];
        keyed[k] = (std::uint64_t{hilbertKey(cell(p.x - minx), cell(p.y - miny))} << 32) | nodes[k];
    }
    // A stable radix sort on the key, a byte at a time: equal keys keep the order of nodes.
    std::vector<std::uint64_t> sorted(keyed.size());
    for (int shift = 32; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const std::uint64_t k : keyed) ++start[((k >> shift) & 255) + 1];
        for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (const std::uint64_t k : keyed) sorted[start[(k >> shift) & 255]++] = k;
        keyed.swap(sorted);
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) nodes[k] = static_cast<std::uint32_t>(keyed[k]);
    return nodes;
}
