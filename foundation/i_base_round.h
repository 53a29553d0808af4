#pragma once
// To a whole number as every conversion of the program rounds: halves to the even one.
#include <cmath>

inline int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
