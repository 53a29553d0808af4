/*
 * Lets the user pick the file behind a page item and shows the result in a preview. A picked file
 * goes from the open button's callback through setname into the item's rich-text or image data,
 * and a redraw of the preview then calls drawPreview. Which of the two data objects is used
 * depends on the page's kind, fixed at construction, and not on the item. The selected item is a
 * plain pointer, so setSelected must be called with null or another item before the current one is
 * deleted.
 */
#include "layout/p_filePage.h"

#include <algorithm>
#include <cmath>

#include "controls/i_checkbox.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_report.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_rtfdata.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"

namespace {

constexpr TColor kGreen = 0x00FF00;
constexpr int kOutlineGap = 3;

// Codes that do not fit the set are dropped, so an unexpected type in the list cannot index past
// its end.
bSet typeSet(const std::vector<int>& types) {
    bSet set;
    for (int type : types)
        if (type >= 0 && type < static_cast<int>(set.size())) set.set(type);
    return set;
}

}  // namespace

plat::Rect previewInnerBox(const TpreviewBox& preview, const TpageItem& item) {
    // The box is worked out in image pixels at the same scale as sizePreviewToItem uses, and
    // CanvasXY then maps its corners to the canvas. The two scales must stay equal, or the content
    // no longer fits the image's edges.
    const TinnerBox box = innerBox(item.widthmm, item.heightmm, item.leftM, item.topM, item.rightM, item.bottomM,
                                   os->getppmm());
    plat::Rect r;
    preview.CanvasXY(box.left, box.top, r.left, r.top);
    preview.CanvasXY(box.right, box.bottom, r.right, r.bottom);
    return r;
}

void outlineInnerBox(plat::Canvas& canvas, const plat::Rect& box, const TpageItem& item) {
    // Scale 1 will do here, since just the outlined flag is read and it depends on the margins
    // alone.
    if (!innerBox(item.widthmm, item.heightmm, item.leftM, item.topM, item.rightM, item.bottomM, 1).outlined) return;
    canvas.setPen(Tos::dottedpensparse(kGreen, kOutlineGap));
    // With a clear brush the rectangle leaves the content beneath visible. The solid brush and pen
    // are set again for whatever is drawn next.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(box);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setPen(Tos::solidpen(0));
}

void sizePreviewToItem(TpreviewBox& preview, const TpageItem& item) {
    const double ppmm = os->getppmm();
    const double w = std::round(ppmm * item.widthmm), h = std::round(ppmm * item.heightmm);
    // Written as a negated test so that NaN, which fails every comparison, is turned away too. The
    // limits also keep the casts below within int. On return the preview keeps its former size and
    // is not redrawn.
    if (!(w >= 1 && h >= 1 && w < 1e5 && h < 1e5)) return;  // no picture for a box out of reach
    preview.setWid(static_cast<int>(w));
    preview.setHei(static_cast<int>(h));
    preview.redraw();
}

Tfilepage::Tfilepage(TObject* aowner, const std::vector<int>& fileTypes)
    : TownedControl(aowner), preview(new TpreviewBox(this)), embedBox(new TcheckBox(this)),
      fkind(filePageKind(fileTypes)) {
    // Made in the body because it needs fkind, which is declared after the three control pointers
    // and so is initialised after them.
    openBut = new TvecOpenFileButton(this, "images", fkind.defaultType, typeSet(fileTypes));
    openBut->setCaption(os->wd("layout", fkind.caption));
    openBut->onResult = [this](TObject*) { setname(openBut->filename()); };
    embedBox->setCaption(os->wd("layout", "Embed file"));
    embedBox->onClick = [this](plat::Object*) { embedClicked(); };
    preview->margin = static_cast<int>(std::lround(20 * os->getppmm()));
    preview->withBackground = true;
    preview->onRedraw = [this](plat::Canvas& c) { drawPreview(c); };
}

// The callback holds this page, and the preview was created with the page as its owner. Clearing
// it here stops a redraw during the rest of the teardown from reaching members already destroyed.
Tfilepage::~Tfilepage() { preview->onRedraw = nullptr; }

// Null just drops the selection: the tick and the picture stay until the next item, though
// drawPreview draws nothing without one.
void Tfilepage::setSelected(TpageItem* item) {
    fselected = item;
    if (!item) return;
    if (fkind.isRTF && item->rtfdata) embedBox->setchecked(item->rtfdata->embed);
    if (!fkind.isRTF && item->imageData) embedBox->setchecked(item->imageData->embed);
    refreshPreview();
}

void Tfilepage::refreshPreview() {
    if (fselected) sizePreviewToItem(*preview, *fselected);
}

void Tfilepage::setname(const std::string& file) {
    if (file.empty() || !os->FileExists(file)) return;
    // Stored before the item is checked, so filename() gives the chosen file even when the choice
    // is then reported as an error.
    fname = file;
    if (!fselected) {
        reportError(*this, "fselected");
    } else if (fkind.isRTF) {
        if (fselected->rtfdata) fselected->rtfdata->setname(file);
        else reportError(*this, "rtfData");
    } else {
        if (fselected->imageData) fselected->imageData->setname(file);
        else reportError(*this, "imageData");
    }
    preview->redraw();
}

void Tfilepage::embedClicked() {
    if (!fselected) return;
    if (fkind.isRTF && fselected->rtfdata) fselected->rtfdata->embed = embedBox->checked();
    if (!fkind.isRTF && fselected->imageData) fselected->imageData->embed = embedBox->checked();
}

void Tfilepage::drawPreview(plat::Canvas& canvas) {
    // Makes sure that the data object used below exists, as the branches do not test it again.
    if (!fselected || (fkind.isRTF ? !fselected->rtfdata : !fselected->imageData)) return;
    const plat::Rect box = previewInnerBox(*preview, *fselected);
    if (fkind.isRTF) {
        fselected->rtfdata->Draw(canvas, box, os->getppmm() * preview->zoom());
    } else if (const plat::Bitmap* bm = fselected->imageData->imagebm()) {
        Tos::BitmapToBox(canvas, *bm, box);
    } else if (const plat::Metafile* emf = fselected->imageData->emf()) {
        Tos::MetafileToBox(canvas, *emf, box, false);
    } else if (fselected->fType == TpageItem::word) {
        // Reached by a Word item that has neither a bitmap nor a metafile; other types without a
        // picture get just the outline.
        canvas.setFontName(os->fontname());
        canvas.setFontSize(os->fontsize());
        canvas.setFontColour(0);
        fontman->drawCentredText(canvas, os->wd("layout", "No preview available"), (box.left + box.right) / 2,
                                 (box.top + box.bottom) / 2);
    }
    // Drawn last so that the content does not cover it.
    outlineInnerBox(canvas, box, *fselected);
}

void Tfilepage::Resize() {
    const int x = os->gp(4);
    // The button comes first: the tick box takes its width and the preview starts at its right
    // edge.
    openBut->setBounds(x, x, std::max(openBut->width(), os->gp(120)), os->gp(20));
    embedBox->setBounds(x, x + os->gp(20) + os->gp(8), openBut->width(), os->gp(16));
    const int left = openBut->boundsRect().right + os->gp(8);
    preview->setBounds(left, 0, std::max(os->gp(40), width() - left), height());
    refreshPreview();
}

void Tfilepage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    canvas.setPen(Tos::solidpen(0));
    const int x = preview->boundsRect().left - 1;
    canvas.polyline({{x, 0}, {x, height()}});
}
