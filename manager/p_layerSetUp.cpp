/*
 * Shows one layer of the project's map at a time on tabbed pages. setIndex looks the layer up,
 * hands it to the pages and lets TsetupRules decide which style page applies and whether the data
 * tab is enabled; clear, or an index outside the map, hands them null instead. The visibility and
 * about pages write edits straight into the layer and report some of them through callbacks, which
 * TlayerSetUp passes on to its owner. lay is borrowed from the map, so Paint and dropGone ask
 * holds whether the map still has it at findex.
 */
#include "manager/p_layerSetUp.h"

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_sliderlite.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "data_ui/p_layDataPage.h"
#include "foundation/i_base_os.h"
#include "manager/p_layerMan.h"
#include "manager/p_layerPages.h"
#include "manager/p_managerRules.h"
#include "manager/p_setupRules.h"
#include "manager/p_stylePages.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_project.h"

namespace {

constexpr TColor kBlack = 0, kGrey = 0x808080, kWhite = 0xFFFFFF;

TcheckBox* visBox(TvisPage* page, std::function<void(TObject*)> onClick) {
    auto* b = new TcheckBox(page);
    b->setAutosize(false);
    b->setColour(dlgColour);
    b->onClick = std::move(onClick);
    return b;
}

}  // namespace

// --- Visibility ---

TvisPage::TvisPage(plat::Control* aowner) : TqvControl(aowner) {
    auto onChange = [this](TObject* s) { changed(s); };
    hideBox = visBox(this, onChange);
    hideObBox = visBox(this, onChange);
    snapBox = visBox(this, onChange);
    dropInEdit = new Tedit(this);
    dropOutEdit = new Tedit(this);
    dropInEdit->onChange = dropOutEdit->onChange = onChange;
    opacityBox = new TsliderLite(this);
    opacityBox->setPos(100);
    opacityBox->onChange = onChange;
}

void TvisPage::setLay(Tlayer* layer) {
    flay = layer;
    if (!flay) return;
    // Filling the controls may raise onChange, which changed ignores while loading is set.
    // Otherwise the scale texts would be parsed back into the layer and the map marked changed by
    // mere viewing.
    loading = true;
    hideBox->setchecked(flay->hidden);
    hideObBox->setchecked(flay->hiddenObs);
    snapBox->setchecked(flay->snapTo);
    dropInEdit->settext(TsetupRules::scaleText(flay->dropin));
    dropOutEdit->settext(TsetupRules::scaleText(flay->dropout));
    opacityBox->setPos(flay->opacity);
    loading = false;
    Resize();
    enable();
}

// The rules depend on the file class, the file type and the hidden flag, so this runs when a layer
// is bound and again when hideBox changes. Paint takes the caption colours from the controls'
// state, hence the repaint.
void TvisPage::enable() {
    if (!flay) return;
    const TvisControls v = TsetupRules::visibility(flay->fileclass, flay->fileType, flay->hidden);
    hideObBox->setVisible(v.hideObsShown);
    snapBox->setVisible(v.snapShown);
    hideObBox->setEnabled(v.hideObsEnabled);
    dropInEdit->setenabled(v.scalesEnabled);
    dropOutEdit->setenabled(v.scalesEnabled);
    opacityBox->setEnable(v.opacityEnabled);
    invalidate();
}

// A scale is stored only when readScale accepts the text; a text it rejects leaves the layer's
// last value in force. onHidden fires after the flag is stored, so a listener that redraws the
// layer's row reads the new state.
void TvisPage::changed(TObject* sender) {
    if (!flay || loading) return;
    double scale = 0;
    if (sender == hideBox) {
        flay->hidden = hideBox->checked();
        enable();
    } else if (sender == hideObBox) {
        flay->hiddenObs = hideObBox->checked();
    } else if (sender == snapBox) {
        flay->snapTo = snapBox->checked();
    } else if (sender == dropInEdit) {
        if (TsetupRules::readScale(dropInEdit->gettext(), scale)) flay->dropin = scale;
    } else if (sender == dropOutEdit) {
        if (TsetupRules::readScale(dropOutEdit->gettext(), scale)) flay->dropout = scale;
    } else if (sender == opacityBox) {
        flay->opacity = opacityBox->getPosi();
    }
    if ((sender == hideBox || sender == hideObBox) && onHidden) onHidden(this);
    if (flay->map) flay->map->setChanged(true);
}

void TvisPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    if (!flay) return;
    const std::pair<plat::Control*, std::string> captions[] = {
        {hideBox, os->wd("layers", "Hide layer")},
        {hideObBox, os->wd("layers", "Hide layer objects but not labels")},
        {dropInEdit, os->wd("layers", "Hide layer when scale is larger than") + " 1:"},
        {dropOutEdit, os->wd("layers", "Hide layer when scale is") + " 1:"},
        {opacityBox, os->wd("layers", "Opacity")},
        {snapBox, os->wd("layers", "When drawing snap to layer")}};
    // The page paints these texts, not the controls, so the caption of a hidden control has to be
    // skipped here.
    for (const auto& [c, text] : captions)
        if (c->visible()) fontman->CaptionL(canvas, c, text, c->enabled() ? kBlack : kGrey);
    canvas.setFontColour(dropOutEdit->enabled() ? kBlack : kGrey);
    // Completes the caption on the left: with 5000 entered, the line reads "Hide layer when scale
    // is 1:5000 or smaller".
    fontman->CaptionR(canvas, dropOutEdit, os->wd("layers", "or smaller"));
}

