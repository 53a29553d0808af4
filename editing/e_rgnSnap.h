#pragma once
// Snapping brushed outlines to their neighbours (TrgnSnap), owned by the stroke engine.
//
// snap(g, M, idList, ...) moves the traced rings of polygon M onto the rings of the polygons
// of idList: vertices within 2 pixels of the map view (2 x rawmp) are projected onto the
// nearest neighbour ring, each stretch along a neighbour is replaced by the neighbour's own
// vertices between the places where the outline joins and leaves it (both inserted into the
// neighbour when they fall inside a segment), corners where the outline passes from one
// neighbour to another are found on both, the free stretches are tidied (minimum segment
// 4 x rawmp), and the pieces are stitched back into polygons. The neighbours' rings are
// oriented first: ring 0 positive, holes negative and closed.
//
// - A ring whose every vertex went to the single neighbour becomes that neighbour's ring
//   reversed, and the snapping ends there.
// - When no corner is found between two neighbours the result is false and every ring keeps
//   its vertex-snapped positions; nothing is stitched.
// - Stitching into several polygons keeps those of area above 1: the first replaces M's
//   rings, each later one is a new polygon inheriting M's attributes, with data id M's plus its
//   place in the list and that id as its caption; its index goes to newIds.
// - A failure while filling in a stretch reports "fill-in" and the walk goes on.
//
// snapTool(g, downx, downy, upx, upy): the snap tool's line from the press to the release.
// Both ends must hit exactly one polygon each; a line inside one polygon snaps it onto every
// other polygon whose box meets its box grown by the line's length, else the press polygon is
// snapped onto the release polygon, within the line's length. True when anything moved.
#include "foundation/i_base_records.h"
#include "topology/p_cut2_precise.h"
#include "editing/e_tidyLine.h"

class TgobArray;

class TrgnSnap {
public:
    // Snaps polygon M of g onto the polygons idList names (others are passed over); rawmp is
    // the map view's world units per pixel at the press. New polygons are appended to newIds.
    bool snap(TgobArray& g, int M, const TiList& idList, double rawmp, TiList& newIds);
    bool snapTool(TgobArray& g, double downx, double downy, double upx, double upy);

private:
    class Twalk;

    TpreciseIntersection pri;
    TTidyLine tidyLine;
};
