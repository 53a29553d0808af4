#pragma once
// Base of the world and conic projections: the datum whose ellipsoid they use.
#include "geometry/i_LL_datum.h"
#include "geometry/i_LL_origin.h"

class TmapProjection : public TprojOrigin {
public:
    Tdatums* datums = nullptr;  // the datum list, not owned
    Tdatum* fdatum = nullptr;   // the datum whose ellipsoid the projection uses, not owned
};
