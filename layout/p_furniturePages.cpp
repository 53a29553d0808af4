/*
 * Builds the property page for a tab by looking up its page kind in a table of maker functions.
 * Each maker creates the page under the given owner and, except for the preview, hands it the item
 * at once, so the page comes back already bound to what it edits. The makers share one signature;
 * what differs is whether a page also needs the project's map or a set of file types.
 */
#include "layout/p_furniturePages.h"

#include <map>

#include "controls/i_Edit.h"
#include "controls/i_preview.h"
#include "layout/p_collarPage.h"
#include "layout/p_filePage.h"
#include "layout/p_legendItemsPage.h"
#include "layout/p_legendOptionPage.h"
#include "layout/p_legendStylePage.h"
#include "layout/p_locationPage.h"
#include "layout/p_mapGridPage.h"
#include "layout/p_marginTextPage.h"
#include "layout/p_northPage.h"
#include "layout/p_panelPage.h"
#include "layout/p_scaleBarPage.h"
#include "layout/p_sizePages.h"
#include "layout/p_textPage.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

using Tmaker = plat::Control* (*)(TObject* owner, TpageItem& item);

// Each instantiation is a plain function that fits Tmaker, so a page class can go straight into
// the table if it is constructed from an owner and its setSelected takes the item's pointer.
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
    // An item without a project still gets its page, with a null map.
    page->setSelected(&item, item.project() ? item.project()->fmap : nullptr);
    return page;
}

// The file page over the file types of the item's type.
plat::Control* madeForFiles(TObject* owner, TpageItem& item) {
    // The file types come from the item's type, so one page class serves them all: a metafile item
    // (type 8) gets only 18, a Word item (15) gets 32 and 160.
    auto* page = new Tfilepage(owner, furnitureFileTypes(item.fType));
    page->setSelected(&item);
    return page;
}

// The preview of a text item's "Preview" tab, which its "Style" tab draws on (p_itemPages).
plat::Control* madePreview(TObject* owner, TpageItem&) { return new TpreviewBox(dynamic_cast<plat::Control*>(owner)); }

// Built on the first call and shared afterwards. A new page kind needs a row here to get its own
// page.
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
        {TfurniturePage::file, madeForFiles},
        {TfurniturePage::text, made<TtextPage>},
        {TfurniturePage::preview, madePreview},
        {TfurniturePage::location, made<TlocPage>},
    };
    return table;
}

}  // namespace

// A page kind without a row gives an empty control instead of null, so the caller can put the
// result into a tab unchecked.
plat::Control* makeFurniturePage(TfurniturePage page, TObject* owner, TpageItem& item) {
    const auto it = makers().find(page);
    return it == makers().end() ? new TownedControl(owner) : it->second(owner, item);
}
