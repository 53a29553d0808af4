/*
 * Connects a rich-text editor to a text item and to a preview box. Editor events copy the text or
 * the font settings into the item and redraw the preview, whose redraw callback draws the editor's
 * current text. Item data flows into the editor through load, which needs both a selected item and
 * a first layout; whichever of the two comes last triggers it.
 */
#include "layout/p_textPage.h"

#include <algorithm>
#include <cmath>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpick.h"
#include "controls/i_preview.h"
#include "foundation/i_base_os.h"
#include "furniture/i_RtfEdit.h"
#include "furniture/i_rtfdata.h"
#include "layout/p_filePage.h"
#include "layout/p_filePageRules.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"

TtextPage::TtextPage(TObject* aowner) : TownedControl(aowner), rtfEdit(new TRtfEdit(this)) {}

// The editor's and the preview's callbacks capture this page, so they are cut before it goes. A
// preview that was set must therefore still exist here.
TtextPage::~TtextPage() {
    bind(false);
    if (fpreview) fpreview->onRedraw = nullptr;
}

void TtextPage::setPreview(TpreviewBox* preview) {
    fpreview = preview;
    if (!preview) return;
    // The margin is in pixels: at 4 pixels per millimetre, 20 mm gives 80.
    preview->margin = static_cast<int>(std::lround(20 * os->getppmm()));
    preview->withBackground = true;
    preview->onRedraw = [this](plat::Canvas& c) { drawPreview(c); };
    refreshPreview();
}

void TtextPage::setSelected(TpageItem* item) {
    // An item without text data counts as no selection, and the methods that use the item then
    // return early.
    fselected = item && item->TextData ? item : nullptr;
    if (!fselected) return;
    if (placed) load();
    refreshPreview();
}

void TtextPage::refreshPreview() {
    if (fselected && fpreview) sizePreviewToItem(*fpreview, *fselected);
}

void TtextPage::bind(bool on) {
    rtfEdit->onChange = on ? TNotifyEvent([this](TObject*) { doClick(); }) : nullptr;
    rtfEdit->onChangeParam = on ? TNotifyEvent([this](TObject*) { doChangeParams(); }) : nullptr;
}

// An event let through midway would make doChangeParams copy all six font settings, overwriting
// item values not yet loaded with the editor's old ones. The closing bind(true) is also what first
// connects the events.
void TtextPage::load() {
    if (!fselected) return;
    const TtextData& t = *fselected->TextData;
    bind(false);
    rtfEdit->setfontname(t.fontname);
    rtfEdit->setfontsize(editorPoints(t.fontsize));
    rtfEdit->setfontcolour(t.colour.getcol());
    rtfEdit->setbold(t.bold);
    rtfEdit->setitalic(t.italic);
    rtfEdit->setunderline(t.underline);
    rtfEdit->loadfrommem(t.data);
    bind(true);
}

// The font as the editor's tools show it, the chosen size among them.
void TtextPage::doChangeParams() {
    if (!fselected) return;
    TtextData& t = *fselected->TextData;
    t.fontname = rtfEdit->fontPicker().fontname();
    const int points = TRtfEditState::sizeOfText(rtfEdit->sizeBox().editText());
    // A size text that does not apply leaves the item's last size, while the other settings are
    // still taken.
    if (TRtfEditState::applies(points)) t.fontsize = itemMillimetres(points);
    t.colour.setcol(rtfEdit->colourButton().colourI());
    t.bold = rtfEdit->checkBox(0).checked();
    t.italic = rtfEdit->checkBox(1).checked();
    t.underline = rtfEdit->checkBox(2).checked();
    if (fpreview) fpreview->redraw();
}

void TtextPage::doClick() {
    if (!fselected) return;
    fselected->TextData->data = rtfEdit->text();
    if (fpreview) fpreview->redraw();
}

void TtextPage::drawPreview(plat::Canvas& canvas) {
    if (!fselected || !fpreview) return;
    TtextData& t = *fselected->TextData;
    const plat::Rect box = previewInnerBox(*fpreview, *fselected);
    // The last argument is pixels per millimetre on the preview: 4 at zoom 1.5 gives 6.
    drawRichBytes(t.rtf, rtfEdit->text(), t.onTokens, canvas, box, os->getppmm() * fpreview->zoom());
    outlineInnerBox(canvas, box, *fselected);
}

// The first layout sets a default font with events off, then load replaces it with the item's.
// With no item selected, load returns at once and the events stay off until setSelected loads one.
void TtextPage::Resize() {
    const bool first = !placed;
    placed = true;
    if (first) bind(false);
    // Leaves a pixel column at the right, and keeps the editor at least 1 wide when the page has
    // no width.
    rtfEdit->setBounds(0, 0, std::max(1, width() - 1), height());
    if (!first) return;
    rtfEdit->setfontname(os->fontname());
    rtfEdit->setfontsize(12);
    rtfEdit->setfontcolour(0);
    load();
    refreshPreview();
}

void TtextPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    const int x = rtfEdit->boundsRect().right + 1;
    canvas.polyline({{x, 0}, {x, height()}});
}
