#pragma once
// The list operations on geometry records and growable arrays (global util).
#include "foundation/i_base_types.h"

class Tutil : public TObject {};

extern Tutil* util;
