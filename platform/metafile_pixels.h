#pragma once
// Plain drawing straight into the 32-bit pixels a canvas lends, for the metafile player's
// common records: polygons filled by the odd-even or the winding rule (pixels whose centres
// lie inside) and lines one pixel wide (each segment without its last pixel, as GDI draws
// them), in one opaque colour, cut to the clip rectangles. Points are device pixels.
// Platform sources only.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/rect.h"

namespace plat {

class PixelPainter {
public:
    // Borrows the canvas's pixels, clipped to box as well; false when the canvas lends none.
    bool begin(Canvas& canvas, const Rect& box);
    // Draws into lent pixels clipped to box, and only rows firstRow .. endRow - 1 of them: each
    // pixel there as drawing the whole box would set it.
    void begin(const Canvas::DirectPixels& pixels, const Rect& box, int firstRow, int endRow);
    void fillPolygon(const PointF* points, int count, bool winding, std::uint32_t pixel) {
        fillRings(points, &count, 1, winding, pixel);
    }
    // Rings of counts[0], counts[1] ... consecutive points filled as one.
    void fillRings(const PointF* points, const int* counts, int rings, bool winding, std::uint32_t pixel);
    // The segments through the points, and back to the first when closed.
    void polyline(const PointF* points, int count, bool closed, std::uint32_t pixel);

    struct Box {
        double left, top, right, bottom;  // all included
        bool holds(PointF p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    };

private:
    struct Edge {
        double top, x, slope;  // x at the top, and its change a row down
        int direction;
        int firstRow, endRow;  // the rows it crosses, at their centres
        int at;                // the column where it crosses the row being filled
        // The first pixel of row y whose centre lies at or right of the edge, within the bounds.
        int column(int y, const Rect& bounds) const;
    };
    void span(int y, int x0, int x1, std::uint32_t pixel);
    // The segment cut to the line box, then walked.
    void line(PointF from, PointF to, std::uint32_t pixel);
    // The pixels from one to the other, the last left out.
    void walk(Point from, Point to, std::uint32_t pixel);
    void walkClipped(Point from, Point to, std::uint32_t pixel);  // through several clip rectangles
    void walkRows(Point from, Point to, std::uint32_t pixel);     // into the rows drawn only
    // The edges of the rings that cross rows y0 .. y1 - 1, by their first row.
    void makeEdges(const PointF* points, const int* counts, int rings, int y0, int y1);
    // Pixels from the one column up to the other (in either order) of row y.
    void fillBetween(int y, int x0, int x1, std::uint32_t pixel);
    // Fills rows y .. end - 1 between the crossings of the active edges.
    void fillRows(int y, int end, bool winding, std::uint32_t pixel);

    Canvas::DirectPixels px;
    std::vector<Rect> clip;   // cut to the rows drawn
    Rect bounds;              // of clip
    bool single = false;      // one clip rectangle over all rows
    int top = 0, bottom = 0;  // the rows drawn
    Box lineBox;              // the points whose pixels lie in the bounds over all rows
    std::vector<Edge> edges;
    std::vector<Edge*> active;  // the edges crossing the row
    std::vector<Point> corners;  // a polyline's points as pixels
};

}  // namespace plat
