/*
 * Turns the shape boxes and seven edits into a layer of cells in the frame's g, which the frame
 * then previews and saves like a loaded source. Shape clicks, the timer and the frame's load click
 * meet in doClick2 and lead to apply, while a change in an edit only restarts the timer. The order
 * of the edits is shared by the captions, the layout and the lookup in edits, so these must change
 * together.
 */
#include "vector_tools/p_vecGenerate.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "platform/timer.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

// Counted from the last change, so a half-typed number is not applied while typing goes on.
constexpr int kTypingDelayMs = 400;
constexpr TColor kGreyText = 0x808080;
constexpr int kEdits = 7;
// The edits' captions (group "actions"), in their order down the column.
const char* const kCaptions[kEdits] = {"X ordinate of centre", "Y ordinate of centre", "Width of area",
                                       "Height of area",       "Length of cell edge",  "Cell height",
                                       "Gap between cells"};

}  // namespace

TvecGenerate::TvecGenerate(const TviewCentre& viewCentre) {
    frame.caption = os->wd("actions", "Generate cells");
    double cx = 0, cy = 0, scale = 0;
    // When no view is given, or it reports false, the state keeps its own starting centre.
    if (viewCentre && viewCentre(cx, cy, scale)) state.setCentre(cx, cy, scale);
    const auto box = [this](const std::string& caption, bool ticked) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("actions", caption));
        b->setchecked(ticked);
        b->asRadio = true;
        b->onClick = [this](TObject* sender) { doClick(sender); };
        return b;
    };
    hexBox = box("Cells as hexagons", true);
    triBox = box("Cells as triangles", false);
    rectBox = box("Cells as rectangles", false);
    const auto edit = [this](const std::string& text) {
        auto* e = new Tedit(this);
        // The text goes in before onChange is attached, so filling the edits at opening does not
        // count as typing.
        e->settext(text);
        e->onChange = [this](TObject* sender) { doClick(sender); };
        return e;
    };
    xedit = edit(state.xText);
    yedit = edit(state.yText);
    widedit = edit(state.widText);
    heiEdit = edit(state.heiText);
    edgeedit = edit(state.edgeText);
    edge2edit = edit(state.edge2Text);
    gapedit = edit(state.gapText);
    edge2edit->setenabled(state.cellHeightEnabled());
    refreshBut->setVisible(false);
    openBut->setVisible(false);
    timer = std::make_unique<plat::Timer>();
    timer->setInterval(kTypingDelayMs);
    timer->onTimer = [this](TObject* sender) { doClick(sender); };
    timer->setEnabled(true);  // the first cells
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
}

TvecGenerate::~TvecGenerate() = default;

// Rows run from 0 to 6 in the order of kCaptions, and the row is not checked. The table is built
// from the members at each call, so the edits must exist by then.
Tedit* TvecGenerate::edits(int row) const {
    Tedit* const all[kEdits] = {xedit, yedit, widedit, heiEdit, edgeedit, edge2edit, gapedit};
    return all[row];
}

void TvecGenerate::apply() {
    state.xText = xedit->gettext();
    state.yText = yedit->gettext();
    state.widText = widedit->gettext();
    state.heiText = heiEdit->gettext();
    state.edgeText = edgeedit->gettext();
    state.edge2Text = edge2edit->gettext();
    state.gapText = gapedit->gettext();
    // Emptied first, so g holds exactly one layer, the new cells, however often this runs.
    frame.g.clear();
    TgobArray& layer = *frame.g.getitem(frame.g.add());
    state.apply(layer);
    frame.g.updateBounds();
    // When the texts yield no cells, the layer stays empty and there is nothing to save.
    frame.saveEnabled = layer.getcount() > 0;
    frame.initPreview();
    preview->redraw();
}

void TvecGenerate::chooseShape(TcheckBox* box) {
    // Sets each box from the one clicked, so exactly one is ticked, and a click on the box already
    // ticked leaves it ticked.
    for (TcheckBox* b : {hexBox, triBox, rectBox}) b->setchecked(b == box);
    state.option = box == hexBox ? TvecCells::hexagons : box == triBox ? TvecCells::triangles : TvecCells::rectangles;
    edge2edit->setenabled(state.cellHeightEnabled());
    // The caption of "Cell height" is drawn by Paint in grey or black, so switching the edit alone
    // would leave its old colour.
    invalidate();
    apply();
}

void TvecGenerate::doClick2(TObject* sender) {
    if (sender == hexBox || sender == triBox || sender == rectBox) {
        chooseShape(static_cast<TcheckBox*>(sender));
    } else if (sender == timer.get()) {
        // Makes the timer fire once; left on, it would rebuild the cells at each interval.
        timer->setEnabled(false);
        apply();
    } else if (sender == frame.sourceButton) {
        apply();  // opened on the empty live layer: the cells stand in for it
    } else {
        for (int row = 0; row < kEdits; ++row)
            if (sender == edits(row)) {
                // Off and on again starts the wait anew: changes at 0, 150 and 300 ms give one
                // rebuild at about 700 ms.
                timer->setEnabled(false);
                timer->setEnabled(true);
                return;
            }
    }
}

void TvecGenerate::doResize2() {
    // Unscaled, the boxes start at 8, 28 and 48 and the edits at 68, then every 24 down to 212.
    int top = os->gp(8);
    for (TcheckBox* b : {hexBox, triBox, rectBox}) {
        b->setBounds(x, top, xdivide - x, os->gp(16));
        top += os->gp(20);
    }
    for (int row = 0; row < kEdits; ++row) {
        edits(row)->setBounds(os->gp(120), top, os->gp(60), os->gp(20));
        top += os->gp(24);
    }
}

void TvecGenerate::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    for (int row = 0; row < kEdits; ++row) {
        const Tedit* e = edits(row);
        // Caption and unit are placed from the edit's own bounds, so they follow whatever
        // doResize2 sets.
        const plat::Rect r = e->boundsRect();
        canvas.setFontColour(e == edge2edit && !state.cellHeightEnabled() ? kGreyText : 0);
        canvas.textOut(x, r.top + os->gp(3), os->wd("actions", kCaptions[row]));
        canvas.textOut(r.right + os->gp(4), r.top + os->gp(3), units->LinearUnitStr());
    }
}

void registerVecGenerateDialog(const TviewCentre& viewCentre) {
    // The function is captured by value because the maker is kept after this call returns. It is
    // asked anew for each page, so the centre is the view's at opening.
    registerVecDialog("TvecGenerate", [viewCentre](int, const std::string& caption) {
        auto* page = new TvecGenerate(viewCentre);
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
