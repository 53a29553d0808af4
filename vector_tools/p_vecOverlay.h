#pragma once
// The overlay of two sets of polygons (Toverlay), the state of the Intersect dialog: set A
// from the frame's layers, set B from a drawing, the pieces their boundaries cut together
// with, per piece, the first polygon of A and of B holding its seed, the condition that
// selects pieces, and the result's columns and values for saving.
//
// Rules:
// - A piece's X (Y) is the index of the first polygon of A (B) whose area holds a point well
//   inside the piece (interiorPoint: not its label seed, which may lie on an edge), -1 for
//   none; a piece in an A hole has X = -1.
// - New pieces are all unselected (state 0): a condition is applied only by choose.
// - One row of kOverlayConditions per condition; a selected piece has state 3.
// - prepareResult takes its columns by the condition: A's (1, 3), B's (2, 4), A's then the
//   names of B that A lacks (5 to 7), none (0); a piece's values come from B, then from A
//   under the same names, so that A's win; style and caption from A, else from B. Without
//   columns a piece keeps what the assembly gave it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vector/i_Dra_layer.h"

class TgobArrays;

// A condition of the list: its item's term (interface group "actions"), its id and its test
// of a piece's indices.
struct ToverlayCondition {
    const char* item;
    std::uint32_t id;
    bool (*holds)(int x, int y);
};
extern const ToverlayCondition kOverlayConditions[8];
// The condition of the id; none for an unknown id.
const ToverlayCondition* overlayCondition(std::uint32_t id);

// The indices of one piece in A and B.
struct ToverlayIndex {
    std::int32_t x = -1, y = -1;
};

// A point inside the polygon's rings clear of their edges: the middle of the widest span of a
// scan line that meets no vertex.
xyrec interiorPoint(TpolyXyView rings);

// The membership of a piece, for its fill: in both, in A only, in B only, in neither.
enum class ToverlayMembership { both, onlyA, onlyB, neither };
ToverlayMembership membership(const ToverlayIndex& index);

class Toverlay {
public:
    Toverlay();
    ~Toverlay();
    Toverlay(const Toverlay&) = delete;
    Toverlay& operator=(const Toverlay&) = delete;

    // Set A: a copy of the only layer, or all layers merged (columns by name). The pieces
    // follow it when set B is there.
    void setA(TgobArrays& layers);
    // Set B read from a drawing (empty when it yields nothing), then the pieces made.
    void setB(const std::string& drawing);
    // Set B as given, then the pieces made.
    void setB(std::unique_ptr<TgobArray> layer);
    // Cuts A and B into pieces and finds their indices; every piece unselected.
    void cut();
    // Marks the pieces the condition selects (state 3), the others 0; false for an unknown id.
    bool choose(std::uint32_t id);
    // Sets the pieces' columns, values, style numbers and captions for the condition chosen.
    void prepareResult();
    int selectedCount() const;

    TgobArray ga;                   // set A
    std::unique_ptr<TgobArray> ga2;  // set B; none until chosen
    std::unique_ptr<TgobArray> ga3;  // the pieces; none until set B is chosen
    std::vector<ToverlayIndex> indices;
    std::uint32_t choice = 0;
    TNotifyEvent onPercent;  // the tidier's progress

private:
    void fillValues(Tgob& piece, const ToverlayIndex& index);
};
