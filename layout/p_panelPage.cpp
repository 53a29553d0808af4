/*
 * Edits a panel item's internal margins, border, background colour and opacity. The widgets share
 * one handler, doClick, which finds the sender and passes its value to st; setSelected goes the
 * other way and fills the widgets from st and the item. TpanelPageState::Field numbers the five
 * edits, and the loops that fill, read and caption them rely on that order. The captions are
 * painted by the page itself, beside the positions Resize gives the widgets.
 */
#include "layout/p_panelPage.h"

#include "controls/i_colourbutton.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "layout/p_sizePages.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"

namespace {

// Indexed by TpanelPageState::Field, like the array in editOf: the two must change together, or a
// caption lands beside the wrong edit.
const char* const kCaptions[TpanelPageState::fieldCount] = {"Left internal margin", "Top internal margin",
                                                            "Right internal margin", "Bottom internal margin",
                                                            "Border width"};

}  // namespace

TpanelStylePage::TpanelStylePage(TObject* aowner) : TownedControl(aowner) {
    setColour(dlgColour);
    const auto changed = [this](TObject* s) { doClick(s); };
    const auto edit = [this, changed] {
        auto* e = new Tedit(this);
        e->onChange = changed;
        return e;
    };
    leftME = edit();
    topME = edit();
    rightME = edit();
    bottomME = edit();
    borderE = edit();
    const auto colour = [this, changed](const std::string& caption) {
        auto* b = new TcolourButton(this);
        b->setCaption(os->wd("layout", caption));
        b->withNoColour = true;
        b->onSelect = changed;
        return b;
    };
    borderBut = colour("Border colour");
    colBut = colour("Background colour");
    opacityBox = new Tslider(this);
    // The item's tint goes to and from the slider unscaled, so these limits are also the range a
    // user can give it.
    opacityBox->min = 0;
    opacityBox->max = 100;
    opacityBox->onChange = changed;
}

Tedit* TpanelStylePage::editOf(TpanelPageState::Field f) const {
    // The order here decides which field a typed value is stored in; the last entry, index 4, is
    // the border width.
    Tedit* const edits[] = {leftME, topME, rightME, bottomME, borderE};
    return edits[f];
}

void TpanelStylePage::setSelected(TpageItem* item) {
    // Selected before the widgets are filled, so st.text reads the new item, and a change event
    // set off by the filling would not reach the previous one. With a null item the widgets keep
    // their last contents.
    st.select(item);
    if (!item) return;
    for (int f = 0; f < TpanelPageState::fieldCount; ++f) {
        const auto field = static_cast<TpanelPageState::Field>(f);
        editOf(field)->settext(st.text(field));
    }
    borderBut->setstr(item->bordercolour);
    colBut->setstr(item->colour);
    opacityBox->setpos(item->tint);
}

void TpanelStylePage::doClick(TObject* sender) {
    for (int f = 0; f < TpanelPageState::fieldCount; ++f) {
        const auto field = static_cast<TpanelPageState::Field>(f);
        // The text goes to st as typed; this page neither parses nor checks it.
        if (sender == editOf(field)) st.typed(field, editOf(field)->gettext());
    }
    if (sender == borderBut) st.setBorderColour(borderBut->colourstr());
    if (sender == colBut) st.setColour(colBut->colourstr());
    if (sender == opacityBox) st.setOpacity(opacityBox->getpos());
}

void TpanelStylePage::Resize() {
    TownedControl::Resize();
    const int x = os->gp(180), w = os->gp(50), h = os->gp(20);
    int y = os->gp(8);
    for (Tedit* e : {leftME, topME, rightME, bottomME}) {
        e->setBounds(x, y, w, h);
        y += os->gp(24);
    }
    // Measured from the last margin edit, since the loop has already moved y one row past it. In
    // units before gp scaling that edit is at 80, so the border colour is at 120, the border width
    // at 144, the background at 184 and the opacity at 212.
    y = bottomME->boundsRect().top + os->gp(40);
    borderBut->setBounds(x, y, borderBut->width(), h);
    y += os->gp(24);
    borderE->setBounds(x, y, w, h);
    y += os->gp(40);
    colBut->setBounds(x, y, colBut->width(), h);
    y += os->gp(28);
    // The slider borrows the width of the background button, which keeps its own width, so the two
    // line up.
    opacityBox->setBounds(x, y, colBut->width(), h);
}

void TpanelStylePage::Paint(plat::Canvas& canvas) {
    // The background has to come first, as it would paint over the captions.
    fillPage(*this, canvas);
    for (int f = 0; f < TpanelPageState::fieldCount; ++f)
        lengthCaptions(canvas, editOf(static_cast<TpanelPageState::Field>(f)), "layout", kCaptions[f]);
    fontman->CaptionL(canvas, opacityBox, os->wd("styles", "Opacity"));
}
