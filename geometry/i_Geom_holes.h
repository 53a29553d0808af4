#pragma once
// The holes of a polygon shared out between the faces a cut makes of it.
#include <cstddef>

#include "geometry/i_Geom.h"

// Hands each hole of poly (its rings after the first, but ring `skip`) to `inside` when its
// first point lies in loop, else to `outside`; an empty hole goes to `outside`.
void sortHoles(const TlineMan& man, TpolyXyView poly, const Txyvalues& loop, TpolyXyValues& inside,
               TpolyXyValues& outside, std::size_t skip = 0);
