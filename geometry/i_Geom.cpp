// The toolbox global, its construction and point equality.
#include "geometry/i_Geom.h"

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom_clip.h"

TlineMan* lineman = nullptr;

TlineMan& sharedToolbox() {
    if (!lineman) lineman = new TlineMan();
    return *lineman;
}

namespace {

// The end of the run frees the clipper and then the toolbox.
struct TgeomUnitEnd {
    ~TgeomUnitEnd() {
        delete clipper;
        clipper = nullptr;
        delete lineman;
        lineman = nullptr;
    }
} geomUnitEnd;

}  // namespace

TlineMan::TlineMan()
    : polyIntersect(std::make_unique<TpolyIntersect>(*this)), curve(std::make_unique<Tsinuous>()) {
    if (!clipper) clipper = new Tclipper();
}

TlineMan::~TlineMan() = default;

bool TlineMan::equal(const xyrec& a, const xyrec& b) const { return trig->equal(a, b); }
