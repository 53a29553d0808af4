#include "editing/e_rgnSnap.h"

#include "vector/i_Dra_layer.h"

bool TrgnSnap::snap(TgobArray&, int, const TiList&, double, TiList&) { return false; }

bool TrgnSnap::snapTool(TgobArray&, double, double, double, double) { return false; }
