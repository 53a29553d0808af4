/*
 * Applies the chosen resampling method in place to the shape of a line or polygon, through the
 * shared geometry toolbox.
 */
#include "vector_tools/p_vecResample.h"

#include "foundation/i_base_units.h"
#include "geometry/i_Geom.h"

// The position of a term is the method number that apply switches on, so the order must match.
const char* const kResampleTerms[kResampleMethods] = {"Delete segments shorter than", "Resample with maximum length",
                                                      "Divide segments longer than", "Make right-angles"};

void TvecResampleRules::typeLength(const std::string& text) { value = units->LinearValue(text); }

void TvecResampleRules::apply(int obType, TpolyXyValues& shape) const {
    if (obType != 2 && obType != 6) return;
    // Tested before the length, so that right angles also work with a length of 0.
    if (method == kMakeRightAngles) {
        sharedToolbox().MakeSquare(shape);
        return;
    }
    if (value <= 0) return;
    for (Txyvalues& part : shape) {
        switch (method) {
            case 0: sharedToolbox().removeShortSegments(part, value); break;
            case 1: sharedToolbox().resample(part, value); break;
            case 2: sharedToolbox().resampleWithoutloss(part, value); break;
            default: break;
        }
    }
}
