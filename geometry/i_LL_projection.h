#pragma once
// Base of the world and conic projections: the datum whose ellipsoid they use.
#include "foundation/i_base_types.h"
#include "geometry/i_LL_datum.h"

class TmapProjection : public TObject {
public:
    Tdatums* datums = nullptr;  // the datum list, not owned
    Tdatum* fdatum = nullptr;   // the datum whose ellipsoid the projection uses, not owned
};
