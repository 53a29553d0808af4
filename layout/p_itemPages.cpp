#include "layout/p_itemPages.h"

#include "controls/i_tabs.h"
#include "layout/p_collarPage.h"
#include "layout/p_furnitureEdit.h"
#include "layout/p_legendItemsPage.h"
#include "layout/p_legendOptionPage.h"
#include "layout/p_legendStylePage.h"
#include "layout/p_mapGridPage.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

Tmap* mapOf(const TpageItem& item) { return item.project() ? item.project()->fmap : nullptr; }

}  // namespace

void itemPagesMade(Ttabs& tabs, TfurnitureEdit* state) {
    for (int i = 0; i < tabs.getcount(); ++i) {
        auto* option = dynamic_cast<TlegOptPage*>(tabs.gettab(i)->page());
        if (!option) continue;
        option->ft = &tabs;
        option->applyTabs();
        if (state) state->legendOption = option->rules();
    }
}

void itemPagesRefill(Ttabs& tabs, TpageItem& item, TfurnitureEdit* state) {
    for (int i = 0; i < tabs.getcount(); ++i) {
        plat::Control* page = tabs.gettab(i)->page();
        if (auto* p = dynamic_cast<TMapCollarPage*>(page)) p->setSelected(&item, mapOf(item));
        if (auto* p = dynamic_cast<TMapGridPage*>(page)) p->setSelected(&item);
        if (auto* p = dynamic_cast<TlegOptPage*>(page)) p->setSelected(&item, mapOf(item));
        if (auto* p = dynamic_cast<TlegendPage*>(page)) p->setSelected(&item, mapOf(item));
        if (auto* p = dynamic_cast<TlegendStylePage*>(page)) p->setSelected(&item);
    }
    itemPagesMade(tabs, state);
}

void itemPageChosen(Ttab* tab) {
    if (auto* collar = tab ? dynamic_cast<TMapCollarPage*>(tab->page()) : nullptr) collar->draw();
}
