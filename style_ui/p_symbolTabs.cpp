// The "Custom symbols" tab: the symbol list and the symbol editor.
#include "style_ui/p_symbolTabs.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "raster/i_Render_symbol.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleImport.h"
#include "style_ui/p_symbolEdit.h"

namespace {

// Builds the two tab pages for custom symbols and keeps them in step through callbacks. A click on
// the list page goes to its state, which applies the change and answers through onRefresh, and
// showState then copies rows, choice and button states back into the controls. The state's onEdit
// and onOpenEdit hand the chosen record to the editor page and bring its tab forward. Changes,
// renames and stores from either page all end in the set page's onChanged.
constexpr int kPageColour = 0xF0F0F0;
constexpr int kDrawing = 1, kProject = 17, kOlderStyles = 23, kSymbolSet = 39, kStyleSet = 181;

std::string styles(const char* text) { return os->wd("styles", text); }
int gp(int pixels) { return os->gp(pixels); }

bSet typesOf(std::initializer_list<int> types) {
    bSet set;
    for (int t : types) set.set(std::size_t(t));
    return set;
}

Tbutton* button(plat::Control* owner, const std::string& caption, std::function<void()> run) {
    auto* b = new Tbutton(owner);
    b->setCaption(caption);
    b->onClick = [run = std::move(run)](plat::Object*) { run(); };
    return b;
}

}  // namespace

// The buttons are children of this page and their handlers capture it, so the handlers rely on the
// page and its state outliving them.
TsymbolListPage::TsymbolListPage(plat::Control* aowner)
    : TqvControl(aowner),
      listBox(new TlistBox(this)),
      importBut(new TopenFileButton(this, "symbol sets", kStyleSet, typesOf({kDrawing, kProject, kOlderStyles, kSymbolSet, kStyleSet}))),
      exportBut(new TsaveFileButton(this, "style files", kStyleSet, typesOf({kStyleSet}))) {
    newBut = button(this, styles("New symbol"), [this] { state.newSymbol(); });
    delBut = button(this, styles("Delete"), [this] { state.deleteSelected(); });
    basedBut = button(this, styles("Copy symbol"), [this] { state.copySymbol(); });
    importBut->setCaption(styles("Import custom symbols"));
    exportBut->setCaption(styles("Export custom symbols"));
    importBut->onResult = [this](plat::Object*) { state.importFrom(importBut->filename()); };
    exportBut->onResult = [this](plat::Object*) { state.exportTo(exportBut->filename()); };
    listBox->onClick = [this](plat::Object*) { state.select(listBox->itemIndex()); };
    listBox->onMeasureItem = [](TlistBox&, int) { return gp(40); };
    listBox->onDrawItem = [this](TlistBox&, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        // An index can be asked for that the rows no longer cover, or before a style set is
        // present; such an entry is left undrawn rather than read out of range.
        if (index < 0 || index >= int(state.rows().size()) || !state.ssr()) return;
        const TsymbolRow& row = state.rows()[std::size_t(index)];
        TsymbolRender().DrawItem(canvas, state.ssr(), row.sr, state.rowName(index), rect, selected, false);
    };
    // From here on each refresh of the state runs showState; no handler above updates the other
    // controls itself.
    state.onRefresh = [this] { showState(); };
    state.fontFactor = [](const std::string& font) { return fontman->fontfactor(font); };
    // The style import dialog between the page's set and the other: it edits the first.
    state.runImportDialog = [this](Tstylesetrec& target, Tstylesetrec& source, int mode) {
        // Modes from kExportSymbols upwards are exports. Either way the dialog's ssr is the page's
        // own set and ssr2 the other one: an import passes the page's set as target, an export
        // passes it as source, hence the swap.
        const bool exporting = mode >= TsymbolListState::kExportSymbols;
        TstyleImport dialog(nullptr, mode);
        dialog.state.ssr = exporting ? &source : &target;
        dialog.state.ssr2 = exporting ? &target : &source;
        // The dialog is placed by the button that started it, so the export button serves export
        // modes and the import button the rest.
        return dialog.execute(exporting ? static_cast<plat::Control*>(exportBut) : importBut);
    };
    withBackground = true;
    setColour(kPageColour);
}

