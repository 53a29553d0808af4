/*
 * Shows a legend item's title, fonts, graphic width and columns in controls and hands each edit to
 * a TlegendStyleRules, which writes it into the legend data. setSelected makes a new rules object
 * for the item and loads texts and fonts once. From then on the controls' events meet in doClick,
 * which calls the matching rule and then show. show copies back only ticks, enabled states and the
 * column entry, and it needs rules_ to be set.
 */
#include "layout/p_legendStylePage.h"

#include <string>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpickex.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "layout/p_legendStyleRules.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"

namespace {

// Counterpart of picked: both must cover the same five fields, since a field missing here would be
// overwritten with the picker's own value at the next font change.
void loadPicker(TFontPickEx& p, const TpageFont& f) {
    p.setfontname(f.name);
    p.setsizemm(f.size);
    p.setbold(f.bold);
    p.setitalic(f.italic);
    p.setfontColourStr(f.colour);
}

// The braces fill TpageFont by position, so the order must stay name, size, bold, italic, colour.
TpageFont picked(const TFontPickEx& p) { return {p.fontname(), p.sizemm(), p.bold(), p.italic(), p.fontColourStr()}; }

}  // namespace

TlegendStylePage::TlegendStylePage(TObject* aowner)
    : TownedControl(aowner), titleEdit(new Tedit(this)), patchedit(new Tedit(this)), centreBox(new TcheckBox(this)),
      colLinesBox(new TcheckBox(this)), fp(new TFontPickEx(this)), fpsmall(new TFontPickEx(this)),
      colBox(new TcomboBox(this)) {
    centreBox->setCaption(os->wd("styles", "Centre aligned title"));
    colLinesBox->setCaption(os->wd("styles", "Lines between columns"));
    colLinesBox->rightaligned = true;
    fp->fontStr = os->wd("style", "Legend title font");
    // Each handler captures its own control's pointer, because doClick tells the senders apart by
    // comparing pointers.
    for (Tedit* e : {titleEdit, patchedit}) e->onChange = [this, e](plat::Object*) { doClick(e); };
    for (TcheckBox* b : {centreBox, colLinesBox}) b->onClick = [this, b](plat::Object*) { doClick(b); };
    for (TFontPickEx* p : {fp, fpsmall}) p->onChange = [this, p](TObject*) { doClick(p); };
    colBox->onClick = [this](TObject*) { doClick(colBox); };
}

TlegendStylePage::~TlegendStylePage() = default;

void TlegendStylePage::setSelected(TpageItem* item) {
    // Dropped before the test, so an item without legend data leaves no rules behind and doClick
    // returns at once.
    rules_.reset();
    if (!item || !item->legData) return;
    rules_ = std::make_unique<TlegendStyleRules>(*item->legData);
    loadPicker(*fp, rules_->titleFont);
    loadPicker(*fpsmall, rules_->entryFont);
    titleEdit->settext(rules_->titleEdit.text);
    patchedit->settext(rules_->patchedit.text);
    show();
}

void TlegendStylePage::show() {
    const TlegendStyleRules& r = *rules_;
    // The list is filled on the first call and must have its entries before the index is set;
    // entry 2 stands for three columns.
    if (colBox->count() == 0) colBox->setItems({"1", "2", "3", "4"});
    colBox->setItemIndex(r.colBox.index);
    centreBox->setchecked(r.centreBox.ticked);
    centreBox->setEnabled(r.centreBox.enabled);
    fp->setenabled(r.fp.enabled);
    colLinesBox->setchecked(r.colLinesBox.ticked);
    colLinesBox->setEnabled(r.colLinesBox.enabled);
    invalidate();
}

void TlegendStylePage::doClick(TObject* sender) {
    if (!rules_) return;
    TlegendStyleRules& r = *rules_;
    if (sender == colBox) r.chooseColumns(colBox->itemIndex());
    else if (sender == colLinesBox) r.setColumnLines(colLinesBox->checked());
    else if (sender == titleEdit) r.typeTitle(titleEdit->gettext());
    else if (sender == centreBox) r.setCentred(centreBox->checked());
    else if (sender == fpsmall) r.setEntryFont(picked(*fpsmall));
    else if (sender == fp) r.setTitleFont(picked(*fp));
    else if (sender == patchedit) r.typePatch(patchedit->gettext());
    // One change can open or close other controls: emptying the title disables centreBox and fp.
    show();
}

void TlegendStylePage::Resize() {
    const int w = width(), half = w / 2;
    titleEdit->setBounds(os->gp(4), os->gp(16), half - os->gp(4), os->gp(20));
    centreBox->setBounds(os->gp(4), os->gp(40), half - os->gp(4), os->gp(20));
    const int pickers = os->gp(40) + os->gp(60);
    fp->setBounds(0, pickers, half, fp->NaturalHeight());
    fpsmall->setBounds(half, pickers, half, fpsmall->NaturalHeight());
    patchedit->setBounds(w - os->gp(70), os->gp(4), os->gp(40), os->gp(20));
    colBox->setBounds(w - os->gp(70), os->gp(32), os->gp(40), os->gp(20));
    colLinesBox->setBounds(w - os->gp(70), os->gp(52), os->gp(40), os->gp(20));
    // A resize can come before an item is selected, and show dereferences rules_.
    if (rules_) show();
}

void TlegendStylePage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    // The captions are painted beside the controls and are not controls themselves, so they follow
    // the bounds set in Resize. patchedit gets two, its name and the paper unit.
    fontman->CaptionT(canvas, titleEdit, os->wd("styles", "Legend title"));
    fontman->CaptionL(canvas, patchedit, os->wd("styles", "Graphic width"));
    fontman->CaptionR(canvas, patchedit, units->PaperUnitStr());
    fontman->CaptionL(canvas, colBox, os->wd("styles", "Number of columns"));
}
