/*
 * Edits the bound layer in place from three tab pages: a control's event stores its value in the
 * Tlayer or its Tmask, and markChanged then flags the map, with no apply step in between. setLay
 * goes the other way and copies the layer's values into the controls; on the mask and raster pages
 * a loading flag keeps this from coming back through changed as an edit. The file page first
 * collects names in a modal TFileSel and passes them to changeFiles, which compares them with what
 * the layer holds. The pages only borrow the layer, so they need another one or null before it is
 * deleted.
 */
#include "manager/p_layerPages.h"
#include "manager/p_pageParts.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_sliderlite.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "manager/p_setupRules.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_mask.h"

namespace {

constexpr TColor kBlack = 0, kBlue = 0xFF0000, kGrey = 0x808080, kSilver = 0xC0C0C0;

// Does nothing for a null layer or one that belongs to no map, so callers need not test for
// either.
void markChanged(Tlayer* lay) {
    if (lay && lay->map) lay->map->setChanged(true);
}

// The box has no caption of its own: the page's Paint draws the text beside it, and its Resize
// later puts the box in place. Autosize is off so that the box keeps the bounds it is given.
TcheckBox* makeBox(plat::Control* owner, std::function<void(TObject*)> onClick) {
    auto* b = new TcheckBox(owner);
    b->setAutosize(false);
    b->setColour(dlgColour);
    b->setBounds(0, 0, os->gp(16), os->gp(16));
    b->onClick = std::move(onClick);
    return b;
}

}  // namespace

// --- the chooser ---

TFileSel::TFileSel(plat::Control* aowner, const std::string& adir, int aftype)
    : TqvControl(aowner), dir(adir), ftype(aftype) {
    lb = new TlistBox(this);
    lb->setMultiSelect(true);
    lb->onClick = [this](TObject*) {
        shortfiles.clear();
        for (int i = 0; i < lb->count(); ++i)
            if (lb->selected(i)) shortfiles.push_back(lb->item(i));
    };
    setBounds(0, 0, os->gp(300), os->gp(400));
}

// Names in shortfiles that the folder does not list get no row, yet stay in shortfiles until a
// click in the list rebuilds it from the selection. Confirming without a click therefore returns
// them as they came in.
void TFileSel::fill() {
    TStringList names;
    os->ShortFileList(dir, Tos::getEXT(ftype), names);
    names.sort();
    std::vector<std::string> items;
    for (int i = 0; i < names.count(); ++i) items.push_back(names[i]);
    lb->setItems(items);
    for (int i = 0; i < lb->count(); ++i)
        for (const std::string& s : shortfiles)
            if (s == lb->item(i)) lb->setSelected(i, true);
}

// The list is filled on each call, so it shows the folder as it is now. The dialog lives on the
// stack, so dlg is reset before the dialog goes out of scope.
bool TFileSel::execute(plat::Control& below) {
    fill();
    TQVdlg host;
    dlg = &host;
    host.setCaption(os->wd("general", "Choose files") + "  (*." + Tos::getEXT(ftype) + ")");
    const bool ok = host.showModal(below, this) == 1;
    dlg = nullptr;
    return ok;
}

void TFileSel::Resize() { lb->setBounds(os->gp(4), os->gp(4), width() - os->gp(8), height() - os->gp(8)); }

// --- Files ---

TfilePage::TfilePage(plat::Control* aowner) : TqvControl(aowner) {
    lb = new TlistBox(this);
    lb->onMouseMove = [this](plat::Object*, plat::ShiftState, int x, int y) { hintAt(x, y); };
    fileBut = new TQVbutton(this);
    fileBut->setCaption(os->wd("layer", "Change files"));
    fileBut->onClick = [this](TObject*) { choose(); };
    onChoose = [this](TFileSel& chooser) { return chooser.execute(*fileBut); };
}

