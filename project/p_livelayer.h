#pragma once
// The live layer (Tlivelayer): the project's one editable vector layer.
#include "vector/i_Dra_layer.h"

class Tlivelayer : public TgobArray {};
