/*
 * Connects the controls of two preference pages to their state objects, which hold the values and
 * do the writing. On the general page a control's handler passes the new value to TgeneralState,
 * and sync() copies the state back wherever one choice affects other controls. The calibration
 * page redraws a ruler into a bitmap as its slider moves and stores the correction only when its
 * dialog is confirmed.
 */
#include "settings_ui/p_generalPage.h"

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_sliderlite.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "project/p_preferences.h"

namespace {

constexpr TColor kRed = 0x0000FF, kBlack = 0, kWhite = 0xFFFFFF;

bSet projectTypes() {
    bSet types;
    types.set(17);
    return types;
}

}  // namespace

TGeneralPage::TGeneralPage(plat::Control* aowner, TgeneralHooks hooks)
    : TprefPage(aowner), state(*preferences, std::move(hooks)) {
    // The items stand in the order of TgeneralState::Start, because startChosen turns the item
    // index straight into that enum.
    startBox = combo({os->wd("preferences", "open an empty project"), os->wd("preferences", "open the last used project"),
                      os->wd("preferences", "open specified project")},
                     [this](int i) { startChosen(i); });
    caption(startBox, os->wd("preferences", "On start up"));
    openBut = new TopenFileButton(this, "projects", 17, projectTypes());
    openBut->setCaption(os->wd("project", "Choose start up project"));
    openBut->onResult = [this](TObject*) {
        state.fileChosen(openBut->filename());
        sync();
    };
    const auto& defs = generalBoxes();
    // Box i here is entry i of generalBoxes(), and setTicked takes that same index, so the order
    // must not be changed on one side alone.
    for (std::size_t i = 0; i < defs.size(); ++i)
        boxes.push_back(box(os->wd("prefer", defs[i].key), [this, i](bool on) { state.setTicked(static_cast<int>(i), on); }));
    dragBox = edit([this](const std::string& t) { state.setMargin(t); }, 1500);
    dragBox->settext(state.margin());
    caption(dragBox, os->wd("prefer", "Extra margin for panning"));
    caption(dragBox, os->wd("preferences", "pixels"), Side::right);
    uiSlider = new TsliderLite(this);
    uiSlider->min = 100;
    // The upper limit grows with the desktop: a work area ending at 1000 pixels allows 170
    // percent.
    uiSlider->max = TgeneralState::uiSizeMax(plat::workArea().bottom);
    uiSlider->units = "%";
    // Placed before onChange is attached, so showing the current size cannot count as a change and
    // bring up the restart text.
    uiSlider->setPos(TgeneralState::uiSizePosition(UImagnify));
    uiSlider->onChange = [this](TObject*) {
        state.setUiSize(uiSlider->getPosi(), os->options());
        // Repaints so that the red restart text appears with the first change.
        invalidate();
    };
    calibBut = new TQVbutton(this);
    calibBut->setCaption(os->wd("actions", "Calibrate screen"));
    calibBut->onClick = [this](TObject*) {
        TscrCalib calib(nullptr);
        calib.execute();
    };
    sync();
}

TGeneralPage::~TGeneralPage() = default;

// Only the third choice opens the file picker. The first sync() shows the new choice and enables
// the file button before the picker comes up; the last one shows where the picker led, which is
// the last used project if it was closed without a file.
void TGeneralPage::startChosen(int index) {
    if (!state.chooseStart(TgeneralState::Start(index))) return sync();
    sync();
    if (!openBut->browse()) state.pickerCancelled();
    else state.fileChosen(openBut->filename());
    sync();
}

// Brings the controls into line with the state. The repaint is needed because the start file's
// name is not a control but text drawn by Paint.
void TGeneralPage::sync() {
    if (startBox->itemIndex() != state.start()) startBox->setItemIndex(state.start());
    openBut->setEnabled(state.fileButtonEnabled());
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setchecked(state.ticked(static_cast<int>(i)));
    invalidate();
}

void TGeneralPage::layout() {
    const int left = os->gp(240), row = os->gp(24), w = width();
    startBox->setBounds(left, os->gp(8), w - left - os->gp(12), os->gp(20));
    openBut->setBounds(left + os->gp(12), os->gp(32), os->gp(200), os->gp(20));
    // Leaves room under the file button for the file name that Paint writes there. In unscaled
    // units the first box stands at 76, the next two at 100 and 124, the margin field at 148 and
    // the fourth box at 172.
    int y = os->gp(32) + os->gp(44);
    for (TcheckBox* b : boxes) {
        // The last entry of generalBoxes() is hidden and takes up no row, so a new visible box has
        // to be added before it.
        const bool hidden = b == boxes.back();
        b->setVisible(!hidden);
        if (hidden) continue;
        b->setBounds(left, y, w - left - os->gp(12), os->gp(16));
        y += row;
        if (b == boxes[2]) {  // the margin stands after the refresh boxes
            dragBox->setBounds(left, y, os->gp(50), os->gp(20));
            y += row;
        }
    }
    const int sliderTop = height() - os->gp(48);
    calibBut->setBounds(os->gp(8), sliderTop + os->gp(24), os->gp(160), os->gp(20));
    uiSlider->setBounds(os->gp(8), sliderTop, os->gp(160), os->gp(14));
}