// Row i of the list shows fileNames[i], and hintAt relies on that to find the full path. Resetting
// lastIndex makes the next move over a row set its hint again; otherwise the same row would keep
// the path of the former layer's file.
void TfilePage::setLay(Tlayer* layer) {
    flay = layer;
    if (!flay) return;
    lastIndex = -1;
    std::vector<std::string> names;
    for (const std::string& f : flay->fileNames) names.push_back(TsetupRules::bareName(f));
    lb->setItems(names);
    invalidate();
}

// Mouse moves arrive many times within one row, so work is done only when the row changes. A hint
// on show is hidden first, as it belongs to the row just left.
void TfilePage::hintAt(int x, int y) {
    if (!flay) return;
    const int row = lb->itemAtPos(x, y);
    if (row == lastIndex) return;
    plat::Application::hideHint();
    const bool onFile = row >= 0 && row < static_cast<int>(flay->fileNames.size());
    lb->setHint(onFile ? flay->fileNames[static_cast<std::size_t>(row)] : std::string());
    lastIndex = row;
}

// The choice is compared with the layer's own files. With a.shp and b.shp loaded and b.shp and
// c.shp chosen, a.shp is removed and c.shp loaded, while b.shp stays as it is. The list holds
// copies of the names, so setLay fills it again afterwards.
bool TfilePage::changeFiles(const std::vector<std::string>& chosenNames) {
    if (!flay) return false;
    const TfileChange change = TsetupRules::changeFiles(flay->fileNames, flay->dir, chosenNames);
    if (!change.changes()) return false;
    for (int index : change.remove) flay->removeFile(index);
    TStringList paths;
    for (const std::string& p : change.chosen) paths.add(p);
    flay->load(paths);
    setLay(flay);
    markChanged(flay);
    return true;
}

void TfilePage::choose() {
    if (!flay) return;
    TFileSel chooser(this, flay->dir, flay->fileType);
    // The chooser is created as a child of this page, so it is hidden to keep it from showing on
    // the page itself.
    chooser.setVisible(false);
    for (const std::string& f : flay->fileNames) chooser.shortfiles.push_back(TsetupRules::bareName(f));
    if (onChoose(chooser)) changeFiles(chooser.shortfiles);
}

void TfilePage::Paint(plat::Canvas& canvas) {
    fillManagerPage(canvas, clientRect());
    if (!flay) return;
    const std::string label = os->wd("general", "Directory") + ": ";
    canvas.setFontColour(kBlack);
    canvas.textOut(os->gp(4), os->gp(4), label);
    const int x = os->gp(4) + canvas.textWidth(label);
    canvas.setFontColour(kBlue);
    // The directory is shortened to the room between its label and the button, less a gap of 12.
    // With the button at 306 and the text starting at 60, that leaves 234.
    canvas.textOut(x, os->gp(4), os->shortenedFilename(canvas, fileBut->boundsRect().left - os->gp(12) - x, flay->dir));
    if (flay->getcount() > 1)
        canvas.textOut(x, os->gp(18), std::to_string(flay->getcount()) + " " + os->wd("general", "files"));
}

void TfilePage::Resize() {
    const int w = os->gp(90);
    fileBut->setBounds(width() - os->gp(4) - w, os->gp(16), w, os->gp(20));
    lb->setBounds(os->gp(4), os->gp(40), width() - os->gp(8), height() - os->gp(44));
}

// --- Mask ---

TmaskPage::TmaskPage(plat::Control* aowner) : TqvControl(aowner) {
    bSet types;
    types.set(1);
    chooseBut = new TvecOpenFileButton(this, "mask", 1, types);
    chooseBut->setCaption(os->wd("layers", "Choose mask file of polygons"));
    chooseBut->onResult = [this](TObject* s) { changed(s); };
    Inedit = new TsliderLite(this);
    OutEdit = new TsliderLite(this);
    for (TsliderLite* s : {Inedit, OutEdit}) {
        s->setPos(100);
        s->onChange = [this](TObject* x) { changed(x); };
    }
    ingrayBox = makeBox(this, [this](TObject* x) { changed(x); });
    outgrayBox = makeBox(this, [this](TObject* x) { changed(x); });
    enable(false);
}

