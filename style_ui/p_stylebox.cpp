// The style editor's tabs over a set, and the "Edit style set" dialog over a file.
#include "style_ui/p_stylebox.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_filepicker.h"
#include "controls/i_tabs.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "style/i_styleset.h"
#include "style_ui/p_legendTabs.h"
#include "style_ui/p_rangeTabs.h"
#include "style_ui/p_styleItemEdit.h"
#include "style_ui/p_styleList.h"
#include "style_ui/p_styleTabTable.h"
#include "style_ui/p_symbolTabs.h"

// Ties the pages of the style editor to one style set and puts that editor into a dialog over a
// file. The constructor makes the pages and links them; setSsr then hands the set and the change
// handler to each page, and doReenter repeats that when the set was edited elsewhere. The dialog
// opens the file through its store, binds the store's set to the editor and passes button clicks
// back to the store. The store owns the set, so the editor has to release it before the store
// goes.
Tstyleeditor::Tstyleeditor(plat::Control* aowner)
    : TqvTabPage(aowner), listP(new Tstylesetedit(tabs)), itemP(new TstyleItemEdit(tabs)) {
    // The tab handler is kept empty while tabs are added, because the pages made later in the loop
    // do not exist yet.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    for (const TstyleSetTab& row : styleSetTabs()) {
        Ttab* tab = add(os->wd("styles", row.caption));
        switch (row.page) {
            case TstyleSetPage::list: listT = tab, tab->setPage(listP); break;
            case TstyleSetPage::item: itemT = tab, tab->setPage(itemP); break;
            case TstyleSetPage::symbols: symbolT = tab, tab->setPage(symbolP = new TsymbolSetPage(tabs)); break;
            case TstyleSetPage::ranges: rangeT = tab, tab->setPage(rangeP = new TrangeTabs(tabs)); break;
            case TstyleSetPage::legends: legT = tab, tab->setPage(legendP = new TstyleLegends(tabs)); break;
        }
    }
    // These links need the finished loop, since itemT is assigned inside it.
    listP->item = itemP;
    listP->itemtab = itemT;
    listP->onOpenItem = [this] { tabs->setSel(itemT); };
    // The handler reads fssr when it runs, so the pages get the set bound at that moment, not the
    // one bound when the handler was made.
    listP->state.onReload = [this](TObject*) {
        listP->refill();
        rangeP->setStyleSet(fssr);
        legendP->setssr(fssr);
        symbolP->setSsr(fssr);
    };
    itemP->state.onNameChanged = [this](const std::string& name) { listP->changeName(name); };
    onReenter = [this](TObject*) { doReenter(); };
    topMargin = os->gp(24);
}

Tstyleeditor::~Tstyleeditor() = default;

void Tstyleeditor::setSsr(Tstylesetrec* value) {
    fssr = value;
    ++binds;
    // The pages receive copies of the handler, so one assigned to onChanged later reaches them
    // only at the next setSsr.
    const TNotifyEvent changed = onChanged;
    listP->onChanged = changed;
    // The wrapper can be called even when the owner has set no handler.
    listP->state.onChanged = [changed](TObject* sender) {
        if (changed) changed(sender);
    };
    itemP->state.onChanged = listP->state.onChanged;
    itemP->setSSR(value);
    listP->setSSR(value);
    rangeP->onChanged = changed;
    rangeP->setStyleSet(value);
    legendP->onChanged = changed;
    legendP->setssr(value);
    symbolP->onChanged = changed;
    symbolP->setSsr(value);
    tabs->setSel(listT);
}

void Tstyleeditor::setcap(const std::string& value) {
    fcaption = value;
    invalidate();
}

void Tstyleeditor::edit(const std::string& id) { listP->edit(id); }

void Tstyleeditor::doClick(TObject* sender) {
    if (sender == legT && legendP) legendP->reenter();
}

void Tstyleeditor::doReenter() {
    // setSsr(nullptr) clears fssr, so the set is held in a local for the second call. Each pass
    // raises binds by two. With the flag cleared at the end, the next reenter returns here until
    // the set is edited again.
    if (!fssr || !fssr->edited) return;
    Tstylesetrec* set = fssr;
    setSsr(nullptr);
    setSsr(set);
    set->edited = false;
}

