/*
 * Joins the collar controls to the rules object and a preview bitmap. A change in a control goes
 * through doClick into rules_, then show copies the rules' state back to the controls and draw
 * renders the bitmap, which Paint puts into box_. rules_ exists only when the chosen item has
 * collar data, and bm_ only from the first Resize on, so the methods test for them before use.
 */
#include "layout/p_collarPage.h"

#include <algorithm>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_optionbox.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "geometry/i_LL.h"
#include "layout/p_collarPreview.h"
#include "layout/p_collarRules.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"

namespace {

// Passed to the rules as the projection when there is no map or the map has no LL.
constexpr int kPlainXY = 99;

void place(plat::Control& c, int x, int y, int w, int h) { c.setBounds(x, y, w, h); }

}  // namespace

// Every control reports to doClick with itself as the sender, since doClick tells them apart by
// pointer; the lambdas given a plat::Object pass the control they know instead.
TMapCollarPage::TMapCollarPage(TObject* aowner)
    : TownedControl(aowner), optionBox(new ToptionBox(this)), colBut(new TcolourButton(this)),
      slider(new Tslider(this)), borderEdit(new Tedit(this)), innerEdit(new Tedit(this)), outerEdit(new Tedit(this)),
      trueBox(new TcheckBox(this)) {
    optionBox->colour = 0xFFFFFF;
    colBut->setCaption(os->wd("style", "Collar colour"));
    colBut->onSelect = [this](TObject* s) { doClick(s); };
    slider->onChange = [this](TObject* s) { doClick(s); };
    optionBox->onClick = [this](plat::Object*) { doClick(optionBox); };
    for (Tedit* e : {borderEdit, innerEdit, outerEdit}) e->onChange = [this, e](plat::Object*) { doClick(e); };
    trueBox->setCaption(os->wd("style", "With true north indicators"));
    trueBox->setColour(dlgColour);
    trueBox->onClick = [this](plat::Object*) { doClick(trueBox); };
}

// Defined here because the header only forward-declares TcollarRules and Bitmap, and unique_ptr
// needs the whole types to delete them.
TMapCollarPage::~TMapCollarPage() = default;

// An item without collar data leaves rules_ null: the controls then keep what they showed, changes
// are ignored, and the preview is drawn without a collar.
void TMapCollarPage::setSelected(TpageItem* item, Tmap* map) {
    map_ = map;
    rules_.reset();
    if (item && item->collarData)
        rules_ = std::make_unique<TcollarRules>(*item->collarData, map && map->LL ? map->LL->projection() : kPlainXY);
    show();
    draw();
}

void TMapCollarPage::show() {
    if (!rules_) return;
    const TcollarRules& r = *rules_;
    colBut->setstr(r.colBut.text);
    colBut->setEnabled(r.colBut.enabled);
    slider->setposi(r.slider.index);
    // The list is empty until the first Resize fills it, so an index it does not hold yet is
    // skipped.
    if (r.optionBox.index < optionBox->count()) optionBox->setIndex(r.optionBox.index);
    const std::pair<Tedit*, const TpageControl*> edits[] = {
        {borderEdit, &r.borderEdit}, {innerEdit, &r.innerEdit}, {outerEdit, &r.outerEdit}};
    for (const auto& [e, c] : edits) {
        // show also runs after each change typed, so an edit that already holds the text is not
        // set again under the user's typing.
        if (e->gettext() != c->text) e->settext(c->text);
        e->setenabled(c->enabled);
    }
    trueBox->setchecked(r.trueBox.ticked);
    trueBox->setEnabled(r.trueBox.enabled);
    invalidate();
}

void TMapCollarPage::doClick(TObject* sender) {
    if (!rules_) return;
    TcollarRules& r = *rules_;
    if (sender == colBut) r.setColour(colBut->colourstr());
    else if (sender == slider) r.setOpacity(slider->position());
    else if (sender == optionBox) r.chooseType(optionBox->itemIndex());
    else if (sender == borderEdit) r.typeBorder(borderEdit->gettext());
    else if (sender == innerEdit) r.typeInner(innerEdit->gettext());
    else if (sender == outerEdit) r.typeOuter(outerEdit->gettext());
    else if (sender == trueBox) r.setTrueNorth(trueBox->checked());
    // One choice can alter the text or enabled state of other controls, so all are filled again,
    // not just the sender.
    show();
    draw();
}

void TMapCollarPage::draw() {
    if (!bm_) return;
    drawCollarPreview(*bm_, rules_.get(), collar_, map_, os->getppmm());
    invalidate(box_);
}

void TMapCollarPage::Resize() {
    if (optionBox->count() == 0)
        for (const std::string& name : TcollarRules::typeNames()) optionBox->add(os->wd("publish", name));
    const int w = width(), g4 = os->gp(4);
    int y = g4;
    for (Tedit* e : {borderEdit, innerEdit, outerEdit}) {
        // The edit ends gp(45) short of the right side, which leaves room for the unit that Paint
        // writes after it.
        place(*e, w - os->gp(80), y, os->gp(35), os->gp(20));
        y += os->gp(20) + g4;
    }
    const int optionLeft = g4, colLeft = optionLeft + os->gp(140) + os->gp(12);
    place(*colBut, colLeft, y, colBut->width(), os->gp(20));
    const int sliderLeft = colLeft + colBut->width() + os->gp(52);
    place(*slider, sliderLeft, y + os->gp(4), std::max(os->gp(20), w - g4 - sliderLeft), os->gp(16));
    const int colBottom = y + os->gp(20);
    // The list shares its bottom with the colour button and grows upwards. With gp(n) = n,
    // colBottom is 76 + 20 = 96, so a list 60 high starts at 36; one higher than 96 starts at 0.
    place(*optionBox, optionLeft, std::max(0, colBottom - optionBox->height()), os->gp(140), optionBox->height());
    place(*trueBox, os->gp(8), colBottom + g4, trueBox->NaturalWidth(), os->gp(16));
    // The lower limits keep the box from turning inside out on a tiny page: with gp(n) = n, a
    // width of 6 gives right = max(5, 2) = 5, one pixel from left.
    box_ = {g4, colBottom + os->gp(28), std::max(g4 + 1, w - g4), std::max(colBottom + os->gp(29), height() - g4)};
    if (!bm_) bm_ = std::make_unique<plat::Bitmap>();
    // The bitmap has the size of box_, so Paint shows it pixel for pixel and the preview keeps its
    // printed size.
    bm_->setSize(box_.width(), box_.height());
    bm_->setPixelFormat(plat::PixelFormat::pf32bit);
    draw();
}

void TMapCollarPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    const std::pair<Tedit*, const char*> edits[] = {
        {borderEdit, "Border line width"}, {innerEdit, "Grid frame width"}, {outerEdit, "Collar width"}};
    for (const auto& [e, caption] : edits) {
        fontman->CaptionL(canvas, e, os->wd("layout", caption));
        fontman->CaptionR(canvas, e, units->PaperUnitStr());
    }
    fontman->CaptionL(canvas, slider, os->wd("layout", "Opacity"));
    if (bm_) canvas.stretchDraw(box_, *bm_, {0, 0, bm_->width(), bm_->height()}, plat::stretchHalftone);
}
