#pragma once
// Regions of 1-bit masks and the pixel walk round a region, exact to the pixel.
//
// maskRegion: the set pixels (index 1, leftmost pixel the top bit), each row run [a, b) added
// as the rectangle (a, y) to (b + 1, y + 2): one pixel wider and taller. traceRegion fills the
// canvas with index 0, sets the region's frame (MonoRegion::frame) to 1 and walks it: from each
// set pixel met row by row within the region's box, heading up, it tries the headings d, d + 1,
// d + 2, d + 3 (0 right, 1 down, 2 left, 3 up) into set pixels inside the box, and after a step
// in heading h goes on from d = h + 3, until it is back at the start. A walk that meets a dead
// end, or takes more than four steps a pixel of the box, is dropped, as is a ring of fewer than
// four points; the pixels of a kept ring are cleared so that they start no other. A region
// reaching past the canvas's right or bottom edge is traced whole on a larger scratch canvas;
// pixels left of or above the canvas are not traced.
#include <vector>

#include "platform/bitmap.h"
#include "platform/mono_region.h"
#include "platform/rect.h"
#include "platform/region.h"

namespace plat {

// Empty for a bitmap that is not 1-bit or has no set pixel.
MonoRegion maskRegion(const Bitmap& mask);
// The pixels of a region as runs of rows.
MonoRegion monoRegion(const Region& region);
// The closed rings round the region, its first point repeated at the end. False, rings left
// as they were, when the region's box is empty or the canvas is not 1-bit.
bool traceRegion(Bitmap& canvas, const MonoRegion& region, std::vector<std::vector<Point>>& rings);

}  // namespace plat
