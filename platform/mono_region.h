#pragma once
// A region over 1-bit images, exact to the pixel: per row, the sorted runs of pixels it holds
// (left inclusive, right exclusive). It stands in for GDI regions where an engine depends on
// every pixel: rectangles unioned in, the bounding box, and the frame of width 1 and height 1
// (the region's pixels with one of their eight neighbours outside it, so that the frame of a
// hole or of a slanting edge is connected side to side).
#include <utility>
#include <vector>

#include "platform/rect.h"

namespace plat {

class Bitmap;

class MonoRegion {
public:
    bool isEmpty() const { return rows.empty(); }
    // Adds the pixels of the rectangle (right and bottom just outside); an empty one adds none.
    void addRect(const Rect& rect);
    bool contains(int x, int y) const;
    // The smallest rectangle holding the region (right and bottom just outside); an empty one
    // for an empty region.
    Rect boundingBox() const;
    // Sets the pixels of the frame to the colour-table index (0 or 1) in a 1-bit bitmap,
    // clipped to it; nothing for other formats.
    void frame(Bitmap& bitmap, int index) const;

private:
    using Runs = std::vector<std::pair<int, int>>;
    const Runs* runsAt(int y) const;
    Runs& rowAt(int y);

    int top = 0;             // the row of rows[0]
    std::vector<Runs> rows;  // empty runs only between rows that hold pixels
};

}  // namespace plat
