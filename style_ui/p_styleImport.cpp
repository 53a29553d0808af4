// The two-list dialog between style sets over its state.
#include "style_ui/p_styleImport.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleRows.h"

namespace {

// Shows two style lists side by side and turns clicks into calls on TstyleImportState, which holds
// the rows, the selections and the working copy. execute() prepares the state, fills the lists and
// runs the modal dialog; the state's confirm() is hooked to the dialog's result. Clicks on a list
// pass the selected row numbers to the state, and the buttons' captions and enabling are read back
// from it. After a copy or delete the rows have changed, so both lists are rebuilt. List rows and
// state rows must keep the same order, because selections are exchanged by index.
std::vector<TstyleRowItem> rowsOf(const std::vector<Tstylerec*>& records) {
    std::vector<TstyleRowItem> rows;
    rows.reserve(records.size());
    for (Tstylerec* rec : records) rows.push_back({rec->uid, rec});
    return rows;
}

}  // namespace

TstyleImport::TstyleImport(plat::Control* aowner, int mode)
    : TqvControl(aowner),
      state(mode),
      listbox1(new TlistBox(this)),
      listbox2(new TlistBox(this)),
      overBox(new TcheckBox(this)),
      copyBut(new Tbutton(this)),
      allBut(new Tbutton(this)),
      delBut(new Tbutton(this)) {
    setVisible(false);
    for (TlistBox* list : {listbox1, listbox2}) {
        list->setMultiSelect(true);
        ownerDrawStyleRows(*list);
    }
    // The names run against the layout: listbox2 is the left list and listbox1 the right one.
    listbox2->onClick = [this](TObject*) {
        state.selectLeft(selectedRows(*listbox2));
        showCommands();
    };
    listbox1->onClick = [this](TObject*) {
        state.selectRight(selectedRows(*listbox1));
        showCommands();
    };
    overBox->setCaption(os->wd("styles", "Overwrite if already exists"));
    // Ticked by code here, while state.overwrite changes in the click handler below.
    overBox->setchecked(true);
    overBox->onClick = [this](TObject*) { state.overwrite = overBox->checked(); };
    copyBut->setCaption(state.copyCaption());
    copyBut->onClick = [this](TObject*) {
        state.copySelected();
        // Copying replaces the state's right rows, so the record pointers held by the old list
        // rows are out of date until this rebuild.
        showLists();
    };
    allBut->setCaption(os->wd("styles", "Select all"));
    allBut->onClick = [this](TObject*) {
        state.selectAll();
        // The state decides between selecting and de-selecting; the list just mirrors the outcome
        // row by row.
        for (int i = 0; i < listbox2->count(); ++i) listbox2->setSelected(i, state.leftSelected(i));
        showCommands();
    };
    delBut->setCaption(os->wd("styles", "Delete selected"));
    delBut->onClick = [this](TObject*) {
        state.deleteSelected();
        showLists();
    };
    setBounds(0, 0, os->gp(600), os->gp(300));
    showCommands();
}

TstyleImport::~TstyleImport() = default;

std::vector<int> TstyleImport::selectedRows(const TlistBox& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.selected(i)) rows.push_back(i);
    return rows;
}

bool TstyleImport::execute(plat::Control* button) {
    // Both sets are needed before anything else, since the state's source and destination are
    // taken from them.
    if (!state.ssr || !state.ssr2) return false;
    TQVdlg host(this);
    host.setCaption(state.caption());
    // Must come before showLists(): it fills the working copy and the row vectors that the lists
    // are drawn from.
    state.show();
    overBox->setVisible(state.overwriteShown());
    showLists();
    host.okbut->setCaption(os->wd("styles", "Confirm selection"));
    // Passes the working copy to the destination; until then copying and deleting have changed
    // just the copy.
    host.onResult = [this](TObject*) { state.confirm(); };
    dlg = &host;
    const int result = button ? host.showModal(*button, this) : host.showModal(this);
    // host is destroyed on return, so the pointer is cleared.
    dlg = nullptr;
    return result == 1;
}

void TstyleImport::showLists() {
    showStyleRows(*listbox2, &state.source(), rowsOf(state.left()));
    showStyleRows(*listbox1, &state.workingCopy(), rowsOf(state.right()));
    // Rebuilding the rows does not carry the selection over, so it is set again from the state,
    // which holds the valid one.
    for (int i = 0; i < listbox2->count(); ++i) listbox2->setSelected(i, state.leftSelected(i));
    for (int i = 0; i < listbox1->count(); ++i) listbox1->setSelected(i, state.rightSelected(i));
    showCommands();
    invalidate();
}

void TstyleImport::showCommands() {
    copyBut->setEnabled(state.copyEnabled());
    overBox->setEnabled(state.overwriteEnabled());
    delBut->setEnabled(state.deleteEnabled());
    // The caption changes with the left selection, as the same button selects or de-selects.
    allBut->setCaption(state.allCaption());
}

void TstyleImport::Resize() {
    const int w = width(), h = height(), gap = os->gp(4);
    // The lists share what the copy button and four gaps leave. With gp() returning its argument,
    // a width of 600 and a button of 160 give (600 - 160 - 16) / 2 = 212: left list 4 to 216,
    // button 220 to 380, right list 384 to 596.
    const int listWidth = std::max(1, (w - copyBut->width() - os->gp(16)) / 2);
    // The 48 covers the 20 for titles above and 28 for the gap, the button row and the margin
    // below; a height of 300 gives lists of 252, ending at 272, with buttons from 276 to 296.
    const int top = os->gp(20), listHeight = std::max(1, h - os->gp(48));
    listbox2->setBounds(gap, top, listWidth, listHeight);
    listbox1->setBounds(w - gap - listWidth, top, listWidth, listHeight);
    copyBut->setBounds(listWidth + os->gp(8), top, copyBut->width(), os->gp(18));
    overBox->setBounds(copyBut->boundsRect().left, top + os->gp(18) + gap, copyBut->width(), os->gp(16));
    const int below = top + listHeight + gap;
    allBut->setBounds(gap, below, allBut->width(), os->gp(20));
    delBut->setBounds(listbox1->boundsRect().left, below, delBut->width(), os->gp(20));
}

void TstyleImport::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    // The titles come from the two sets, so nothing but the background is drawn before they are
    // assigned.
    if (!state.ssr2) return;
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setFontColour(0);
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    const int above = os->gp(16);
    canvas.textOut(listbox2->boundsRect().left, listbox2->boundsRect().top - above, state.leftTitle());
    canvas.textOut(listbox1->boundsRect().left, listbox1->boundsRect().top - above, state.rightTitle());
}
