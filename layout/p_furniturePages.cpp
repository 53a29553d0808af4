#include "layout/p_furniturePages.h"

#include <map>

#include "controls/i_Edit.h"
#include "layout/p_collarPage.h"
#include "layout/p_legendItemsPage.h"
#include "layout/p_legendOptionPage.h"
#include "layout/p_legendStylePage.h"
#include "layout/p_mapGridPage.h"
#include "layout/p_marginTextPage.h"
#include "layout/p_northPage.h"
#include "layout/p_panelPage.h"
#include "layout/p_scaleBarPage.h"
#include "layout/p_sizePages.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

using Tmaker = plat::Control* (*)(TObject* owner, TpageItem& item);

template <class Page>
plat::Control* made(TObject* owner, TpageItem& item) {
    auto* page = new Page(owner);
    page->setSelected(&item);
    return page;
}

// Pages over the item and its project's map.
template <class Page>
plat::Control* madeOnMap(TObject* owner, TpageItem& item) {
    auto* page = new Page(owner);
    page->setSelected(&item, item.project() ? item.project()->fmap : nullptr);
    return page;
}

const std::map<TfurniturePage, Tmaker>& makers() {
    static const std::map<TfurniturePage, Tmaker> table = {
        {TfurniturePage::marginText, made<TMapTextPage>},
        {TfurniturePage::panel, made<TpanelStylePage>},
        {TfurniturePage::size, made<TsizePage>},
        {TfurniturePage::collar, madeOnMap<TMapCollarPage>},
        {TfurniturePage::grid, made<TMapGridPage>},
        {TfurniturePage::legendOption, madeOnMap<TlegOptPage>},
        {TfurniturePage::legendItems, madeOnMap<TlegendPage>},
        {TfurniturePage::legendStyle, made<TlegendStylePage>},
        {TfurniturePage::scaleBar, made<TscaleBarPage>},
        {TfurniturePage::north, made<TnorthPage>},
    };
    return table;
}

}  // namespace

plat::Control* makeFurniturePage(TfurniturePage page, TObject* owner, TpageItem& item) {
    const auto it = makers().find(page);
    return it == makers().end() ? new TownedControl(owner) : it->second(owner, item);
}
