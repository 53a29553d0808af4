/*
 * Builds the controls of the criterion editor and keeps them in step with the page's state object.
 * A user's change goes from a control's handler into the state; choosing a field, an operation or
 * a query file then runs sync, which writes the state back into the controls, fits the page height
 * and repaints. The syncing flag is up during those writes, so the list, box and edit handlers
 * ignore changes made by code. The state is filled as the dialog is about to show and reaches the
 * criterion only after OK.
 */
#include "data_ui/p_criterionPage.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_selectLive.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

using namespace gridPaint;

int gp(int n) { return os->gp(n); }

// Keeps the order of the items, so an index from a list or combo box can go straight back to the
// state.
std::vector<std::string> textsOf(const std::vector<TcriterionItem>& items) {
    std::vector<std::string> out;
    for (const TcriterionItem& i : items) out.push_back(i.text);
    return out;
}

bSet drawingsOnly() {
    bSet s;
    s.set(1);
    return s;
}

}  // namespace

TcriterionPage::TcriterionPage(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    fieldBox = new TlistBox(this);
    fieldBox->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        drawField(c, index, r, selected);
    };
    fieldBox->onClick = [this](plat::Object*) {
        if (syncing) return;
        state.chooseField(fieldBox->itemIndex());
        sync();
    };
    styleBox = new TlistBox(this);
    styleBox->setcheckList(true);
    styleBox->setVisible(false);
    styleBox->onClick = [this](plat::Object*) {
        if (syncing) return;
        // Sends every row, not just the clicked one; each call rebuilds the joined value, which is
        // complete after the last row.
        for (int i = 0; i < styleBox->count(); ++i) state.setStyleTicked(i, styleBox->selected(i));
    };
    opBox = new TcomboBox(this);
    opBox->onChange = [this](plat::Object*) {
        if (syncing) return;
        state.chooseOperation(opBox->itemIndex());
        sync();
    };
    obTypeBox = new TcomboBox(this);
    obTypeBox->onChange = [this](plat::Object*) {
        if (!syncing) state.chooseObjectType(obTypeBox->itemIndex());
    };
    valueEdit = new Tedit(this);
    valueEdit->onChange = [this](TObject*) {
        if (!syncing) state.setValueText(valueEdit->text());
    };
    pickBut = new TopenFileButton(this, "criteria", 1, drawingsOnly());
    pickBut->setCaption(os->wd("layer", "Choose query file"));
    pickBut->setVisible(false);
    pickBut->onResult = [this](TObject*) {
        state.setQueryFile(pickBut->filename());
        sync();
    };
    // Comes last because Resize places all six controls through pointers that have no value until
    // the lines above create them.
    setBounds(0, 0, gp(300), gp(310));
}

// The host lives in this call's stack frame, so dlg is cleared once showModal returns and sync can
// no longer reach it. On Cancel the criterion stays untouched; with none set, OK just returns true
// and the answers remain in state.
bool TcriterionPage::execute(plat::Control& but) {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("layer", "Add criteria"));
    host.onPreShow = [this](TObject*) { doPreShow(); };
    const bool ok = host.showModal(but, this) == 1;
    dlg = nullptr;
    if (ok && criterion) state.writeInto(*criterion);
    return ok;
}

// A live layer takes precedence: layer is passed only when livelayer is null. Lists that stay the
// same while the dialog is open are loaded here, and sync does the rest.
void TcriterionPage::doPreShow() {
    state.fill(criterionSourceOf(livelayer, livelayer ? nullptr : layer), criterion);
    syncing = true;
    fieldBox->setItems(textsOf(state.fieldItems()));
    obTypeBox->setItems(textsOf(state.objectTypes()));
    styleBox->setItems(textsOf(state.styles()));
    for (int i = 0; i < styleBox->count(); ++i) styleBox->setSelected(i, state.styleTicked(i));
    syncing = false;
    sync();
}

