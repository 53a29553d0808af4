#pragma once
// The drag geometry of page items, which draws nothing: the edges a drag moves, the 1 mm
// snap grid, a rectangle dragged on the page as a box, and whether a release opens the
// item's editor.
//
// Rules:
// - Box values are millimetres relative to the parent's top-left corner, top measured
//   downwards; pixels become millimetres by the page view's millimetres per pixel.
// - Every rounding is halves to the even number.

// Hit codes of a box: edges (summed at corners) and inside; 0 is outside.
namespace boxHit {
constexpr int top = 1, left = 2, bottom = 4, right = 8, inside = 512;
}

// The drag of a box's edges or of the whole box by the edit tool.
class TboxDrag {
public:
    static constexpr int threshold = 4;  // pixels per axis before the box follows
    static constexpr double snapMM = 1;  // the grid

    void startDrag() { xmoved_ = ymoved_ = false; }
    bool moved() const { return xmoved_ || ymoved_; }
    // Applies the movement since the last call to the edges the hit code names (exactly
    // inside moves the whole box); an axis follows once it passed the threshold, and its
    // down pixel then takes the cursor's. No snapping, no limits.
    void adjustbox(double& leftmm, double& topmm, double& widthmm, double& heightmm, int& downx, int& downy,
                   int cursorx, int cursory, int hit, double mmPerPixel);
    // A release of a drag that began with the hit code opens the editor: a click inside,
    // away from every edge, that never passed the threshold. Any other release only snaps.
    bool opensEditor(int hit) const { return hit == boxHit::inside && !moved(); }
    // Each value to the nearest multiple of the grid.
    static void snapbox(double& leftmm, double& topmm, double& widthmm, double& heightmm);

private:
    bool xmoved_ = false, ymoved_ = false;
};

// A rectangle dragged between two page points (millimetres, y up from the bottom of a
// page pageHeightMM high) as a box relative to a parent whose top-left corner lies at
// (parentX, parentY) mm, snapped.
struct TboxMM {
    double leftmm = 0, topmm = 0, widthmm = 0, heightmm = 0;
};
TboxMM draggedBox(double wx1, double wy1, double wx2, double wy2, double pageHeightMM, double parentX,
                  double parentY);
