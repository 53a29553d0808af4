#pragma once
// Trigonometry and tolerant comparisons (global trig).
#include "foundation/i_base_types.h"

class Ttrig : public TObject {};

extern Ttrig* trig;
