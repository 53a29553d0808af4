/*
 * Lets the user select objects of two drawings by a spatial condition, previews the selection and
 * saves it. The constructor builds the controls and points their events at doClick, while the
 * frame hands clicks, resizing, drawing and saving to the handlers here. doClick2 copies each
 * choice into state, run recomputes the selection there, and doDraw2, doSave and saveBackResult
 * read it back. showEnabled2 derives the usable controls from chosen_, updateEnabled_ and state,
 * so it has to follow a change of these.
 */
#include "vector_tools/p_vecSpatialDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/canvas.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecShapes.h"

namespace {

constexpr TColor kSilver = 0xC0C0C0, kRed = 255, kGreyText = 0x808080;
constexpr int kPointRadius = 4;
constexpr double kTint = 40;

bSet drawings() {
    bSet types;
    types.set(1);
    return types;
}

}  // namespace

TvecSpatial::TvecSpatial() {
    frame.caption = os->wd("actions", "Extract objects by spatial criteria");
    frame.pencolour = kSilver;
    openBut->setCaption(os->wd("actions", "Choose file or files - set \"A\""));
    openBut2 = new TvecOpenFileButton(this, "vector", 1, drawings());
    openBut2->setCaption(os->wd("actions", "Choose file or files - set \"B\""));
    openBut2->onResult = [this](TObject* sender) { doClick(sender); };
    const auto box = [this](const char* caption) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("actions", caption));
        // Ticked before onClick is set, so the initial tick cannot call doClick while later
        // controls do not exist yet.
        b->setchecked(true);
        b->onClick = [this](TObject* sender) { doClick(sender); };
        return b;
    };
    polybox = box("select polygons");
    linebox = box("select lines");
    pointbox = box("select points");
    textbox = box("select text objects");
    lb = new TlistBox(this);
    lb->setItemHeight(os->gp(18));
    lb->onClick = [this](TObject* sender) { doClick(sender); };
    rangeEdit = new Tedit(this);
    rangeEdit->settext("0");
    rangeEdit->onChange = [this](TObject* sender) { doClick(sender); };
    updatebut = new TQVbutton(this);
    updatebut->setCaption(os->wd("actions", "Update preview"));
    updatebut->onClick = [this](TObject* sender) { doClick(sender); };
    refreshBut->setVisible(false);
    if (saveLiveBut) {
        saveLiveBut->onClick = [this](TObject*) { saveBackResult(); };
        saveBut->setVisible(true);
    }
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onDraw2 = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    frame.onSave = [this](TObject*) { doSave(); };
    frame.saveEnabled = false;
    showEnabled2();
}

TvecSpatial::~TvecSpatial() = default;

void TvecSpatial::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) {
        state.setA(frame.g);
        // A new set A has no selection yet, so saving waits for the next click in the list. A set
        // B already picked is passed on again, because setB compares its file name with that of
        // set A.
        frame.saveEnabled = false;
        if (!openBut2->filename().empty()) setBChosen();
    } else if (sender == openBut2) {
        setBChosen();
    } else if (sender == lb) {
        const int index = lb->itemIndex();
        // The list holds the conditions in table order, so the item index is also the row of
        // kSpatialConditions. An index of -1, with no item current, ends here.
        if (index < 0 || index >= static_cast<int>(std::size(kSpatialConditions))) return;
        const int id = kSpatialConditions[index].id;
        chosen_ = true;
        frame.saveEnabled = true;
        // A range condition runs as -1, since its range may still have to be typed. The real id
        // goes into choice afterwards, where the update button and showEnabled2 find it.
        run(isRangeCondition(id) ? -1 : id);
        state.choice = id;
    } else if (sender == polybox || sender == linebox || sender == pointbox || sender == textbox) {
        state.selectPolygons = polybox->checked();
        state.selectLines = linebox->checked();
        state.selectPoints = pointbox->checked();
        state.selectTexts = textbox->checked();
        // Changed boxes call for a new run only once there is a condition to run.
        updateEnabled_ = chosen_;
    } else if (sender == rangeEdit) {
        state.range = os->StrToDouble(rangeEdit->gettext());
        // Needs no test of chosen_, as the edit is enabled only while a chosen condition takes a
        // range.
        updateEnabled_ = true;
    } else if (sender == updatebut) {
        run(state.choice);
    } else {
        return;
    }
    showEnabled2();
}

void TvecSpatial::setBChosen() {
    if (!state.setB(openBut2->filename(), openBut->filename())) {
        reportSound();
        return;
    }
    preview->redraw();
    os->setpercent(0);
}