// Rows start at 6 and are 24 apart; a hidden hideObBox takes no row, so those below it move up.
// Unscaled, the opacity slider is at 102 with that box and at 78 without it, and snapBox follows
// two rows lower, at 150 or 126.
void TvisPage::Resize() {
    const int x = os->gp(250), h = os->gp(16);
    int y = os->gp(6);
    const int step = os->gp(24);
    hideBox->setBounds(x, y, h, h);
    y += step;
    if (hideObBox->visible()) {
        hideObBox->setBounds(x, y, h, h);
        y += step;
    }
    dropInEdit->setBounds(x, y, os->gp(60), os->gp(20));
    y += step;
    dropOutEdit->setBounds(x, y, os->gp(60), os->gp(20));
    y += step;
    opacityBox->setBounds(x, y, std::max(os->gp(60), width() - x - os->gp(20)), os->gp(22));
    snapBox->setBounds(x, y + 2 * step, h, h);
}

// --- About ---

TlayerAboutPage::TlayerAboutPage(plat::Control* aowner) : TqvControl(aowner) {
    nameEdit = new Tedit(this);
    notes = new Tmemo(this);
    nameEdit->onChange = [this](TObject*) {
        if (!flay || loading) return;
        flay->name = nameEdit->gettext();
        if (onRename) onRename(this);
    };
    notes->onChange = [this](plat::Object*) {
        if (!flay || loading) return;
        flay->notes.setText(notes->text());
    };
}

void TlayerAboutPage::setLay(Tlayer* layer) {
    flay = layer;
    if (!flay) return;
    loading = true;
    nameEdit->settext(flay->name);
    std::string text;
    // Lines are joined with a break between them and none after the last, so showing the notes
    // adds no empty line.
    for (int i = 0; i < flay->notes.count(); ++i) text += (i ? "\n" : "") + flay->notes[i];
    notes->setText(text);
    loading = false;
    invalidate();
}

void TlayerAboutPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    if (!flay) return;
    canvas.setFontColour(kBlack);
    const std::string kind = TsetupRules::kindWord(flay->fileclass, flay->isMono, flay->grayscale);
    if (!kind.empty()) canvas.textOut(os->gp(100), os->gp(8), os->wd("layers", kind));
    fontman->CaptionL(canvas, nameEdit, os->wd("layers", "Name"));
    fontman->CaptionL(canvas, notes, os->wd("layers", "Notes"));
    // Drawn 18 above the bottom edge, within the 24 that Resize leaves free under the notes.
    canvas.textOut(os->gp(100), height() - os->gp(18),
                   os->wd("units", "Bounding box") + "= " + TsetupRules::boxText(flay->x1, flay->y1, flay->x2, flay->y2));
}

void TlayerAboutPage::Resize() {
    const int x = os->gp(100);
    nameEdit->setBounds(x, os->gp(28), std::max(os->gp(40), width() - x - os->gp(8)), os->gp(20));
    notes->setBounds(x, os->gp(52), std::max(os->gp(40), width() - x - os->gp(8)),
                     std::max(os->gp(20), height() - os->gp(52) - os->gp(24)));
}

// --- the set-up ---

TlayerSetUp::TlayerSetUp(plat::Control* aowner) : TqvTabPage(aowner) {
    setColour(TmanagerRules::faded(dlgColour, kWhite, 30));
    // Room for the title strip, which Paint draws 20 high; the two must agree.
    topMargin = os->gp(20);
    // Adding a tab may raise onTab, so the event is held empty to keep a handler from running
    // while the pages are still being made.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    visP = new TvisPage(tabs);
    visT = add(os->wd("layers", "Visibility"));
    visT->setPage(visP);
    fileP = new TfilePage(tabs);
    filesT = add(os->wd("layers", "Files"));
    filesT->setPage(fileP);
    bitStyleP = new TbitStylePage(tabs);
    bitStyleP->setVisible(false);  // shown by the Style tab of raster layers only
    styleP = new TstylePage(tabs);
    styleP->setVisible(false);  // shown by the Style tab of vector layers only
    styleP->onchanged = [this](TObject*) {
        if (lay && lay->map) lay->map->setChanged(true);
    };
    styleT = add(os->wd("layers", "Style"));
    dataP = new TlayDataPage(tabs);
    dataP->onSizeForPage = [this](Ttab* tab) {
        if (onSizeForPage) onSizeForPage(tab);
    };
    dataT = add(os->wd("layers", "Data"));
    dataT->setPage(dataP);
    maskP = new TmaskPage(tabs);
    MaskT = add(os->wd("layers", "Mask"));
    MaskT->setPage(maskP);
    aboutP = new TlayerAboutPage(tabs);
    aboutT = add(os->wd("layers", "About"));
    aboutT->setPage(aboutP);
    lastTab = visT;
    visP->onHidden = [this](TObject*) {
        if (onRowLook) onRowLook(this);
    };
    aboutP->onRename = [this](TObject*) {
        invalidate();
        if (onRename) onRename(this);
    };
}