void TsymbolListPage::showState() {
    std::vector<std::string> texts;
    for (const TsymbolRow& row : state.rows()) texts.push_back(row.text);
    // The items are replaced only when a text differs, so a refresh that merely moves the
    // selection doesn't rebuild the list. The index is set afterwards because it refers to the new
    // items.
    if (listBox->items() != texts) listBox->setItems(texts);
    listBox->setItemIndex(state.selected());
    exportBut->setEnabled(state.exportEnabled());
    delBut->setEnabled(state.deleteEnabled());
    basedBut->setEnabled(state.copyEnabled());
    // editTab stays null until TsymbolSetPage has assigned it, and a refresh before that must skip
    // the tab.
    if (editTab) {
        editTab->grayed = !state.editEnabled();
        editTab->dynaCaption = state.editEnabled() ? state.editCaption() : "";
        editTab->tabs()->redrawtabs();
    }
    // Repaints even when the texts are unchanged, since the drawn symbol can differ while its row
    // text stays the same.
    listBox->invalidate();
}

void TsymbolListPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setOpaqueText(false);
    fontman->CaptionT(canvas, listBox, styles("Symbols available to styles in this style set"));
}

void TsymbolListPage::Resize() {
    // All five buttons share the width of the widest one, with gp(60) as the minimum, and the list
    // starts gp(8) to the right of that width.
    const int a = std::max({newBut->width(), delBut->width(), basedBut->width(), importBut->width(), exportBut->width(),
                            gp(60)});
    newBut->setBounds(gp(4), gp(4), a, gp(20));
    delBut->setBounds(gp(4), gp(26), a, gp(20));
    basedBut->setBounds(gp(4), gp(48), a, gp(20));
    exportBut->setBounds(gp(4), height() - gp(46), a, gp(20));
    importBut->setBounds(gp(4), height() - gp(24), a, gp(20));
    const int left = a + gp(8);
    // The list keeps a size of at least 1 by 1 when the page is smaller than its margins.
    listBox->setBounds(left, gp(20), std::max(1, width() - left - gp(4)), std::max(1, height() - gp(24)));
}

TsymbolSetPage::TsymbolSetPage(plat::Control* aowner) : TqvTabPage(aowner) {
    // Empties onTab for the length of the constructor, so adding tabs can't call a handler while
    // the pages are still missing.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    listT = add(styles("Symbol set"));
    editT = add(styles("Edit"));
    slp = new TsymbolListPage(tabs);
    ep = new TsymbolEditPage(tabs);
    listT->setPage(slp);
    editT->setPage(ep);
    slp->editTab = editT;
    slp->ep = ep;
    slp->state.onEdit = [this](Tstylerec* sr) {
        // The editor is given the set before the record, so the record is loaded against the set
        // it belongs to.
        ep->setSsr(slp->state.ssr());
        ep->setSr(sr);
    };
    slp->state.onOpenEdit = [this] { tabs->setSel(editT); };
    slp->state.onChanged = [this] {
        if (onChanged) onChanged(this);
    };
    // A new name also changes the list's row, so the list state is told first and the owner
    // afterwards. A stored symbol property, handled below, needs only the owner.
    ep->pageState.onNameChange = [this] {
        slp->state.renamed();
        if (onChanged) onChanged(this);
    };
    ep->state.onStored = [this] {
        if (onChanged) onChanged(this);
    };
}

// Both pages must get the same set. The list tab is selected last, so a newly loaded set doesn't
// open on the symbol editor.
void TsymbolSetPage::setSsr(Tstylesetrec* ssr) {
    fssr = ssr;
    ep->setSsr(ssr);
    slp->state.setSsr(ssr);
    tabs->setSel(listT);
}
