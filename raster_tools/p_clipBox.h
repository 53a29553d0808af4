#pragma once
// The clip page's box: four edges in map metres over a calibrated image, set by typing
// (kept the right way round), by dragging edges on the preview, or from the polygons of a
// drawing; and the plan of the clipped image it gives.
//
// Rules:
// - A typed edge is taken only when the box stays the right way round (west of east, south
//   of north, strictly); dragging keeps no such rule, so a plan turns the box the right way
//   round first.
// - Painting and planning cut the box back to the image's extent.
// - A plan's size, shift and corner come from the box at mp metres a pixel: its width and
//   height rounded, the shift of the image into it rounded, the corner the box's south-west
//   corner. An empty box is refused ("Invalid values"), one beyond the image limit ("too
//   large") before anything is made.
#include <string>

class TgobArray;

struct TmapBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // west, south, east, north
    bool empty() const { return !(x1 < x2) || !(y1 < y2); }
    bool operator==(const TmapBox&) const = default;
};

// The edges in the order the page's edits show them.
enum class TclipEdge { west, south, east, north };

// The box hit test's parts (Tos::hitbox): the edges dragged together.
namespace clipHit {
constexpr int north = 1, west = 2, south = 4, east = 8, inside = 512;
}

// The clipped image: its size, where the source's top-left pixel falls in it (the source is
// drawn shiftx left and shifty up), and its georeference.
struct TclipPlan {
    int width = 0, height = 0;
    int shiftx = 0, shifty = 0;
    double x1 = 0, y1 = 0, mp = 0;
};

class TclipBox {
public:
    // The box becomes the image's extent.
    void open(const TmapBox& imageExtent, double metresPerPixel);
    double edge(TclipEdge e) const;
    // The typed edge in metres; false, the box unchanged, when it would put the box the
    // wrong way round or is not a number.
    bool setEdge(TclipEdge e, double metres);
    // The edges named in `over` follow the mouse from (downx, downy) to (x, y) at ppp image
    // pixels a preview pixel: west then east move east, north then south move north; the
    // remembered position takes the mouse's x or y after each. The edges moved.
    int drag(int over, int x, int y, int& downx, int& downy, double ppp);
    // Each edge beyond the image moved onto the image's edge.
    void cutBack();
    // The clip of the box, turned the right way round and cut back first.
    bool plan(TclipPlan& result, std::string& why);

    TmapBox box, extent;
    double mp = 1;
};

// An edge typed in the current linear unit (units): taken as setEdge takes it; a text that is
// not a number is ignored.
bool typedEdge(TclipBox& clip, TclipEdge e, const std::string& text);

// The box of polygons: of every vertex of the polygons (type 6), held into the extent; the
// extent itself when inverted. Empty when there are no polygons and it is not inverted.
TmapBox polygonClipBox(const TgobArray* polygons, const TmapBox& extent, bool inverted);
