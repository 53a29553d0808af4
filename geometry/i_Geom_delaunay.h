#pragma once
// Incremental Delaunay triangulation (Bowyer-Watson) over a list of nodes.
//
// Beyond the hull the mesh keeps one ghost triangle per hull edge, its third corner a point
// at infinity; a node outside the hull conflicts with the ghosts whose edge it sees, so the
// hull is always complete. A node is found by walking from the last triangle made, and every
// side and circle test is exact, so cocircular, collinear and repeated nodes are safe.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"

class TdelaunayMesh {
public:
    static constexpr std::uint32_t ghost = UINT32_MAX;  // the corner at infinity

    struct Tface {
        std::array<std::uint32_t, 3> v;  // clockwise; a ghost holds ghost in v[2]
        std::array<std::int32_t, 3> n;   // n[i] lies across the side from v[i] to v[i + 1]
    };

    // The nodes must outlive the mesh.
    explicit TdelaunayMesh(const Txyvalues& nodes);

    // Starts from clockwise triangles that meet side to side; false when one has no area.
    bool seed(const std::vector<std::array<std::uint32_t, 3>>& triangles);
    // False when the node coincides with a node of the mesh, or its coordinates are so large
    // that the tests overflow; it is then left out.
    bool insert(std::uint32_t node);

    // Real triangles and ghosts in slot order.
    const std::vector<Tface>& faces() const { return faces_; }
    static bool isGhost(const Tface& face) { return face.v[2] == ghost; }

private:
    struct Tside {  // a side of the cavity, seen from inside
        std::uint32_t a, b;
        std::int32_t outside;
    };

    const Txyvalues& xy;
    std::vector<Tface> faces_;
    std::vector<std::uint32_t> mark_;     // per face: the stamp of the last insertion that tested it
    std::vector<std::int32_t> startsAt_;  // per node (and ghost, last): the new face whose side starts there
    std::vector<std::int32_t> cavity_, stack_;
    std::vector<Tside> sides_;
    std::uint32_t stamp_ = 0;
    std::int32_t last_ = 0;  // a real face near the last node inserted
    std::uint32_t random_ = 2463534242u;

    std::int32_t locate(const xyrec& p);
    bool conflicts(const Tface& face, const xyrec& p) const;
    void findCavity(std::int32_t start, const xyrec& p);
    void fillCavity(std::uint32_t node);
    std::size_t slotOf(std::uint32_t vertex) const { return vertex == ghost ? xy.size() : vertex; }
    std::int32_t addFace(const Tface& face);
};

// The nodes in the order of a Hilbert curve over their extent, nodes of one cell of its
// 65536 x 65536 grid in their given order, so that each node inserted lies near the one before.
std::vector<std::uint32_t> spatialOrder(const Txyvalues& xy, std::vector<std::uint32_t> nodes);
