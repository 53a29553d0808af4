/*
 * Builds the vector style widgets and moves user input between them and the state objects that
 * hold the rules. A click goes to the page's state first, then show() copies that state back into
 * the controls, and onChanged carries the news up through the tab page to its owner. The tab page
 * hands the bound layer to its sub-pages, creates the live layer's editor when first needed and
 * reloads a tab when it is selected.
 */
#include "manager/p_stylePages.h"
#include "manager/p_pageParts.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "manager/p_labelPages.h"
#include "manager/p_modPages.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"
#include "style_ui/p_stylebox.h"

namespace {

// Blue sits in the high byte of a TColor, so this is pure blue, not red.
constexpr TColor kBlue = 0xFF0000;
constexpr int kDraType = 1, kGeoType = 17, kStylesType = 181;

}  // namespace

// --- Style set ---

TstyleSetPage::TstyleSetPage(plat::Control* aowner) : TqvControl(aowner) {
    const auto click = [this](TObject* s) { doClick(s); };
    projBox = managerRadio(this, os->wd("layers", "Use project style set"), click);
    intBox = managerRadio(this, os->wd("layers", "Use internal style set"), click);
    fileBox = managerRadio(this, os->wd("layers", "Use a style set file"), click);
    bSet types;
    for (const int t : {kDraType, kGeoType, kStylesType}) types.set(t);
    chooseBut = new TvecOpenFileButton(this, "styles", kStylesType, types);
    chooseBut->setCaption(os->wd("styles", "Choose style file"));
    chooseBut->onResult = [this](TObject*) { fileChosen(chooseBut->filename()); };
    // The file radio is ticked before a path exists, so cancelling has to leave the page on a
    // definite choice. It returns to the project set, even when a style file was set earlier.
    chooseBut->onAbort = [this](TObject*) {
        state.abort();
        show();
        if (onChanged) onChanged(this);
    };
    editBut = new TQVbutton(this);
    editBut->setCaption(os->wd("styles", "Edit internal style set"));
    editBut->onClick = click;
    // Looks up onSetChange at the moment of firing, so a handler assigned after construction is
    // still reached.
    state.onSetChange = [this] {
        if (onSetChange) onSetChange(this);
    };
}

void TstyleSetPage::setLay(Tlayer* layer) {
    // Null is ignored: the state keeps its previous binding and the controls stay as they are.
    if (!layer) return;
    state.setLay(layer);
    show();
}

void TstyleSetPage::setLive(Tlivelayer* live) {
    if (!live) return;
    state.setLive(live);
    show();
    // The live layer has no edit button, so the rows below it move up; show() changes visibility
    // but does not lay anything out.
    Resize();
}

// Copies one way, from state to controls, so it has to follow each change of the state.
void TstyleSetPage::show() {
    projBox->setchecked(state.ticked == TsetBox::project);
    intBox->setchecked(state.ticked == TsetBox::internal);
    fileBox->setchecked(state.ticked == TsetBox::file);
    intBox->setCaption(state.intCaption);
    intBox->setEnabled(state.intEnabled);
    editBut->setVisible(state.editShown);
    editBut->setEnabled(state.editEnabled);
    chooseBut->setEnabled(state.chooseEnabled);
    invalidate();
}

void TstyleSetPage::fileChosen(const std::string& path) {
    std::string message;
    // On refusal the state may already be back on the project set, so show() must run for this
    // outcome too, or the file radio would stay ticked.
    if (!state.fileChosen(path, message)) errmsg(message);
    show();
    if (onChanged) onChanged(this);
}

void TstyleSetPage::doClick(TObject* sender) {
    if (sender == editBut) {
        if (state.flay && !state.flay->fstyleFile.empty()) {
            TstyleForm form(state.flay->fstyleFile);
            Tlayer* layer = state.flay;
            // The handler captures the layer rather than the page, so its refresh does not depend
            // on what the page is bound to later. The layer has to outlive the form. Editing
            // changes what the style file contains, not which file the layer uses, so onChanged is
            // not raised on this path.
            form.onSaved = [layer](Tstylesetrec& set, const std::string& name) {
                if (layer->map) layer->map->refreshStyleFile(set, name);
            };
            form.ShowModal();
        }
        return;
    }
    if (sender == projBox) state.clickProject();
    else if (sender == intBox) state.clickInternal();
    else if (sender == fileBox) state.clickFile();
    show();
    // Ticking the file radio settles nothing until a path is known, so onChanged is left to the
    // picker's result and abort handlers. show() has to come first, as it enables the button and
    // moves the tick before the picker opens.
    if (sender == fileBox) chooseBut->browse();
    else if (onChanged) onChanged(this);
}

