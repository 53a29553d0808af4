/*
 * Runs the edit dialog over one page item, from building its tabs to handing the modal result to
 * the dialog's state. Before the dialog shows, the pre-show event redirects two buttons, makes a
 * page for each tab of the item's type and fits the size to the selected one. From then on every
 * click arrives in doClick, which either exchanges a definition file or resizes for the chosen
 * tab. The item, dialog and state pointers must be set before the dialog is shown.
 */
#include "layout/p_furnitureTabs.h"

#include <algorithm>
#include <memory>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_filepicker.h"
#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_records.h"
#include "furniture/i_legdata.h"
#include "layout/p_furniture.h"
#include "layout/p_furnitureEdit.h"
#include "layout/p_furniturePages.h"
#include "layout/p_itemPages.h"
#include "project/p_pageItem.h"

TfurnitureTabs::TfurnitureTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    const TtabPageSize size = furniturePageSize(TfurniturePage::size);
    setBounds(0, 0, os->gp(size.width), os->gp(size.height));
}

TfurnitureTabs::~TfurnitureTabs() {
    // A tab only unparents its page: the pages made for the item go with the dialog.
    for (const Tmade& m : made_) {
        // The page is taken out of its tab before it is deleted, so the tab is not left holding a
        // freed page.
        plat::Control* page = m.tab->page();
        m.tab->setPage(nullptr);
        delete page;
    }
}

void TfurnitureTabs::doPreShow(TObject*) {
    if (fdlg) {
        for (Tbutton* b : {fdlg->yesBut, fdlg->retryBut}) {
            // With a modal result of 0 a click no longer ends the dialog; it only runs the handler
            // set here.
            b->modalResult = 0;
            b->onClick = [this, b](plat::Object*) { doClick(b); };
        }
    }
    if (!item) return;
    // The tab event stays silent until this function returns, so adding and selecting tabs does
    // not resize for a half-built set. That is why the size is fitted by hand at the end.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});  // the first tab selects itself while added
    addTabs();
    fitTo(tabs->selected());
}

void TfurnitureTabs::addTabs() {
    // A dynamic legend with an option opens on its items, decided before the pages fill.
    const bool onItems = item->fType == TpageItem::legend && item->legData && item->legData->predefined.empty() &&
                         !item->legData->option.empty();
    for (const TfurnitureTab& t : furnitureTabs(item->fType)) {
        Ttab* tab = add(os->wd("layout", t.caption));
        tab->setPage(makeFurniturePage(t.page, tabs, *item));
        made_.push_back({tab, t.page});
    }
    // Called only when every tab has its page, because pages work together across tabs: a text
    // item's Style tab draws on the preview in another one.
    itemPagesMade(*tabs, state);
    if (!onItems) return;
    const auto items = std::find_if(made_.begin(), made_.end(),
                                    [](const Tmade& m) { return m.page == TfurniturePage::legendItems; });
    // A legend with no predefined legend and the option "all" opens here on Legend items; with an
    // empty option it stays on the tab selected while adding.
    if (items != made_.end()) tabs->setSel(items->tab);
}

// A tab not made here, or null, counts as the size page, so fitTo then falls back to 450 × 400.
TfurniturePage TfurnitureTabs::pageOf(const Ttab* tab) const {
    const auto it = std::find_if(made_.begin(), made_.end(), [tab](const Tmade& m) { return m.tab == tab; });
    return it == made_.end() ? TfurniturePage::size : it->page;
}

// The position is kept and only the size changes: moving from Option to a file page's tab would go
// from 450 × 400 to 700 × 500, each scaled by the interface.
void TfurnitureTabs::fitTo(const Ttab* tab) {
    const TtabPageSize size = furniturePageSize(pageOf(tab));
    const plat::Rect at = boundsRect();
    setBounds(at.left, at.top, os->gp(size.width), os->gp(size.height));
    if (fdlg && fdlg->state != 0) fdlg->reSize();
}

void TfurnitureTabs::doClick(TObject* sender) {
    if (fdlg && sender == fdlg->yesBut) return pickDefinition(true);
    if (fdlg && sender == fdlg->retryBut) return pickDefinition(false);
    if (auto* tab = dynamic_cast<Ttab*>(sender)) {
        fitTo(tab);
        itemPageChosen(tab);
    }
}

namespace {

// The program's file picker on the page, limited to the definition's file type.
std::unique_ptr<TfilePick> definitionPicker(plat::Control* owner, int fileType) {
    auto picker = std::make_unique<TfilePick>(owner);
    bSet types;
    types.set(fileType);
    picker->setF(types);
    picker->setDef(fileType);
    return picker;
}

}  // namespace

// Nothing happens for types without a definition or when the picker returns false. The result of
// an export needs no check, as exportTo reports its own failure.
void TfurnitureTabs::pickDefinition(bool exporting) {
    if (!state || !item) return;
    const TdefinitionFile def = definitionFile(item->fType);
    if (def.fileType == 0) return;
    const auto picker = definitionPicker(this, def.fileType);
    if (exporting) {
        if (picker->save(def.group)) state->exportTo(picker->filename());
    } else if (picker->open(def.group) && state->importFrom(picker->filename())) {
        // The import has changed the item behind the open pages, so they are filled again; after a
        // failed import they still match it.
        itemPagesRefill(*tabs, *item, state);
    }
}

// --- the manager's dialog and menu ---

bool Tfurniture::edit(TpageItem& item) {
    // The state comes first so that it keeps the item's lines before any page exists. Locals are
    // destroyed in reverse order, so the dialog goes before the page it shows, and the page before
    // the state it points to.
    TfurnitureEdit state(*this, item);
    TfurnitureTabs page(nullptr);
    TQVdlg dlg(&page);
    page.item = &item;
    page.fdlg = &dlg;
    page.state = &state;
    dlg.setCaption(state.caption());
    dlg.noBut->setCaption(state.deleteCaption());
    dlg.yesBut->setCaption(state.exportCaption());
    dlg.retryBut->setCaption(state.importCaption());
    if (state.hasDefinition()) {
        dlg.yesBut->option = 8;
        dlg.retryBut->option = 7;
    }
    dlg.onPreShow = [&page](TObject* sender) { page.doPreShow(sender); };
    // finish runs while the page still lives, which it needs because it may read the measured size
    // through the legend's option tab.
    return state.finish(dlg.showModal(&page));
}

// Each entry is added with its type code as id, and the chosen index is turned back into that id,
// so the menu's order does not affect the result.
int Tfurniture::getNewType(int x, int y) {
    TQVmenu menu(nullptr);
    for (int type : newItemTypes()) menu.add(os->wd("layout", typeName(type)), type);
    if (!menu.PopUp(x, y)) return -1;
    return Tos::ListID(&menu.items, menu.itemindex());
}
