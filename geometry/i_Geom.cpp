// The toolbox global, its construction and point equality.
#include "geometry/i_Geom.h"

#include "foundation/i_base_trig.h"

TlineMan* lineman = nullptr;

TlineMan::TlineMan() : polyIntersect(std::make_unique<TpolyIntersect>(*this)) {}

TlineMan::~TlineMan() = default;

bool TlineMan::equal(const xyrec& a, const xyrec& b) const { return trig->equal(a, b); }