void Tstyleeditor::Paint(plat::Canvas& canvas) {
    TqvTabPage::Paint(canvas);
    canvas.setBrushColour(0xFFFFFF);
    canvas.fillRect(plat::Rect(0, 0, width(), topMargin));
    canvas.setOpaqueText(false);
    canvas.setFontColour(0x800000);  // navy
    canvas.setFontSize(11);
    const plat::TextMetrics m = canvas.textMetrics();
    // Centres the line of text in the strip: with a margin of 24, ascent 9 and descent 3 it starts
    // at (24 - 9 - 3) / 2 = 6.
    canvas.textOut(os->gp(8), (topMargin - m.ascent - m.descent) / 2, fcaption);
}

// The dialog's client: the editor above a band of the three buttons.
class TstyleForm::Tcontent : public TqvControl {
public:
    explicit Tcontent(TstyleForm& form) : TqvControl(&form), form(form) {
        setColour(dlgColour);
        withBackground = true;
    }

protected:
    // The Save button is placed before Cancel, which takes its place from Save's new left edge.
    // Unscaled, in a width of 640 with buttons 80 wide, Save starts at 640 - 4 - 80 = 556 and
    // Cancel at 556 - 4 - 80 = 472. The editor's height is kept at 1 or more when the window is
    // lower than the band.
    void Resize() override {
        const int band = os->gp(28), top = height() - os->gp(24), h = os->gp(20);
        form.se->setBounds(0, 0, width(), std::max(1, height() - band));
        form.okBut->setBounds(width() - os->gp(4) - form.okBut->width(), top, form.okBut->width(), h);
        form.cancelBut->setBounds(form.okBut->boundsRect().left - os->gp(4) - form.cancelBut->width(), top,
                                  form.cancelBut->width(), h);
        form.saveBut->setBounds(os->gp(4), top, form.saveBut->width(), h);
    }

private:
    TstyleForm& form;
};

TstyleForm::TstyleForm(const std::string& filename) : TqvDialogue(nullptr) {
    content = new Tcontent(*this);
    se = new Tstyleeditor(content);
    okBut = new Tbutton(content);
    cancelBut = new Tbutton(content);
    saveBut = new Tbutton(content);
    okBut->setCaption(os->wd("general", "Save"));
    cancelBut->setCaption(os->wd("general", "Cancel"));
    saveBut->setCaption(os->wd("general", "Save as"));
    okBut->onClick = [this](plat::Object*) { save(); };
    cancelBut->onClick = [this](plat::Object*) { cancel(); };
    saveBut->onClick = [this](plat::Object*) {
        TfilePicker picker(this);
        bSet types;
        // The same type number as the one TstyleStore::saveAs demands before it writes.
        types.set(181);
        picker.setF(types);
        picker.setDef(181);
        if (picker.save("style sets")) saveAs(picker.filename());
    };
    // The form's onSaved is looked up when the store reports, so the owner can set it after the
    // form is made.
    store.onSaved = [this](Tstylesetrec& set, const std::string& name) {
        if (onSaved) onSaved(set, name);
    };
    // The store has no set until it has opened a file, so this comes before setSsr below.
    store.open(filename);
    setCaption(os->wd("styles", "Edit style set"));
    const plat::Rect at = boundsRect();
    setBounds(at.left, at.top, os->gp(640), os->gp(520));
    setWin(content);
    setWindowStyle(false, true);
    se->setcap(filename);
    se->setSsr(store.set());
}

// This body runs before the member store is destroyed, so the pages let go of the set while it
// still exists.
TstyleForm::~TstyleForm() { se->setSsr(nullptr); }

void TstyleForm::save() {
    // A failed save leaves the dialog open with the edits still in the set.
    if (!store.save()) return;
    result = 1;
    close();
}

void TstyleForm::cancel() {
    result = 2;
    close();
}

void TstyleForm::saveAs(const std::string& filename) {
    // The caption follows the new name only when the set was really written there.
    if (store.saveAs(filename)) se->setcap(filename);
}
