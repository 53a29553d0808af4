#pragma once
// Canvas transforms and the clip stack (global tranman).
#include "foundation/i_base_types.h"

class Ttrans : public TObject {};

extern Ttrans* tranman;
