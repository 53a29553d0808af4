#pragma once
// What the band patches of ranges share: a band's style made ready for its patch, and the
// arrow between the start and end halves of a point band.
#include <string>

#include "foundation/i_base_types.h"

namespace plat {
class Canvas;
}
class Tbandrec;
class Tstyledef;
class Tstylesetrec;

// Resolves the style numbered stylename ("default" when empty) of ssr into sd for a band of
// a "fill", "line" or "point" range: object type 6, 2 or 1; a point style takes size
// (millimetres, unless 0) and colour (unless -1). False, when the set holds no such style.
bool bandStyle(Tstylesetrec& ssr, const std::string& stylename, const std::string& rangeType, double size,
               TColor colour, Tstyledef& sd);
// A point band whose start and end differ in size, colour or intensity.
bool splitPointBand(const std::string& rangeType, const Tbandrec& band);
// A black arrow pointing right, centred on (x, y), half pixels high.
void patchArrow(plat::Canvas& canvas, int x, int y, int half);
