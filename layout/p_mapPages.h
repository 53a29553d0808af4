#pragma once
// The map box's property pages made for the edit dialog's tabs: the "Collar" and "Grid"
// pages over the item and its project's map. The collar page redraws its preview whenever
// its tab is chosen, so the other tabs' changes show.
#include "layout/p_furnitureTabTable.h"

class TpageItem;
class Ttab;

namespace plat {
class Control;
}

// The page of that kind over the item, parented to owner; nullptr for pages made elsewhere.
plat::Control* makeMapPage(TfurniturePage page, TpageItem& item, plat::Control* owner);
// A tab was chosen: its page catches up with the item.
void mapPageChosen(Ttab* tab);
