#pragma once
// Bitmap compositing (os.blend).
#include "foundation/i_base_types.h"

class Tblend : public TObject {};
