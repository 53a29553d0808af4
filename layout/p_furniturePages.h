#pragma once
// The property pages of the furniture edit dialog's tabs, one row a page: each made with the
// tab page as owner and given its item, which it writes into at once. A page still to come
// is an empty page.
#include "foundation/i_base_types.h"
#include "layout/p_furnitureTabTable.h"

class TpageItem;
namespace plat {
class Control;
}

plat::Control* makeFurniturePage(TfurniturePage page, TObject* owner, TpageItem& item);
