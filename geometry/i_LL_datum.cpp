#include "geometry/i_LL_datum.h"

void Tdatum::setfactor(double value) {
    sfactor = value;
    scaled = param;
    scaled.a = param.a * value;
    scaled.b = param.b * value;
    scaled.e2 = scaled.a > 0 ? (scaled.a * scaled.a - scaled.b * scaled.b) / (scaled.a * scaled.a) : 0;
}
