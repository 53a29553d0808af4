#pragma once
// The font manager: font measures and text placing (global fontman).
#include "foundation/i_base_types.h"

class TfontMan : public TObject {};

extern TfontMan* fontman;
