#include "foundation/i_Font.h"

TfontMan* fontman = nullptr;
