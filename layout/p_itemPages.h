#pragma once
// The map box's and the legend's property pages made for the edit dialog's tabs: "Collar"
// and "Grid" over the item and its project's map, "Option", "Legend items" and "Legend
// style" over its legend data. The collar page redraws its preview whenever its tab is
// chosen; the option page disables the other two legend tabs while a predefined legend is
// chosen, and gives the dialog's state the size OK takes.
#include "layout/p_furnitureTabTable.h"

class TfurnitureEdit;
class TpageItem;
class Ttab;
class Ttabs;

namespace plat {
class Control;
}

// The page of that kind over the item, parented to owner; nullptr for pages made elsewhere.
plat::Control* makeItemPage(TfurniturePage page, TpageItem& item, plat::Control* owner);
// Once every tab has its page: the pages that work with the hosting tabs and the dialog's
// state (may be none) are joined to them.
void itemPagesMade(Ttabs& tabs, TfurnitureEdit* state);
// After a definition was imported into the item: every page fills again from it.
void itemPagesRefill(Ttabs& tabs, TpageItem& item, TfurnitureEdit* state);
// A tab was chosen: its page catches up with the item.
void itemPageChosen(Ttab* tab);