// Recomputes the selection for one condition. The progress caption is shared through os, so it is
// set just for the duration of the work. The preview then matches the inputs, which is why the
// update button goes off until a box or the range changes.
void TvecSpatial::run(int id) {
    os->percentCaption = os->wd("actions", "Selecting");
    state.onPercent = onPercent;
    state.refreshSelection(id);
    os->percentCaption.clear();
    updateEnabled_ = false;
    preview->redraw();
}

void TvecSpatial::showEnabled2() {
    openBut2->setEnabled(frame.g.getcount() > 0);
    lb->setEnabled(state.ga2 != nullptr);
    rangeEdit->setenabled(chosen_ && isRangeCondition(state.choice));
    updatebut->setEnabled(updateEnabled_);
}

void TvecSpatial::doResize2() {
    // Filled on the first resize only: a later one would put the item index back to -1 and lose
    // the user's choice. The filling comes before the layout because NaturalHeight is asked for
    // below.
    if (!listFilled_) {
        std::vector<std::string> items;
        for (const TspatialCondition& c : kSpatialConditions) items.push_back(os->wd("actions", c.item));
        lb->setItems(items);
        lb->setItemIndex(-1);
        listFilled_ = true;
    }
    int top = y;
    openBut2->setBounds(x, top, openBut2->width(), os->gp(20));
    top += os->gp(24);
    // With gp returning its argument, the list below starts at y + 24 + 4 x 20 + 20 = y + 124.
    for (TcheckBox* b : {polybox, linebox, pointbox, textbox}) {
        b->setBounds(x, top, xdivide - 2 * x, os->gp(18));
        top += os->gp(20);
    }
    top += os->gp(20);
    lb->setBounds(x, top, xdivide - x - os->gp(8), lb->NaturalHeight());
    top += lb->NaturalHeight() + os->gp(8);
    rangeEdit->setBounds(120, top, 60, os->gp(20));
    top += os->gp(24);
    updatebut->setBounds(120, top, updatebut->width(), os->gp(20));
    if (saveLiveBut) {
        const plat::Rect back = saveLiveBut->boundsRect();
        saveBut->setBounds(back.left, back.top - os->gp(24), saveBut->width(), back.bottom - back.top);
    }
}

void TvecSpatial::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(lb->enabled() ? 0 : kGreyText);
    canvas.textOut(x, lb->boundsRect().top - os->gp(18), os->wd("actions", "Select objects") + ":");
    const plat::Rect r = rangeEdit->boundsRect();
    canvas.setFontColour(rangeEdit->enabled() ? 0 : kGreyText);
    canvas.textOut(x, r.top + os->gp(3), os->wd("actions", "Range"));
    canvas.textOut(r.right + os->gp(4), r.top + os->gp(3), "m");
    if (!openBut->visible()) {
        canvas.setFontColour(0);
        canvas.textOut(x, os->gp(4), os->wd("action", "Live layer is \"set A\""));
    }
}

// Draws in three passes so that red lies over silver: the unselected objects of set B, then the
// selected ones of set A, then those of set B. State 3 marks a selected object. Unselected objects
// of set A are not drawn here.
void TvecSpatial::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view) return;
    const auto drawAll = [&](const TgobArray& g, bool selected) {
        for (int i = 0; i < g.getcount(); ++i) {
            const Tgob& gob = *g.getItem(i);
            if ((gob.state == 3) == selected)
                drawInColour(canvas, *view, gob, selected ? kRed : kSilver, kPointRadius, kTint);
        }
    };
    if (state.ga2) drawAll(*state.ga2, false);
    drawAll(state.ga, true);
    if (state.ga2) drawAll(*state.ga2, true);
}

void TvecSpatial::doSave() {
    TgobArray result;
    state.resultTo(result);
    frame.SaveResultAs(result, saveBut->filename(), 3);
}

void TvecSpatial::saveBackResult() {
    TgobArray result;
    state.resultTo(result);
    if (!frame.SaveResultAs(result, frame.openedOnSelection ? "select" : "live", 3)) return;
    // Has to stay the last statement, since no member may be touched once the page is gone. A
    // failed save returns earlier and leaves the dialog open.
    if (frame.closeDialogue) frame.closeDialogue();  // frees the page
}

void registerVecSpatialDialog() {
    registerVecDialog("TvecSpatial", [](int, const std::string& caption) {
        auto* page = new TvecSpatial();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