void TstyleSetPage::Paint(plat::Canvas& canvas) {
    fillManagerPage(canvas, clientRect());
    const std::string file = state.shownFile();
    // Empty for the project set and for the live layer's own set, so no name is drawn under the
    // button then.
    if (file.empty()) return;
    canvas.setFontColour(kBlue);
    const int x = chooseBut->boundsRect().left;
    canvas.textOut(x, chooseBut->boundsRect().bottom + os->gp(4),
                   "  " + os->shortenedFilename(canvas, width() - x - 20, file));
}

void TstyleSetPage::Resize() {
    // The lower limit of 1 keeps the width positive when the page is narrower than its margins.
    const int x = os->gp(50), w = std::max(1, width() - x - os->gp(8));
    int y = os->gp(14);
    projBox->setBounds(x, y, w, os->gp(20));
    y += os->gp(24);
    intBox->setBounds(x, y, w, os->gp(20));
    // The layout depends on editShown, so a change of that flag needs a new Resize.
    if (state.editShown) {
        y += os->gp(24);
        editBut->setBounds(x + os->gp(8), y, os->gp(160), os->gp(20));
    }
    y += os->gp(24);
    fileBox->setBounds(x, y, w, os->gp(20));
    y += os->gp(24);
    chooseBut->setBounds(x + os->gp(8), y, os->gp(160), os->gp(20));
}

// --- Choice of style ---

TstyleChoicePage::TstyleChoicePage(plat::Control* aowner) : TqvControl(aowner) {
    // The position of a caption is its option number, which also indexes boxes and is passed to
    // comboOf and to the state: 2 is the number from data, 3 the name.
    const char* captions[] = {"Use internal style numbers", "Apply one style", "Choose style number from data",
                              "Choose style name from data"};
    for (int option = 0; option < 4; ++option)
        boxes[option] = managerRadio(this, os->wd("style", captions[option]), [this, option](TObject*) {
            // Changes that show() makes to the controls must not be applied to the layer as if the
            // user had made them.
            if (supress) return;
            state.clickBox(option);
            // clickBox does nothing for a disabled option or without a link, so the ticks are set
            // again from the link, whatever the click did to the box.
            show();
        });
    oneCombo = new TcomboBox(this);
    numCombo = new TcomboBox(this);
    nameCombo = new TcomboBox(this);
    oneCombo->onClick = [this](TObject*) {
        if (!supress) state.pickOne(oneCombo->itemIndex());
    };
    numCombo->onClick = [this](TObject*) {
        if (!supress) state.pickColumn(TstyleLink::numberByData, numCombo->itemIndex());
    };
    nameCombo->onClick = [this](TObject*) {
        if (!supress) state.pickColumn(TstyleLink::nameByData, nameCombo->itemIndex());
    };
    // External fields in blue while the list is enabled, columns black, all grey when it is not.
    for (TcomboBox* combo : {numCombo, nameCombo})
        combo->onDrawItem = [this](TcomboBox& box, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
            constexpr TColor kBlack = 0, kBlue = 0xFF0000, kGrey = 0x808080;
            // A negative index is replaced by the current selection. If that is negative too,
            // listed is false and a row without text is drawn.
            if (index < 0) index = box.itemIndex();
            const bool enabled = box.getEnabled();
            // Both counts are checked because state.columns is refilled before show() fills the
            // boxes, so for a while they can differ.
            const bool listed = index >= 0 && index < static_cast<int>(state.columns.size()) && index < box.count();
            const bool external = listed && state.columns[static_cast<std::size_t>(index)].id < 10000;  // columns from 10000
            drawPageItem(canvas, rect, listed ? box.item(index) : std::string(), !enabled ? kGrey : external ? kBlue : kBlack,
                         os->gp(4), enabled, selected);
        };
    state.onChanged = [this] {
        if (onChanged) onChanged(this);
    };
}

// Option 0 has no list and gives null, which callers must test for.
TcomboBox* TstyleChoicePage::comboOf(int option) const {
    return option == 1 ? oneCombo : option == 2 ? numCombo : option == 3 ? nameCombo : nullptr;
}

void TstyleChoicePage::setLay(Tlayer* layer) {
    if (!layer) return;
    state.setLay(layer);
    show();
}

void TstyleChoicePage::setLive(Tlivelayer* live) {
    if (!live) return;
    state.setLive(live);
    show();
}

void TstyleChoicePage::reenter() {
    // Reads the layer again, so that changes to its style set or columns made since binding appear
    // in the lists.
    state.reenter();
    show();
}

