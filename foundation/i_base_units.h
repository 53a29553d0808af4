#pragma once
// The unit system and the formatting of measures (global units).
#include "foundation/i_base_types.h"

class Tunits : public TObject {};

extern Tunits* units;
