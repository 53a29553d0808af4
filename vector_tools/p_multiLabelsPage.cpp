/*
 * Shows the label editor's two lists and passes each click to the state object, then redraws lists
 * and buttons from that state. Nothing about the selection is kept in the controls themselves, so
 * a change to the state needs a call of show to become visible. The caller sets styleLink or
 * namefields before execute, which prepares the state, runs the dialog and applies the result.
 */
#include "vector_tools/p_multiLabelsPage.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kBlack = 0;
constexpr int kDeleteGlyph = 31, kUpGlyph = 5, kDownGlyph = 6;

std::vector<std::string> textsOf(const std::vector<TcaptionSource>& items) {
    std::vector<std::string> texts;
    for (const TcaptionSource& i : items) texts.push_back(i.text);
    return texts;
}

}  // namespace

TmultiLabelsPage::TmultiLabelsPage(plat::Control* owner) : TqvControl(owner) {
    list = new TlistBox(this);
    selList = new TlistBox(this);
    // One click on an available item adds it; the item stays in this list and can be added again.
    list->onClick = [this](TObject*) {
        state.add(list->itemIndex());
        show();
    };
    selList->onClick = [this](TObject*) {
        state.choose(selList->itemIndex());
        show();
    };
    const auto button = [this](int glyph, std::function<void()> act) {
        auto* b = new TQVbutton(this);
        b->option = glyph;
        // The action runs first, because show reads the state it leaves behind.
        b->onClick = [this, act = std::move(act)](TObject*) {
            act();
            show();
        };
        return b;
    };
    delBut = button(kDeleteGlyph, [this] { state.remove(); });
    upBut = button(kUpGlyph, [this] { state.up(); });
    downBut = button(kDownGlyph, [this] { state.down(); });
    centreBox = new TcheckBox(this);
    centreBox->setColour(dlgColour);
    centreBox->setCaption(os->wd("styles", "Centre align multi-label captions"));
    centreBox->onClick = [this](TObject*) { state.setCentred(centreBox->checked()); };
    onShow = [this](TQVdlg& d) { return d.showModal(this); };
    // Resize places all the child controls, so the size is set only after they have been created.
    setBounds(0, 0, 700, 300);
}

void TmultiLabelsPage::show() {
    selList->setItems(textsOf(state.selected));
    selList->setItemIndex(state.chosen);
    delBut->setEnabled(state.deleteEnabled());
    upBut->setEnabled(state.upEnabled());
    downBut->setEnabled(state.downEnabled());
    // dlg is null outside execute, and only then is there no OK button to keep in step.
    if (dlg && dlg->okbut) dlg->okbut->setEnabled(state.okEnabled());
}

bool TmultiLabelsPage::execute(const std::vector<TcaptionSource>& callerList) {
    // The state takes over the style link here, so this comes before centred is read below.
    state.init(callerList, styleLink);
    list->setItems(textsOf(state.available));
    centreBox->setVisible(styleLink != nullptr);
    centreBox->setchecked(state.centred());
    TQVdlg host;
    dlg = &host;
    host.setCaption(os->wd("styles", "Edit multiple-item label"));
    host.onPreShow = [this](TObject*) { show(); };
    // The selection is tested again, so an answer of OK with an empty list applies nothing and
    // returns false.
    const bool ok = onShow(host) == 1 && state.okEnabled();
    if (ok) state.apply(namefields);
    // host is local to this call, so the pointer must not outlive it.
    dlg = nullptr;
    return ok;
}

void TmultiLabelsPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(kBlack);
    canvas.textOut(list->boundsRect().left, 2, os->wd("styles", "Available items"));
    canvas.textOut(selList->boundsRect().left, 2, os->wd("styles", "Selected items"));
}

void TmultiLabelsPage::Resize() {
    // At a width of 700 each list is (700 - 58) / 2 = 321 wide, from 4 to 325 and from 375 to 696,
    // with the 24 wide buttons between them at 338. The lower limits keep the lists at least one
    // unit wide and high in a very small window.
    const int w = std::max(1, (width() - 58) / 2), bottom = std::max(21, height() - os->gp(28));
    list->setBounds(4, 20, w, bottom - 20);
    selList->setBounds(width() - 4 - w, 20, w, bottom - 20);
    const int bx = (width() - 24) / 2;
    delBut->setBounds(bx, 20, 24, 20);
    upBut->setBounds(bx, 44, 24, 20);
    downBut->setBounds(bx, 68, 24, 20);
    centreBox->setBounds(width() - 4 - w, height() - os->gp(24), w, os->gp(16));
}
