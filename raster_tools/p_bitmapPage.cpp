/*
 * Gives a page its frame: display builds the dialogue around it, and each resize runs the derived
 * page's doLayout, which can call placePreview for the area right of the column.
 */
#include "raster_tools/p_bitmapPage.h"

#include "controls/i_Edit.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

TbitmapPage::TbitmapPage(const std::string& textGroup)
    : TqvControl(nullptr), preview(new TpreviewBox(this)), group(textGroup) {
    setColour(dlgColour);
    withBackground = true;
    xdivide = os->gp(200);
}

TbitmapPage::~TbitmapPage() = default;

TqvDialogue* TbitmapPage::display(int width, int height, const std::string& caption, int dialogueWidth,
                                   int dialogueHeight) {
    setBounds(0, 0, width, height);
    fdialogue = new TqvDialogue(nullptr, true);
    fdialogue->setBounds(os->gp(100), os->gp(100), dialogueWidth, dialogueHeight);
    fdialogue->setWin(this);
    // Laid out once the page sits in its dialogue and before show, so it first appears with its
    // controls placed.
    doLayout();
    fdialogue->setCaption(caption);
    fdialogue->show();
    return fdialogue;
}

void TbitmapPage::Resize() {
    TqvControl::Resize();
    doLayout();
}

void TbitmapPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setPenColour(0x808080);
    // One pixel above the preview's top edge, so placePreview does not cover the line.
    canvas.polyline({{xdivide, os->gp(24) - 1}, {width(), os->gp(24) - 1}});
}

std::string TbitmapPage::wd(const std::string& term) const { return os->wd(group, term); }

void TbitmapPage::placePreview() {
    const int top = os->gp(24);
    // A page narrower than its column still gives a valid size: width 150 with xdivide 200 yields
    // 1, not -50.
    preview->setBounds(xdivide, top, std::max(1, width() - xdivide), std::max(1, height() - top));
}

bSet TbitmapPage::fileTypes(std::initializer_list<int> types) {
    bSet set;
    for (int t : types) set.set(static_cast<std::size_t>(t));
    return set;
}