void TmaskPage::enable(bool withFile) {
    chooseBut->files.withclear = withFile;
    Inedit->setEnable(withFile);
    OutEdit->setEnable(withFile);
    ingrayBox->setEnabled(withFile);
    outgrayBox->setEnabled(withFile);
}

// mask() can be null, so it is tested before fname is read; getMask gives a Tmask in either case,
// and that supplies the values to show.
void TmaskPage::setLay(Tlayer* layer) {
    flay = layer;
    if (!flay) return;
    // Setting the boxes and sliders may raise their change events. changed returns while loading
    // is set, so showing a layer neither writes to it nor marks the map changed.
    loading = true;
    const bool withFile = flay->mask() && !flay->mask()->fname.empty();
    Tmask& m = flay->getMask();
    enable(withFile);
    ingrayBox->setchecked(m.insideGrayscale);
    Inedit->setPos(m.insideTint);
    outgrayBox->setchecked(m.outsideGrayscale);
    OutEdit->setPos(m.outsideTint);
    loading = false;
    invalidate();
}

void TmaskPage::changed(TObject* sender) {
    if (!flay || loading) return;
    Tmask& m = flay->getMask();
    if (sender == chooseBut) {
        m.setname(chooseBut->filename());
        // Goes by the name the mask now holds: when it is empty, the sliders and boxes are
        // disabled again.
        enable(!m.fname.empty());
    } else if (sender == Inedit) {
        m.insideTint = Inedit->getPosi();
    } else if (sender == OutEdit) {
        m.outsideTint = OutEdit->getPosi();
    } else if (sender == ingrayBox) {
        m.insideGrayscale = ingrayBox->checked();
    } else if (sender == outgrayBox) {
        m.outsideGrayscale = outgrayBox->checked();
    }
    markChanged(flay);
    invalidate();
}

void TmaskPage::Paint(plat::Canvas& canvas) {
    fillManagerPage(canvas, clientRect());
    if (!flay) return;
    const bool withFile = flay->mask() && !flay->mask()->fname.empty();
    if (withFile) {
        canvas.setFontColour(kBlue);
        canvas.textOut(os->gp(4), os->gp(28), flay->mask()->fname);
    }
    canvas.setFontColour(withFile ? kBlack : kGrey);
    canvas.textOut(Inedit->boundsRect().left - os->gp(30), Inedit->boundsRect().top - os->gp(20),
                   os->wd("layers", "Areas inside the mask polygons"));
    canvas.textOut(OutEdit->boundsRect().left - os->gp(30), OutEdit->boundsRect().top - os->gp(20),
                   os->wd("layers", "Areas outside the mask polygons"));
    const std::pair<plat::Control*, const char*> captions[] = {{Inedit, "Percentage tint inside polygons"},
                                                               {ingrayBox, "Greyscale inside polygons"},
                                                               {OutEdit, "Percentage tint outside polygons"},
                                                               {outgrayBox, "Greyscale outside polygons"}};
    for (const auto& [c, text] : captions) fontman->CaptionL(canvas, c, os->wd("layers", text), withFile ? kBlack : kSilver);
}

void TmaskPage::Resize() {
    chooseBut->setBounds(os->gp(4), os->gp(4), os->gp(200), os->gp(20));
    // The sliders reach to 20 from the right edge but keep a width of at least 40. Unscaled, a
    // page 300 wide gives them 80; at 230 only 10 is left, which is raised to 40.
    const int x = os->gp(200), w = std::max(os->gp(40), width() - x - os->gp(20));
    Inedit->setBounds(x, os->gp(74), w, os->gp(22));
    ingrayBox->setBounds(x, os->gp(98), os->gp(16), os->gp(16));
    OutEdit->setBounds(x, os->gp(148), w, os->gp(22));
    outgrayBox->setBounds(x, os->gp(172), os->gp(16), os->gp(16));
}