void TstyleChoicePage::show() {
    // Held until the last control is set. It is a plain flag, not a counter, so show() must not be
    // nested.
    supress = true;
    std::vector<std::string> columns;
    // The translated prefix is for display only: field "Owner" with id 0 reads "External: Owner",
    // while matching and storing use the text in state.columns.
    for (const TidItem& c : state.columns)
        columns.push_back(c.id < 10000 ? os->wd("data", "External") + ": " + c.text : c.text);
    oneCombo->setItems({});
    makeRenderMan().refreshList(*oneCombo, state.ssr, {});  // each style previewed, 40 px high
    // oneIndex counts in the order of state.styles, so the previews have to be listed in that same
    // order.
    oneCombo->setItemIndex(state.oneIndex);
    numCombo->setItems(columns);
    // The index is set after the items, since it can only select an item that is already there.
    numCombo->setItemIndex(state.numIndex);
    nameCombo->setItems(columns);
    nameCombo->setItemIndex(state.nameIndex);
    for (int option = 0; option < 4; ++option) {
        boxes[option]->setchecked(state.boxTicked(option));
        boxes[option]->setEnabled(state.boxEnabled(option));
        if (TcomboBox* c = comboOf(option)) c->setEnabled(state.comboEnabled(option));
    }
    supress = false;
}

void TstyleChoicePage::Paint(plat::Canvas& canvas) { fillManagerPage(canvas, clientRect()); }

void TstyleChoicePage::Resize() {
    const int x = os->gp(50), w = std::max(1, width() - x - os->gp(8));
    const int cw = std::max(1, width() - x - os->gp(24));
    int y = os->gp(14);
    // At a scale of one, option 0 takes 24 pixels, option 1 takes 60 for its taller preview list,
    // and options 2 and 3 take 50 each. The boxes therefore start at 14, 38, 98 and 148.
    for (int option = 0; option < 4; ++option) {
        boxes[option]->setBounds(x, y, w, os->gp(20));
        y += os->gp(20);
        if (TcomboBox* c = comboOf(option)) {
            c->setBounds(x + os->gp(12), y, cw, option == 1 ? os->gp(32) : os->gp(22));
            y += option == 1 ? os->gp(36) : os->gp(26);
        }
        y += os->gp(4);
    }
}

// --- the tabs ---

TstylePage::TstylePage(plat::Control* aowner) : TqvTabPage(aowner) {
    // The tab handler stays empty until the constructor ends, because doClick compares its sender
    // with tab pointers that are not all set before the last add.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    setP = new TstyleSetPage(tabs);
    choiceP = new TstyleChoicePage(tabs);
    modP = new TstyleModTabs(tabs);
    labelsP = new TLabelsTabs(tabs);
    setT = add(os->wd("layers", "Style set"));
    setT->setPage(setP);
    // Has no page yet; setLive supplies the editor.
    editT = add(os->wd("layers", "Edit live layer style set"));
    choiceT = add(os->wd("layers", "Choice of style"));
    choiceT->setPage(choiceP);
    modT = add(os->wd("layers", "Modify style"));
    modT->setPage(modP);
    labelT = add(os->wd("layers", "Labels"));
    labelT->setPage(labelsP);
    const auto changed = [this](TObject*) { doChanged(); };
    setP->onChanged = changed;
    choiceP->onChanged = changed;
    modP->onChanged = changed;
    labelsP->onChanged = changed;
}

void TstylePage::doChanged() {
    if (onchanged) onchanged(this);
}

void TstylePage::grayEdit() {
    // A live layer on the project set or on a file has no set of its own in use, so its editor tab
    // is greyed.
    editT->grayed = !flive || flive->fstylefile != "self";
    tabs->redrawtabs();
}

void TstylePage::setLay(Tlayer* layer) {
    // Null passes this test, so that flay can be cleared.
    if (layer == flay && layer) return;
    flay = layer;
    if (layer) flive = nullptr;
    editT->enabled = false;
    setP->setLay(layer);
    choiceP->setLay(layer);
    modP->setLay(layer);
    modT->grayed = layer && layer->getcount() > 1;
    labelsP->setLay(layer);
    tabs->redrawtabs();
}

void TstylePage::setLive(Tlivelayer* live) {
    flive = live;
    if (live) flay = nullptr;
    editT->enabled = true;
    // Created once and kept for later bindings; a page that only ever shows map layers never
    // builds it.
    if (!styleP) {
        styleP = new Tstyleeditor(tabs);
        styleP->onChanged = [this](TObject*) { doChanged(); };
        editT->setPage(styleP);
    }
    grayEdit();
    // Changing the live layer's set decides whether the editor tab applies, so the greying follows
    // each set change.
    setP->onSetChange = [this](TObject*) { grayEdit(); };
    setP->setLive(live);
    choiceP->setLive(live);
    modP->setLive(live);
    labelsP->setLive(live);
}

void TstylePage::reenter() {
    if (flay) setLay(flay);
    if (flive) setLive(flive);
    // Selecting the visible tab again by hand gives it the same reload as a user's click.
    doClick(tabs->selected());
}

void TstylePage::doClick(TObject* sender) {
    if (sender == modT) modP->reEnter();
    else if (sender == choiceT) choiceP->reenter();
    else if (sender == editT && styleP && flive) styleP->setSsr(flive->internalSSR.get());
    else if (sender == labelT) labelsP->reenter();
}