void TlayerSetUp::setproject(Tproject* project) {
    clear();
    fproject = project;
    Resize();
}

void TlayerSetUp::clear() {
    fproject = nullptr;
    findex = -1;
    lay = nullptr;
    unbind();
}

// Both callers set lay to null first, so a tab event raised by setSel would end at once in
// doClick.
void TlayerSetUp::unbind() {
    lastTab = visT;
    aboutP->setLay(nullptr);
    visP->setLay(nullptr);
    fileP->setLay(nullptr);
    bitStyleP->setLay(nullptr);
    styleP->setLay(nullptr);
    dataP->setLay(nullptr);
    maskP->setLay(nullptr);
    tabs->setSel(visT);
}

// An index outside the map counts as held when lay is null, which lets a repeated setIndex(-1)
// return early once nothing is bound. lay is compared by address and not read, so the question can
// be asked after the map has deleted the layer.
bool TlayerSetUp::holds(int index) const {
    const Tmap* map = fproject ? fproject->fmap : nullptr;
    if (index < 0 || !map || index >= map->getcount()) return lay == nullptr;
    return map->getitem(index) == lay;
}

void TlayerSetUp::dropGone() {
    if (lay && !holds(findex)) setIndex(-1);
}

void TlayerSetUp::setIndex(int index) {
    // The same row binds again only when the map holds another layer there now.
    if (index == findex && holds(index)) return;
    findex = index;
    if (!fproject || !fproject->fmap) {
        lay = nullptr;
        return;
    }
    Tmap& map = *fproject->fmap;
    if (index < 0 || index >= map.getcount()) {
        lay = nullptr;
        unbind();
        invalidate();
        return;
    }
    lay = map.getitem(index);
    aboutP->setLay(lay);
    visP->setLay(lay);
    fileP->setLay(lay);
    maskP->setLay(lay);
    const TsetupTabs t = TsetupRules::tabs(lay->fileclass, lay->fileType, lay->getcount());
    if (t.style == TstylePageKind::raster) {
        // The Style tab has one place for two pages, so the page not wanted is hidden before the
        // other is put in.
        styleP->setVisible(false);
        styleT->setPage(bitStyleP);
        bitStyleP->setLay(lay);
    } else if (t.style == TstylePageKind::vector) {
        bitStyleP->setVisible(false);
        styleT->setPage(styleP);
        styleP->setLay(lay);
    }
    if (t.dataEnabled) {
        // readOnly is set first so that it already holds when the data page takes the layer. If
        // the Data tab is selected at this point, no click need follow, so reenter is called here
        // as doClick would.
        dataP->readOnly = t.dataReadOnly;
        dataP->setLay(lay);
        if (tabs->selected() == dataT) dataP->reenter();
    } else {
        dataP->setLay(nullptr);
    }
    dataT->enabled = t.dataEnabled;
    dataT->grayed = t.dataGrayed;
    tabs->redrawtabs();
    invalidate();
}

// For the Data tab, lastTab ends as the tab selected inside dataP, so onSizeForPage is given that
// inner tab and not the Data tab itself. dataP is hidden while reenter runs, so the page is not
// seen while it is being set up.
void TlayerSetUp::doClick(TObject* sender) {
    if (!lay) return;
    auto* tab = dynamic_cast<Ttab*>(sender);
    if (!tab) return;
    lastTab = tab;
    if (tab == styleT && styleT->page() == styleP) styleP->reenter();
    if (tab == dataT) {
        dataP->setVisible(false);
        dataP->reenter();
        dataP->setVisible(true);
        dataP->takeMouse();
        lastTab = dataP->tabs->selected();
    }
    if (onSizeForPage) onSizeForPage(lastTab);
}

void TlayerSetUp::Paint(plat::Canvas& canvas) {
    TqvTabPage::Paint(canvas);
    // The layer may have left the map since it was bound; without this test its name could be read
    // from a deleted object.
    if (!lay || !holds(findex)) return;
    const int strip = os->gp(20);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kWhite);
    canvas.fillRect({0, 0, width(), strip});
    TlayerMan::TypeIcon(canvas, lay, {os->gp(2), os->gp(1), os->gp(20), os->gp(19)});
    useInterfaceFont(canvas);
    canvas.setFontSize(10);
    canvas.setOpaqueText(false);
    canvas.setFontColour(kBlack);
    const std::string title =
        os->wd("layers", "Layer set-up") + ": " + lay->name + "  (" + Tos::getEXT(lay->fileType) + ")";
    const plat::TextMetrics m = canvas.textMetrics();
    canvas.textOut(os->gp(24), (strip - m.ascent - m.descent) / 2, title);
    canvas.setPenColour(kGrey);
    canvas.polyline({{0, 0}, {0, height()}});
}

void TlayerSetUp::Resize() { TqvTabPage::Resize(); }
