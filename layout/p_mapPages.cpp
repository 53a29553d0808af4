/*
 * Builds the property page for a page kind and hands it the item; the collar page also gets the
 * project's map, or null without a project.
 */
#include "layout/p_mapPages.h"

#include "controls/i_tabs.h"
#include "layout/p_collarPage.h"
#include "layout/p_mapGridPage.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

plat::Control* makeMapPage(TfurniturePage page, TpageItem& item, plat::Control* owner) {
    switch (page) {
        case TfurniturePage::collar: {
            auto* p = new TMapCollarPage(owner);
            p->setSelected(&item, item.project() ? item.project()->fmap : nullptr);
            return p;
        }
        case TfurniturePage::grid: {
            auto* p = new TMapGridPage(owner);
            p->setSelected(&item);
            return p;
        }
        default: return nullptr;
    }
}

void mapPageChosen(Ttab* tab) {
    // A null tab or another kind of page gives a null pointer here, so nothing is redrawn.
    if (auto* collar = tab ? dynamic_cast<TMapCollarPage*>(tab->page()) : nullptr) collar->draw();
}
