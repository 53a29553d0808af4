#pragma once
// Per-file records: calibrations and aliases of the user's files (global fileMan).
#include "foundation/i_base_types.h"

class TFileMan : public TObject {};

extern TFileMan* fileMan;
