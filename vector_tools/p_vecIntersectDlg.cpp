/*
 * Lets the user overlay two sets of polygons and pick pieces by a condition. Each click changes
 * the overlay state, which holds both sets, the pieces and the choice, and showEnabled2 then
 * derives from it which widgets may be used. Drawing reads the same state, and both ways of saving
 * call prepareResult before handing over the pieces.
 */
#include "vector_tools/p_vecIntersectDlg.h"

#include "controls/i_button.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecShapes.h"

namespace {

// Red sits in the lowest byte of a colour, which is why blue is 0xFF0000.
constexpr TColor kRed = 255, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
constexpr double kFade = 70;

bSet drawings() {
    bSet types;
    types.set(1);
    return types;
}

TColor fillOf(ToverlayMembership m) {
    switch (m) {
    case ToverlayMembership::both: return Tos::FadeColour(kRed, kWhite, kFade);
    case ToverlayMembership::onlyA: return Tos::FadeColour(kGreen, kWhite, kFade);
    case ToverlayMembership::onlyB: return Tos::FadeColour(kBlue, kWhite, kFade);
    default: return kWhite;
    }
}

}  // namespace

TvecIntersect::TvecIntersect() {
    frame.caption = os->wd("actions", "Intersect files");
    openBut->setCaption(os->wd("actions", "Choose file or files - set \"A\""));
    openBut2 = new TvecOpenFileButton(this, "vector", 1, drawings());
    openBut2->setCaption(os->wd("actions", "Choose file or files - set \"B\""));
    openBut2->onResult = [this](TObject* sender) { doClick(sender); };
    lb = new TlistBox(this);
    lb->setItemHeight(os->gp(18));
    lb->onClick = [this](TObject* sender) { doClick(sender); };
    refreshBut->setVisible(false);
    state.onPercent = onPercent;
    if (saveLiveBut) saveLiveBut->onClick = [this](TObject*) { saveBackPieces(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onDraw2 = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    frame.onSave = [this](TObject*) { doSave(); };
    frame.saveEnabled = false;
    showEnabled2();
}

TvecIntersect::~TvecIntersect() = default;

void TvecIntersect::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) {
        state.setA(frame.g);
        // A new set A makes the earlier selection stale, so a condition has to be clicked again
        // before anything can be saved.
        frame.saveEnabled = false;
        if (state.ga2) state.choice = 0;
    } else if (sender == openBut2) {
        setBChosen();
    } else if (sender == lb) {
        const int index = lb->itemIndex();
        // The row is used directly as an index into kOverlayConditions, so the list must be filled
        // in the same order. A row of -1, with nothing selected, is ignored.
        if (index >= 0 && index < static_cast<int>(std::size(kOverlayConditions))) {
            state.choose(kOverlayConditions[index].id);
            // Choice 0 is the condition "none", which leaves nothing to save.
            frame.saveEnabled = state.choice > 0;
            preview->redraw();
        }
    } else {
        return;
    }
    showEnabled2();
}

void TvecIntersect::setBChosen() {
    // Without a file name the present set B stays.
    if (openBut2->filename().empty()) return;
    frame.startOp();
    state.setB(openBut2->filename());
    frame.endOp();
    preview->redraw();
}

// The widgets open up in steps: set A enables the button for set B, and the pieces in ga3 enable
// the list. Call this after each change of the state.
void TvecIntersect::showEnabled2() {
    openBut2->setEnabled(frame.g.getcount() > 0);
    lb->setEnabled(state.ga3 != nullptr);
    if (saveLiveBut) saveLiveBut->setEnabled(state.choice > 0 && state.ga3);
}

void TvecIntersect::doResize2() {
    // The list is filled at the first layout only; filling it at each resize would put the
    // selection back to the first row.
    if (!listFilled_) {
        std::vector<std::string> items;
        for (const ToverlayCondition& c : kOverlayConditions) items.push_back(os->wd("actions", c.item));
        lb->setItems(items);
        lb->setItemIndex(0);
        listFilled_ = true;
    }
    int top = y;
    openBut2->setBounds(x, top, openBut2->width(), os->gp(20));
    // The additional 20 units hold the heading that Paint writes 18 units above the list.
    top += os->gp(24) + os->gp(20);
    lb->setBounds(x, top, xdivide - x - os->gp(8), lb->NaturalHeight());
}

void TvecIntersect::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(lb->enabled() ? 0 : 0x808080);
    canvas.textOut(x, lb->boundsRect().top - os->gp(18), os->wd("actions", "Select polygons") + ":");
    // The source button is hidden when the live layer serves as set A, and this text takes its
    // place.
    if (!openBut->visible()) {
        canvas.setFontColour(0);
        canvas.textOut(x, os->gp(4), os->wd("action", "Live layer is \"set A\""));
    }
}

void TvecIntersect::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view) return;
    if (state.ga2) {
        df.startDraw(*view);
        df.Draw(*state.ga2, ssr);
        df.EndDraw();
        df.onStyle = nullptr;
    }
    if (!state.ga3) return;
    for (int i = 0; i < state.ga3->getcount(); ++i) {
        const Tgob& piece = *state.ga3->getItem(i);
        TscreenParts parts;
        // A piece that yields no screen parts has nothing to fill.
        if (!screenParts(*view, piece.xy, parts)) continue;
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        // The entries of indices run parallel to the pieces of ga3: entry i tells which sets piece
        // i came from. Reordering one without the other would give wrong colours.
        canvas.setBrushColour(fillOf(membership(state.indices[static_cast<std::size_t>(i)])));
        fillParts(canvas, parts);
        // State 3 marks a selected piece. The hatch goes over the fill, so the membership colour
        // still shows between its lines.
        if (piece.state != 3) continue;
        canvas.setBrushStyle(plat::BrushStyle::BackwardDiagonal);
        canvas.setBrushColour(kRed);
        fillParts(canvas, parts);
        canvas.setBrushStyle(plat::BrushStyle::Solid);
    }
}

void TvecIntersect::doSave() {
    if (!state.ga3) return;
    state.prepareResult();
    frame.SaveResultAs(*state.ga3, saveBut->filename(), 3);
}

void TvecIntersect::saveBackPieces() {
    if (!state.ga3 || state.choice == 0) return;
    state.prepareResult();
    // When saving fails the page stays open, and the selection is kept for another try.
    if (!frame.SaveResultAs(*state.ga3, frame.openedOnSelection ? "select" : "live", 3)) return;
    // This has to stay the last statement, since no member may be used once the page is gone.
    if (frame.closeDialogue) frame.closeDialogue();  // frees the page
}

void registerVecIntersectDialog() {
    registerVecDialog("TvecIntersect", [](int, const std::string& caption) {
        auto* page = new TvecIntersect();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
