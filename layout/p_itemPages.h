#pragma once
// The property pages (made by p_furniturePages) joined to the edit dialog's tabs: the collar
// and file pages redraw their previews whenever their tab is chosen; the option page
// disables the other two legend tabs while a predefined legend is chosen, and gives the
// dialog's state the size OK takes; a text item's "Style" tab draws on its "Preview" tab.
#include "layout/p_furnitureTabTable.h"

class TfurnitureEdit;
class TpageItem;
class Ttab;
class Ttabs;

namespace plat {
class Control;
}

// Once every tab has its page: the pages that work with the hosting tabs and the dialog's
// state (may be none) are joined to them.
void itemPagesMade(Ttabs& tabs, TfurnitureEdit* state);
// After a definition was imported into the item: every page fills again from it.
void itemPagesRefill(Ttabs& tabs, TpageItem& item, TfurnitureEdit* state);
// A tab was chosen: its page catches up with the item.
void itemPageChosen(Ttab* tab);
