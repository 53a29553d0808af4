/*
 * Shows the margin texts in a column of edits beside a font picker and passes changes to st, which
 * writes them into the selected item's collar data. setSelected() selects the item in st first and
 * then fills the controls from it. The controls report back through doClick(), which tells them
 * apart by pointer.
 */
#include "layout/p_marginTextPage.h"

#include "controls/i_fontpickex.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "layout/p_sizePages.h"
#include "platform/canvas.h"

TMapTextPage::TMapTextPage(TObject* aowner) : TownedControl(aowner) {
    setColour(dlgColour);
    const auto changed = [this](TObject* s) { doClick(s); };
    fe = new TFontPickEx(this);
    fe->wantUnderline = false;
    fe->wantcolour = true;
    fe->onChange = changed;
    for (Tedit*& e : edits) {
        e = new Tedit(this);
        e->delay = 500;
        e->onChange = changed;
    }
}

void TMapTextPage::setSelected(TpageItem* item) {
    st.select(item);
    const TmarginFont f = st.font();
    fe->setfontname(f.name);
    fe->setfontColourStr(f.colour);
    fe->setsizemm(f.size);
    fe->setbold(f.bold);
    fe->setitalic(f.italic);
    fe->refresh();
    for (int i = 0; i < TmarginTextState::kTexts; ++i) edits[i]->settext(st.text(i));
}

void TMapTextPage::doClick(TObject* sender) {
    if (sender == fe) {
        // The picker does not say which property changed, so all five font fields are stored
        // together.
        st.setFont({fe->fontname(), fe->sizemm(), fe->bold(), fe->italic(), fe->fontColourStr()});
        return;
    }
    for (int i = 0; i < TmarginTextState::kTexts; ++i)
        if (sender == edits[i]) st.typed(i, edits[i]->gettext());
}

void TMapTextPage::Resize() {
    TownedControl::Resize();
    const int gap = os->gp(4), pickerWidth = os->gp(200);
    fe->setBounds(width() - gap - pickerWidth, os->gp(16), pickerWidth, fe->NaturalHeight());
    // Measured from the picker's left edge, so the picker must be placed first; one gap stays on
    // either side of the edits.
    const int editWidth = fe->boundsRect().left - 2 * gap;
    int y = os->gp(16);
    for (Tedit* e : edits) {
        e->setBounds(gap, y, editWidth, e->height());
        y += e->height() + os->gp(16);
    }
}

void TMapTextPage::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    // Caption i belongs to edit i, the same index that st.text() and st.typed() use.
    for (int i = 0; i < TmarginTextState::kTexts; ++i)
        fontman->CaptionT(canvas, edits[i], os->wd("publish", TmarginTextState::kCaptions[i]));
}
