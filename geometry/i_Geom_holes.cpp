// Sharing out the holes of a polygon between the faces cut from it.
#include "geometry/i_Geom_holes.h"

void sortHoles(const TlineMan& man, TpolyXyView poly, const Txyvalues& loop, TpolyXyValues& inside,
               TpolyXyValues& outside, std::size_t skip) {
    for (std::size_t r = 1; r < poly.size(); ++r) {
        if (r == skip) continue;
        const bool in = !poly[r].empty() && man.inLoop(poly[r][0].x, poly[r][0].y, loop);
        (in ? inside : outside).push_back(poly[r]);
    }
}
