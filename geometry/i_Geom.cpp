// The toolbox global and point equality.
#include "geometry/i_Geom.h"

#include "foundation/i_base_trig.h"

TlineMan* lineman = nullptr;

bool TlineMan::equal(const xyrec& a, const xyrec& b) const { return trig->equal(a, b); }