// --- raster Style ---

TbitStylePage::TbitStylePage(plat::Control* aowner) : TqvControl(aowner) {
    colBut = new TcolourButton(this);
    colBut->setCaption(os->wd("layers", "Foreground colour"));
    colBut->onSelect = [this](TObject* s) { changed(s); };
    grayBox = makeBox(this, [this](TObject* s) { changed(s); });
    whiteBox = makeBox(this, [this](TObject* s) { changed(s); });
    mergeBox = makeBox(this, [this](TObject* s) { changed(s); });
    blackBox = makeBox(this, [this](TObject* s) { changed(s); });
}

// The state of whiteBox is read from the control, not from the layer, so setLay must set the boxes
// before it calls this. whiteBox itself is left enabled, since the rule for the others depends on
// it.
void TbitStylePage::enable() {
    const TrasterControls r = TsetupRules::raster(flay->fdepth, whiteBox->checked());
    colBut->setEnabled(r.colour);
    grayBox->setEnabled(r.grey);
    mergeBox->setEnabled(r.merge);
    blackBox->setEnabled(r.precedence);
}

void TbitStylePage::setLay(Tlayer* layer) {
    flay = layer;
    if (!flay) return;
    loading = true;
    colBut->setColourI(flay->colour);
    grayBox->setchecked(flay->grayscale);
    whiteBox->setchecked(flay->whiteTransparent);
    mergeBox->setchecked(flay->TransparentMerge);
    blackBox->setchecked(flay->blackTakesPrecedence);
    enable();
    loading = false;
    invalidate();
}

// enable runs after each change because whiteBox may have altered what the other controls allow.
// The colour goes through setColour, while the flags are stored directly.
void TbitStylePage::changed(TObject* sender) {
    if (!flay || loading) return;
    if (sender == colBut)
        flay->setColour(colBut->colourI());
    else if (sender == grayBox)
        flay->grayscale = grayBox->checked();
    else if (sender == whiteBox)
        flay->whiteTransparent = whiteBox->checked();
    else if (sender == mergeBox)
        flay->TransparentMerge = mergeBox->checked();
    else if (sender == blackBox)
        flay->blackTakesPrecedence = blackBox->checked();
    enable();
    markChanged(flay);
    invalidate();
}

void TbitStylePage::Paint(plat::Canvas& canvas) {
    fillManagerPage(canvas, clientRect());
    if (!flay) return;
    canvas.setFontColour(kBlack);
    std::string depth = os->wd("layers", "Bit depth") + ": " + std::to_string(flay->fdepth);
    if (flay->fdepth == 1) depth += " (" + os->wd("layers", "monochrome") + ")";
    canvas.textOut(os->gp(8), os->gp(4), depth);
    const std::pair<TcheckBox*, const char*> captions[] = {{grayBox, "Grey scale"},
                                                           {whiteBox, "White areas transparent"},
                                                           {mergeBox, "Merge colours with background"},
                                                           {blackBox, "Coloured pixels take precedence over white"}};
    for (const auto& [c, text] : captions) fontman->CaptionL(canvas, c, os->wd("layers", text), c->getenabled() ? kBlack : kSilver);
}

void TbitStylePage::Resize() {
    colBut->setBounds(os->gp(200), os->gp(20), os->gp(140), os->gp(20));
    // Unscaled, the button ends at 340, so three boxes stand at 328 and mergeBox at 344, set in by
    // 16 from whiteBox above it.
    const int right = colBut->boundsRect().right, x = right - os->gp(12);
    grayBox->setBounds(x, os->gp(44), os->gp(16), os->gp(20));
    whiteBox->setBounds(x, os->gp(68), os->gp(16), os->gp(20));
    mergeBox->setBounds(right + os->gp(4), os->gp(88), os->gp(16), os->gp(20));
    blackBox->setBounds(x, os->gp(112), os->gp(16), os->gp(20));
}