void TcriterionPage::sync() {
    syncing = true;
    fieldBox->setItemIndex(state.fieldIndex());
    opBox->setItems(textsOf(state.operations()));
    opBox->setItemIndex(state.operationIndex());
    obTypeBox->setItemIndex(state.objectTypeIndex());
    obTypeBox->setVisible(state.objectTypeVisible());
    if (valueEdit->text() != state.valueText()) valueEdit->setText(state.valueText());
    valueEdit->setVisible(state.valueVisible());
    styleBox->setVisible(state.styleListVisible());
    pickBut->setVisible(state.queryButtonVisible());
    syncing = false;
    if (height() != gp(state.pageHeight())) {
        setBounds(boundsRect().left, boundsRect().top, width(), gp(state.pageHeight()));
        if (dlg) dlg->reSize();
    }
    // Needed even at an unchanged height, because showing or hiding the query button moves the
    // bottom edge of the field list.
    Resize();
    if (dlg && dlg->okbut) dlg->okbut->setEnabled(state.okEnabled());
    invalidate();
}

// The lower controls are placed from d, so extra height goes to the field list. With gp(n) equal
// to n and a height of 310, d is 225, the operation box starts at 243 and the slot below at 279.
// Value edit, object type box and style list share that slot, and visibility decides which one
// shows.
void TcriterionPage::Resize() {
    const int m = gp(4), w = width() - 2 * m, d = height() - gp(85);
    const int below = d + gp(18) + gp(36);
    pickBut->setBounds(m, d - 40, pickBut->width(), gp(20));
    const int listBottom = state.queryButtonVisible() ? d - 40 - gp(4) : d - 40 + gp(36);
    fieldBox->setBounds(m, gp(18), w, std::max(gp(20), std::min(listBottom, d) - gp(18)));
    opBox->setBounds(m, d + gp(18), w, gp(20));
    valueEdit->setBounds(m, below, w, gp(20));
    obTypeBox->setBounds(m, below, w, gp(20));
    styleBox->setBounds(m, below, w, gp(120));
}

void TcriterionPage::Paint(plat::Canvas& canvas) {
    gridPaint::fill(canvas, {0, 0, width(), height()}, dlgColour);
    gridPaint::interfaceFont(canvas);
    const auto caption = [&](const plat::Control& c, const char* term) {
        if (c.visible()) canvas.textOut(c.boundsRect().left, c.boundsRect().top - gp(14), os->wd("data", term));
    };
    caption(*fieldBox, "Choose data field");
    caption(*opBox, "Operation");
    caption(*valueEdit, "Value");
    caption(*obTypeBox, "Object type");
    if (pickBut->visible() && !state.queryFile.empty()) {
        canvas.setFontColour(blue);
        const plat::Rect b = pickBut->boundsRect();
        canvas.textOut(b.left + gp(4), b.bottom + gp(4), state.queryFile);
    }
}

void TcriterionPage::drawField(plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
    if (index < 0 || index >= static_cast<int>(state.fieldItems().size())) return;
    const TcriterionItem& item = state.fieldItems()[static_cast<std::size_t>(index)];
    fieldBox->defaultDraw(c, -1, r);  // the row's fill
    const int category = fieldCategory(item.id);
    std::string text = item.text;
    if (category == catInternal || category == catExternal) {
        text = os->wd("data", category == catInternal ? "Internal data" : "External data") + ": " + text;
        if (!selected) c.setFontColour(category == catInternal ? green : blue);
    }
    // The widest expected type word sets the width of the type column. Type words are
    // right-aligned in it: with w at 90 and no scaling, a 40 pixel word runs from 54 to 94 and the
    // field name starts at 98.
    const int w = c.textWidth(os->wd("units", "linear dimension"));
    const int y = r.top + (r.bottom - r.top - c.fontHeight()) / 2;
    c.textOut(r.left + w + gp(8), y, text);
    const std::string type = os->wd("units", Tos::dataTypeStr(fieldColumnType(item.id)));
    if (!selected) c.setFontColour(silver);
    c.textOut(r.left + w + gp(4) - c.textWidth(type), y, type);
}
