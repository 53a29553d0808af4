#pragma once
// Plain drawing straight into the 32-bit pixels a canvas lends, for the metafile player's
// common records: polygons filled by the odd-even or the winding rule (pixels whose centres
// lie inside) and lines one pixel wide (each segment without its last pixel, as GDI draws
// them), in one opaque colour, cut to the clip rectangles. Points are device pixels.
// Platform sources only.
#include <QPointF>

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace plat {

class PixelPainter {
public:
    // Borrows the canvas's pixels, clipped to box as well; false when the canvas lends none.
    bool begin(Canvas& canvas, const Rect& box);
    void fillPolygon(const QPointF* points, int count, bool winding, std::uint32_t pixel) {
        fillRings(points, &count, 1, winding, pixel);
    }
    // Rings of counts[0], counts[1] ... consecutive points filled as one.
    void fillRings(const QPointF* points, const int* counts, int rings, bool winding, std::uint32_t pixel);
    // The segments through the points, and back to the first when closed.
    void polyline(const QPointF* points, int count, bool closed, std::uint32_t pixel);

private:
    void span(int y, int x0, int x1, std::uint32_t pixel);
    void line(QPointF from, QPointF to, std::uint32_t pixel);

    Canvas::DirectPixels px;
    std::vector<Rect> clip;
    Rect bounds;  // of clip
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    struct Edge {
        double top, bottom, x, slope;  // x at the top, and its change a row down
        int direction;
    };
    std::vector<Edge> edges;
};

}  // namespace plat
