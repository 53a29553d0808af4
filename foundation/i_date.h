#pragma once
// The date manager: Julian dates, date strings and time zones (global dateman).
#include "foundation/i_base_types.h"

class TdateMan : public TObject {};

extern TdateMan* dateman;
