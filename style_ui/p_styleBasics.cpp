// The Basics tab's controls over its state.
#include "style_ui/p_styleBasics.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

namespace {

// A choice as shown: the unclassified entry by its name, a style by its number and name.
std::string shown(const TbasedOnEntry& e) {
    // Binds a style's edit boxes, check boxes and "based on" list to TstyleBasicsState. setsd()
    // loads the state first and then fills the controls from it; user changes travel back through
    // the callbacks set in the constructor. The loading flag, shared by fill() and the callbacks,
    // keeps values written by code from being taken for edits. Resize() adjusts widths only, and
    // Paint() draws the captions at fixed heights that must match the constructor's layout.
    return e.unclassified ? e.text : e.text + "  " + Tos::ReadS(&e.rec->a, "name", "");
}

}  // namespace

TstyleBasics::TstyleBasics(plat::Control* aowner, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      edit(new Tedit(this)),
      catEdit(new Tedit(this)),
      memo(new Tmemo(this)),
      scaleBox(new TcheckBox(this)),
      previewbox(new TcheckBox(this)),
      basedBox(new TcomboBox(this)),
      revertBut(new Tbutton(this)) {
    const int left = os->gp(8), w = os->gp(200);
    edit->setBounds(left, os->gp(18), w, os->gp(18));
    catEdit->setBounds(left, os->gp(56), w, os->gp(18));
    memo->setBounds(left, os->gp(94), w, os->gp(60));
    scaleBox->setBounds(left, os->gp(162), w, os->gp(16));
    scaleBox->setCaption(os->wd("styles", "Dimensions as measurements on the ground"));
    previewbox->setBounds(left, os->gp(182), w, os->gp(16));
    basedBox->setBounds(left, os->gp(282), w, os->gp(22));
    revertBut->setCaption(os->wd("styles", "Revert to \"based on\""));
    revertBut->setBounds(left, os->gp(312), revertBut->width(), os->gp(20));
    // fill() writes into these controls while loading is true; without the test, showing a style
    // could write its own values back as new properties.
    edit->onChange = [this](plat::Object*) {
        if (!loading) state.setName(edit->gettext());
    };
    catEdit->onChange = [this](plat::Object*) {
        if (!loading) state.setCategory(catEdit->gettext());
    };
    memo->onChange = [this](plat::Object*) {
        if (!loading) state.setDescription(memo->text());
    };
    scaleBox->onClick = [this](plat::Object*) {
        if (loading) return;
        state.setSizeOnTheGround(scaleBox->checked());
        // The state is updated first, so a listener that reads the style sees the new setting.
        if (onGroundChanged) onGroundChanged(scaleBox->checked());
    };
    previewbox->onClick = [this](plat::Object*) {
        if (!loading) state.setPreviewShape(previewbox->checked());
    };
    basedBox->onClick = [this](plat::Object*) {
        // The list's row number goes straight to the state, which works because fill() adds the
        // items in the order of the state's entries.
        if (!loading) state.chooseBasedOn(basedBox->itemIndex());
    };
    revertBut->onClick = [this](plat::Object*) { state.revert(); };
}

TstyleBasics::~TstyleBasics() = default;

void TstyleBasics::setsd(Tstyledef* value, Tstylerec* sr) {
    state.load(value, sr);
    fill();
}

void TstyleBasics::fill() {
    // Held until fill() returns, on the early return as well, and then restored to its former
    // value.
    const TscopedValue<bool> quiet(loading, true);
    const Tstyledef* sd = state.fsd;
    for (plat::Control* c : std::initializer_list<plat::Control*>{edit, catEdit, memo, scaleBox, basedBox, revertBut})
        c->setVisible(sd != nullptr);
    // An empty caption marks a kind without a preview choice, so it hides the box.
    previewbox->setVisible(sd && !state.previewCaption().empty());
    // With no style loaded the controls are hidden and keep their old contents; the lines below
    // read through sd.
    if (!sd) return;
    previewbox->setCaption(os->wd("styles", state.previewCaption()));
    previewbox->setchecked(state.previewChecked());
    edit->settext(sd->name);
    catEdit->settext(sd->category);
    memo->setBar(sd->description);
    scaleBox->setchecked(sd->sizeOnTheGround);
    // Overrides the general visibility set above: a text style (kind 20) has its ground box hidden
    // again.
    scaleBox->setVisible(state.groundBoxShown());
    std::vector<std::string> items;
    for (const TbasedOnEntry& e : state.basedOn()) items.push_back(shown(e));
    basedBox->setItems(items);
    // Must follow setItems, since the index counts rows of the new list; it is -1 when no entry
    // matches the style's "based on".
    basedBox->setItemIndex(state.basedOnIndex());
    invalidate();
}

void TstyleBasics::Resize() {
    // Edit fields stop growing at this right edge while the check boxes use the full width. If
    // gp() returned its argument unchanged, a page 600 wide would give a field at left 8 a width
    // of 400 - 8 - 4 = 388.
    const int a = std::min(os->gp(400), width());
    for (TcheckBox* box : {scaleBox, previewbox}) {
        const plat::Rect r = box->boundsRect();
        // At least 1, so a very narrow page cannot give a zero or negative width.
        box->setBounds(r.left, r.top, std::max(1, width() - r.left - os->gp(4)), r.height());
    }
    for (plat::Control* c : std::initializer_list<plat::Control*>{edit, memo, basedBox}) {
        const plat::Rect r = c->boundsRect();
        c->setBounds(r.left, r.top, std::max(1, a - r.left - os->gp(4)), r.height());
    }
}

void TstyleBasics::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    if (!state.fsd) return;
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    const int left = os->gp(8);
    canvas.textOut(left, os->gp(2), os->wd("styles", "Style name"));
    canvas.textOut(left, os->gp(40), os->wd("styles", "Category (optional)"));
    canvas.textOut(left, os->gp(78), os->wd("styles", "Description (optional)"));
    // The heading and its dividing line follow the box's visibility; the line ends at the memo's
    // right edge and so moves with Resize().
    if (basedBox->visible()) {
        canvas.textOut(left, os->gp(266), os->wd("styles", "Style based on") + "...");
        canvas.setPenColour(0x808080);
        canvas.polyline({{left, os->gp(262)}, {memo->boundsRect().right, os->gp(262)}});
    }
}
