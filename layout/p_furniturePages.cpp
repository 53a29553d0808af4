#include "layout/p_furniturePages.h"

#include <map>

#include "controls/i_Edit.h"
#include "layout/p_marginTextPage.h"
#include "layout/p_panelPage.h"
#include "layout/p_sizePages.h"

namespace {

using Tmaker = plat::Control* (*)(TObject* owner, TpageItem& item);

template <class Page>
plat::Control* made(TObject* owner, TpageItem& item) {
    auto* page = new Page(owner);
    page->setSelected(&item);
    return page;
}

const std::map<TfurniturePage, Tmaker>& makers() {
    static const std::map<TfurniturePage, Tmaker> table = {
        {TfurniturePage::marginText, made<TMapTextPage>},
        {TfurniturePage::panel, made<TpanelStylePage>},
        {TfurniturePage::size, made<TsizePage>},
    };
    return table;
}

}  // namespace

plat::Control* makeFurniturePage(TfurniturePage page, TObject* owner, TpageItem& item) {
    const auto it = makers().find(page);
    return it == makers().end() ? new TownedControl(owner) : it->second(owner, item);
}