void TGeneralPage::Paint(plat::Canvas& canvas) {
    TprefPage::Paint(canvas);
    canvas.setFontColour(kBlack);
    if (!state.startFile().empty())
        canvas.textOut(openBut->boundsRect().left, openBut->boundsRect().bottom + 2, state.startFile());
    const plat::Rect s = uiSlider->boundsRect();
    canvas.textOut(s.left, s.top - os->gp(20), os->wd("preferences", "Interface size"));
    if (state.uiSizeChanged()) {
        canvas.setFontColour(kRed);
        canvas.textOut(s.left, s.top - os->gp(40), os->wd("preferecnes", "Restart program for new interface size"));
    }
}

// ---------------------------------------------------------------- TscrCalib

TscrCalib::TscrCalib(plat::Control* aowner) : TprefPage(aowner), state(os->screenCorrection()) {
    // layout() resizes this bitmap and places the slider, so both must exist before setBounds
    // gives the page its size.
    bm = std::make_unique<plat::Bitmap>(1, 1);
    slider = new TsliderLite(this);
    slider->min = TscrCalibState::kMin;
    slider->max = TscrCalibState::kMax;
    slider->setPos(state.position());
    // Set for dragging as well as for the final change, so the ruler follows the slider while it
    // moves.
    slider->onChange = slider->onTrack = [this](TObject*) {
        state.setPosition(slider->getPosi());
        drawRuler();
        invalidate();
    };
    caption(slider, os->wd("utilities", "Correction"));
    setBounds(0, 0, plat::screenRect().width() - 60, os->gp(100));
}

// Defined here, where plat::Bitmap is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TscrCalib::~TscrCalib() = default;

bool TscrCalib::execute() {
    TQVdlg dlg;
    dlg.setCaption(os->wd("actions", "Calibrate screen"));
    const bool ok = dlg.showModal(this) == 1;
    // Until OK the slider has changed only this page's state, so closing the dialog otherwise
    // leaves the stored correction as it was.
    if (ok) state.apply(*preferences);
    return ok;
}

void TscrCalib::layout() {
    slider->setBounds(os->gp(150), os->gp(4), os->gp(400), os->gp(16));
    // The bitmap fills the page below the slider strip of 24 units, where Paint puts it. The lower
    // limit of 1 keeps its size valid on a very small page.
    bm->setSize(std::max(1, width()), std::max(1, height() - os->gp(24)));
    drawRuler();
}

// Draws the ruler off screen, so that Paint only has to copy it. It must run again after each
// change of the bitmap's size or of the correction.
void TscrCalib::drawRuler() {
    plat::Canvas c(*bm);
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(dlgColour);
    c.fillRect({0, 0, bm->width(), bm->height()});
    box = {30, 10, bm->width() - 60, bm->height() - 20};
    c.setBrushColour(kWhite);
    c.setPenColour(kBlack);
    c.rectangle(box);
    useInterfaceFont(c);
    c.setOpaqueText(false);
    c.setFontColour(kBlack);
    // Multiplying by the correction in force cancels it when rulerTicks divides by the trial one.
    // With 4 pixels per millimetre, 1.0 in force and 1.25 on trial, 10 mm become 32 pixels; if the
    // two are equal, the spacing is the present one.
    const double raw = os->screenPPMM() * os->screenCorrection();
    c.setTextAlign(plat::taCenter | plat::taBaseline);
    for (const TrulerTick& t : rulerTicks(raw, state.correction(), box.left, box.right)) {
        c.polyline({{t.x, box.top + 20}, {t.x, box.bottom}});
        // The label is centred on its tick with its baseline 2 pixels above the tick's upper end.
        c.textOut(t.x, box.top + 18, t.label);
    }
    c.setTextAlign(plat::taLeft | plat::taTop);
}

void TscrCalib::Paint(plat::Canvas& canvas) {
    TprefPage::Paint(canvas);
    bm->draw(canvas, 0, os->gp(24));
}
