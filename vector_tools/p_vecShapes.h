#pragma once
// The preview's shapes of the analysis dialogs: an object's parts as canvas pixels, filled as
// one polygon with holes, outlined or tinted, and points as circles.
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

namespace plat {
class Canvas;
}
class Tgob;
class Tview;

struct TscreenParts {
    std::vector<plat::Point> points;
    std::vector<int> counts;  // points per part
};

// The parts in pixels of the view; false when none shows.
bool screenParts(const Tview& view, TpolyXyView xy, TscreenParts& out);
// A polygon's parts filled with the canvas's brush (opacity below 100 tints), outlined with its pen.
void fillParts(plat::Canvas& canvas, const TscreenParts& parts, double opacity = 100);
// The object in the colour: a point as a circle of the radius (pixels), a line as its first
// part, a polygon its outline over a tint of the opacity; other types not at all.
void drawInColour(plat::Canvas& canvas, const Tview& view, const Tgob& gob, TColor colour, int radius, double opacity);
