/*
 * Finds pages by their type among the tabs and connects or refreshes them, so the order of the
 * tabs does not matter. A refill hands the item to the pages it recognises and then makes the
 * joins again, because the option page has replaced its rules. Choosing a tab brings only that
 * tab's own page up to date.
 */
#include "layout/p_itemPages.h"

#include "controls/i_preview.h"
#include "controls/i_tabs.h"
#include "layout/p_collarPage.h"
#include "layout/p_filePage.h"
#include "layout/p_furnitureEdit.h"
#include "layout/p_legendItemsPage.h"
#include "layout/p_legendOptionPage.h"
#include "layout/p_legendStylePage.h"
#include "layout/p_locationPage.h"
#include "layout/p_mapGridPage.h"
#include "layout/p_northPage.h"
#include "layout/p_scaleBarPage.h"
#include "layout/p_textPage.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

// Null for an item outside a project; otherwise whatever map the project holds.
Tmap* mapOf(const TpageItem& item) { return item.project() ? item.project()->fmap : nullptr; }

// The text page draws on the preview of the "Preview" tab.
void joinTextPreview(Ttabs& tabs) {
    TtextPage* text = nullptr;
    TpreviewBox* preview = nullptr;
    for (int i = 0; i < tabs.getcount(); ++i) {
        plat::Control* page = tabs.gettab(i)->page();
        if (auto* p = dynamic_cast<TtextPage*>(page)) text = p;
        if (auto* p = dynamic_cast<TpreviewBox*>(page)) preview = p;
    }
    if (text && preview) text->setPreview(preview);
}

}  // namespace

void itemPagesMade(Ttabs& tabs, TfurnitureEdit* state) {
    joinTextPreview(tabs);
    for (int i = 0; i < tabs.getcount(); ++i) {
        auto* option = dynamic_cast<TlegOptPage*>(tabs.gettab(i)->page());
        if (!option) continue;
        option->ft = &tabs;
        // applyTabs does nothing until ft is set, so the tabs are handed over first.
        option->applyTabs();
        // The page keeps ownership of these rules; they are null for an item without legend data
        // and are destroyed at the page's next setSelected.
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
        if (auto* p = dynamic_cast<TscaleBarPage*>(page)) p->setSelected(&item);
        if (auto* p = dynamic_cast<TnorthPage*>(page)) p->setSelected(&item);
        if (auto* p = dynamic_cast<Tfilepage*>(page)) p->setSelected(&item);
        if (auto* p = dynamic_cast<TtextPage*>(page)) p->setSelected(&item);
        if (auto* p = dynamic_cast<TlocPage*>(page)) p->setSelected(&item);
    }
    // setSelected gave the option page new rules, so the pointer in the state has to be taken
    // again.
    itemPagesMade(tabs, state);
}

void itemPageChosen(Ttab* tab) {
    plat::Control* page = tab ? tab->page() : nullptr;
    // A null tab or page makes each cast null, so nothing is drawn.
    if (auto* collar = dynamic_cast<TMapCollarPage*>(page)) collar->draw();
    if (auto* file = dynamic_cast<Tfilepage*>(page)) file->refreshPreview();
    if (auto* preview = dynamic_cast<TpreviewBox*>(page)) preview->redraw();
}
