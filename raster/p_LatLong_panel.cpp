/*
 * Builds the controls of the projection chooser and carries values both ways between them and a
 * TprojChoice. Most user events run through one wrapper: the action changes the caller's record,
 * through the state or directly for the angles, then changed() reloads the controls and fires
 * onChange. While showing_ is raised the controls are being filled by the program and those
 * handlers ignore what they fire. Positions are worked out afresh from the chosen way and the
 * projection family, so hidden groups leave no gap. A record has to be given with setPP first;
 * without one the layout and the wrapped handlers return at once.
 */
#include "raster/p_LatLong_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_picklatlong.h"
#include "controls/i_textedit.h"
#include "controls/i_vscroll.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_records.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_projman.h"
#include "platform/canvas.h"
#include "platform/pen.h"

namespace {

// Import and export of projections share one type number, so the import button accepts the type
// that the export button writes.
constexpr int kPrjType = 195, kProjectionType = 173;
// TColor keeps red in its lowest byte, which makes 0x0000FF red and not blue.
constexpr TColor kRed = 0x0000FF, kGrey = 0x808080, kBlack = 0;

// The file buttons take a set of types; this builds a set of one inside an expression, as the
// constructor's initializer list needs.
bSet typeSet(int type) {
    bSet types;
    types.set(type);
    return types;
}

// A narrow panel gives negative widths, which are cut to 0: at unit scale and a panel width of 50,
// w - px(88) is -38.
void place(plat::Control& c, int x, int y, int w, int h) { c.setBounds(x, y, std::max(w, 0), h); }

// The scrolling area of the manual choice: its frame, the captions left of its controls,
// "Datum" above the datum list and the datum's description in grey below it.
class TprojArea : public TVscrollControl {
public:
    // The area is created in the panel's initializer list, before the controls inside it exist.
    // The constructor therefore just keeps the reference, and Paint reads the controls later.
    explicit TprojArea(TprojPanel& panel) : TVscrollControl(&panel), panel_(panel) {}

protected:
    void Paint(plat::Canvas& canvas) override {
        TVscrollControl::Paint(canvas);
        canvas.setPen(plat::solidPen(kGrey));
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.rectangle(clientRect());
        canvas.setFontName(os->fontname());
        canvas.setFontSize(os->fontsize());
        canvas.setOpaqueText(false);
        canvas.setFontColour(kBlack);
        canvas.setTextAlign(plat::taRight | plat::taTop);
        // Captions depend on the visibility that layoutScrollArea sets, so a control hidden there
        // loses its caption without further work here. The text is right-aligned and ends 4 pixels
        // before its control: for a control at 130 it ends at 126.
        const std::pair<plat::Control*, const char*> captions[] = {
            {panel_.zoneBox, "Zone"},          {panel_.eastBox, "Origin Easting"},
            {panel_.northBox, "Origin Northing"}, {panel_.latBox, "Origin Latitude"},
            {panel_.longBox, "Origin Longitude"}, {panel_.scalingBox, "Scaling factor"},
            {panel_.pnBox, "North parallel"},  {panel_.psBox, "South parallel"}};
        for (const auto& [control, caption] : captions)
            if (control->visible()) canvas.textOut(control->boundsRect().left - 4, control->boundsRect().top + 2,
                                                   os->wd("projection", caption));
        if (!panel_.datumBox->visible()) return;
        const plat::Rect d = panel_.datumBox->boundsRect();
        // The caption's bottom edge sits on the top of the datum list, in the gap of px(16) that
        // layoutScrollArea leaves above it.
        canvas.setTextAlign(plat::taLeft | plat::taBottom);
        canvas.textOut(d.left, d.top, os->wd("projection", "Datum"));
        canvas.setTextAlign(plat::taLeft | plat::taTop);
        canvas.setFontColour(kGrey);
        // The lines start 4 pixels below the list and step by 16: with the list ending at 100 they
        // are at 104, 120 and 136.
        int y = d.bottom + 4;
        for (const std::string& line : panel_.state.desc) {
            canvas.textOut(d.left, y, line);
            y += 16;
        }
    }

private:
    TprojPanel& panel_;
};

}  // namespace

// The scroll area sb is made in the initializer list because the body creates the manual controls
// as its children. Each control is handed to its parent on creation, and this class deletes none
// itself.
TprojPanel::TprojPanel(plat::Control* aowner)
    : TqvControl(aowner),
      ukBox(new TcheckBox(this)),
      epsgBox(new TcheckBox(this)),
      customBox(new TcheckBox(this)),
      britBox(new TcomboBox(this)),
      epsgCodeBox(new TcomboBox(this)),
      epsgBut(new TopenFileButton(this, "epsg", kPrjType, typeSet(kPrjType))),
      sb(new TprojArea(*this)),
      fHeight(os->gp(30)) {
    // One projection manager is shared through the global projMan. The panel creates it when there
    // is none yet and leaves it in place afterwards.
    if (!projMan) projMan = new TprojMan();
    setCaption(os->wd("projection", "Projection"));
    southBox = new TcheckBox(sb);
    codeBox = new TcomboBox(sb);
    zoneBox = new TcomboBox(sb);
    datumBox = new TcomboBox(sb);
    latBox = new TPickLatLong(sb);
    longBox = new TPickLatLong(sb);
    pnBox = new TPickLatLong(sb);
    psBox = new TPickLatLong(sb);
    eastBox = new Tedit(sb);
    northBox = new Tedit(sb);
    scalingBox = new Tedit(sb);
    importBut = new TopenFileButton(sb, "projection", kProjectionType, typeSet(kProjectionType));
    exportBut = new TsaveFileButton(sb, "projection", kProjectionType, typeSet(kProjectionType));
    sb->bottomMargin = 4;
    // The ticks are set in showState from state.way(), which has one value at a time, so exactly
    // one of the three ends up ticked.
    for (TcheckBox* box : {ukBox, epsgBox, customBox}) box->asRadio = true;
    ukBox->setCaption(os->wd("projection", "British and Irish National Grids"));
    epsgBox->setCaption(os->wd("projection", "Use EPSG projection code"));
    customBox->setCaption(os->wd("projection", "Manually specify projection parameters"));
    southBox->setCaption(os->wd("projection", "Southern hemisphere"));
    epsgBut->setCaption(os->wd("projection", "Import EPSG file") + " (*.prj)");
    importBut->setCaption(os->wd("projection", "Import projection"));
    exportBut->setCaption(os->wd("projection", "Export projection"));
    epsgCodeBox->setDropDownCount(24);
    latBox->setNorthSouth(true);
    pnBox->setNorthSouth(true);
    psBox->setNorthSouth(true);

    // Turns an action into an event handler. Without the showing_ test, filling an edit in
    // showState would write its formatted text back into the record and start another round of
    // showing. The action is copied into the handler, so it stays valid after the constructor
    // ends.
    const auto user = [this](auto action) {
        return [this, action](TObject*) {
            if (showing_ || !state.pp) return;
            action();
            changed();
        };
    };
    // With no grid selected itemIndex() is -1, which becomes 0, the first grid.
    ukBox->onClick = user([this] { state.chooseNationalGrid(std::max(britBox->itemIndex(), 0)); });
    britBox->onClick = user([this] { state.chooseNationalGrid(britBox->itemIndex()); });
    // With no code selected the action does nothing, but changed() still runs and puts the tick
    // back on the way that the record has.
    epsgBox->onClick = user([this] {
        if (epsgCodeBox->itemIndex() >= 0) state.chooseEpsgItem(epsgCodeBox->itemIndex());
    });
    epsgCodeBox->onClick = user([this] { state.chooseEpsgItem(epsgCodeBox->itemIndex()); });
    customBox->onClick = user([this] { state.chooseManual(); });
    // The result is not needed here: a refused file has already been reported by the state, and
    // changed() shows the record as it then is.
    epsgBut->onResult = user([this] { state.importPrj(epsgBut->filename()); });
    codeBox->onClick = user([this] { state.chooseFamily(codeBox->itemIndex()); });
    zoneBox->onClick = user([this] { state.chooseZone(zoneBox->itemIndex()); });
    southBox->onClick = user([this] { state.setSouth(southBox->checked()); });
    eastBox->onChange = user([this] { state.setEasting(eastBox->gettext()); });
    northBox->onChange = user([this] { state.setNorthing(northBox->gettext()); });
    scalingBox->onChange = user([this] { state.setScaling(scalingBox->gettext()); });
    // The four angles go straight into the record without a call to the state; showState reads
    // them back from there.
    latBox->onResult = user([this] { state.pp->reflatitude = latBox->angle(); });
    longBox->onResult = user([this] { state.pp->reflongitude = longBox->angle(); });
    pnBox->onResult = user([this] { state.pp->parallelNorth = pnBox->angle(); });
    psBox->onResult = user([this] { state.pp->parallelSouth = psBox->angle(); });
    datumBox->onClick = user([this] { state.chooseDatum(datumBox->itemIndex()); });
    importBut->onResult = user([this] { state.importFrom(importBut->filename()); });
    // Not wrapped by user, because writing a file changes nothing that would have to be shown
    // again. The state gives the reason for a failure in err.
    exportBut->onResult = [this](TObject*) {
        if (state.pp && !state.exportTo(exportBut->filename())) setErr(state.err);
    };
    onReenter = [this](TObject*) { reenterList(); };
}

TprojPanel::~TprojPanel() = default;

// The magnified value is rounded last, to the nearest pixel: when gp gives 5 and magnify is 1.5,
// 7.5 becomes 8.
int TprojPanel::px(double pixels) const { return static_cast<int>(std::lround(os->gp(pixels) * magnify)); }

// state.show() has to run before showState(), which copies the lists and selections it prepares.
// onChange is not fired, as no user changed anything. A null record leaves the controls as they
// were, but their handlers no longer act on it.
void TprojPanel::setPP(TProjParams* value) {
    state.pp = value;
    if (!value) return;
    state.show();
    showState();
}

// The controls are brought up to date before onChange, so a listener reads consistent values. A
// record must be set, since showState dereferences it.
void TprojPanel::changed() {
    showState();
    if (onChange) onChange(this);
}

void TprojPanel::showState() {
    showing_ = true;
    const TprojChoice::Way way = state.way();
    ukBox->setchecked(way == TprojChoice::Way::national);
    epsgBox->setchecked(way == TprojChoice::Way::epsg);
    customBox->setchecked(way == TprojChoice::Way::manual);
    // The three long lists are compared by length and loaded again only when it differs. Families
    // and zones are loaded on each call, because the zones follow the family.
    if (britBox->count() != state.britItems.count()) britBox->setLines(state.britItems);
    britBox->setItemIndex(state.britIndex);
    if (epsgCodeBox->count() != state.epsgItems.count()) epsgCodeBox->setLines(state.epsgItems);
    epsgCodeBox->setItemIndex(state.epsgIndex);
    if (datumBox->count() != state.datumItems.count()) datumBox->setLines(state.datumItems);
    datumBox->setItemIndex(state.datumIndex);
    codeBox->setLines(state.families);
    codeBox->setItemIndex(state.familyIndex);
    zoneBox->setLines(state.zones);
    zoneBox->setItemIndex(state.zoneIndex);
    southBox->setchecked(state.south);
    const TProjParams& pp = *state.pp;
    latBox->setAngle(pp.reflatitude);
    longBox->setAngle(pp.reflongitude);
    pnBox->setAngle(pp.parallelNorth);
    psBox->setAngle(pp.parallelSouth);
    eastBox->settext(os->DoubleToString(pp.refeasting, 2));
    northBox->settext(os->DoubleToString(pp.refnorthing, 2));
    scalingBox->settext(os->DoubleToString(pp.scaling, 8));
    sb->setVisible(way == TprojChoice::Way::manual);
    // Lowered before the layout, which sets no values but may fire onChangeHeight; a listener then
    // finds the panel taking user events again.
    showing_ = false;
    doLayout();
}

void TprojPanel::setenabled(bool value) {
    fenabled = value;
    setEnabled(value);
    for (TcheckBox* box : {ukBox, epsgBox, customBox, southBox}) box->setEnabled(value);
    for (TcomboBox* box : {britBox, epsgCodeBox, codeBox, zoneBox, datumBox}) box->setEnabled(value);
    for (Tedit* edit : {eastBox, northBox, scalingBox}) edit->setenabled(value);
    for (TPickLatLong* pick : {latBox, longBox, pnBox, psBox}) pick->setEnabled(value);
    for (plat::Control* button : {static_cast<plat::Control*>(epsgBut), static_cast<plat::Control*>(importBut),
                                  static_cast<plat::Control*>(exportBut)})
        button->setEnabled(value);
    // The loop above gave britBox and epsgCodeBox the same value. With a record set, the layout
    // disables whichever of them does not belong to the chosen way, using fenabled.
    doLayout();
}

// Families carry their code as the object of the list entry. The list is filled by state.show(),
// so a call before the first setPP finds no match. A match ends in changed() and fires onChange,
// as a click would.
void TprojPanel::setCode(int family) {
    for (int i = 0; i < state.families.count(); ++i)
        if (state.families.object(i) == family) {
            state.chooseFamily(i);
            return changed();
        }
}

// The flag moves the family list in the scroll area from px(4) down to px(20) and adds a red line
// in Paint, so a new layout is needed.
void TprojPanel::setAssumed(bool value) {
    state.assumed = value;
    doLayout();
}

// Brings the code list up to date when the length of the shared master list no longer matches the
// one shown. An empty box has not been filled yet and is left to showState.
void TprojPanel::reenterList() {
    const int shown = epsgCodeBox->count();
    if (shown == 0 || !projMan || !projMan->epsg || shown == projMan->epsg->masterList.count()) return;
    const int index = epsgCodeBox->itemIndex();
    state.show();
    showing_ = true;
    epsgCodeBox->setLines(state.epsgItems);
    // The selection is kept by row: row 12 with 10 rows left becomes row 0, while -1 stays -1.
    epsgCodeBox->setItemIndex(index < epsgCodeBox->count() ? index : 0);
    showing_ = false;
}

void TprojPanel::Resize() {
    TqvControl::Resize();
    doLayout();
}

// Places the fixed rows from the top. At unit scale they start at 4, 28, 52, 76 and 100, and the
// scroll area takes the rest from 124.
void TprojPanel::doLayout() {
    if (!state.pp) return;
    const int w = width();
    const TprojChoice::Way way = state.way();
    int top = px(4);
    place(*ukBox, px(8), top, w - px(12), px(16));
    top += px(24);
    place(*britBox, px(84), top, w - px(88), px(20));
    britBox->setEnabled(fenabled && way == TprojChoice::Way::national);
    top += px(24);
    place(*epsgBox, px(8), top, w - px(12), px(16));
    // Until the button has a width of its own, px(140) is used. It is right-aligned over the end
    // of the EPSG tick box's row: at unit scale and width 400 it starts at 256.
    const int butWidth = epsgBut->width() > 0 ? epsgBut->width() : px(140);
    place(*epsgBut, w - px(4) - butWidth, top, butWidth, px(18));
    top += px(24);
    place(*epsgCodeBox, px(84), top, w - px(88), px(20));
    epsgCodeBox->setEnabled(fenabled && way == TprojChoice::Way::epsg);
    top += px(24);
    place(*customBox, px(8), top, w - px(12), px(16));
    top += px(24);
    sb->SetBounds(4, top, w - 8, std::max(height() - top - 4, 0));
    layoutScrollArea();
    const int natural = state.naturalHeight([this](double p) { return px(p); });
    if (natural != fHeight) {
        // Stored before the event: a listener that resizes the panel brings control back here, and
        // the equal height then stops the recursion.
        fHeight = natural;
        if (onChangeHeight) onChangeHeight(this);
    }
    invalidate();
}

// Stacks the groups that the family uses, moving top down only for those shown. For a zoned family
// 1 at unit scale, with assumed unset and two description lines, the family list is at 4, the zone
// at 28, the hemisphere at 52, the datum list at 88 and the buttons at 144.
void TprojPanel::layoutScrollArea() {
    const int family = state.basecode;
    // The inner width is used once it is known; before that the full width stands in.
    const int sw = sb->innerwidth() > 0 ? sb->innerwidth() : sb->width();
    int top = px(state.assumed ? 20 : 4);
    place(*codeBox, px(84), top, sw - px(108), px(20));
    top += px(24);
    const bool zoned = TprojChoice::zoneCount(family) > 0;
    zoneBox->setVisible(zoned);
    southBox->setVisible(family == 1);
    if (zoned) {
        place(*zoneBox, px(130), top, px(100), px(20));
        top += px(24);
    }
    if (family == 1) {
        place(*southBox, px(130), top, px(160), px(16));
        top += px(20);
    }
    // The origin block has four rows of 24, the two edits and the two angles, which makes the
    // px(96) added below.
    const bool origin = family == 61 || family == 62 || family == 65 || family == 3007;
    for (plat::Control* c : {static_cast<plat::Control*>(eastBox), static_cast<plat::Control*>(northBox)})
        c->setVisible(origin);
    for (TPickLatLong* pick : {latBox, longBox}) pick->setVisible(origin);
    if (origin) {
        place(*eastBox, px(130), top, px(80), px(20));
        place(*northBox, px(130), top + px(24), px(80), px(20));
        latBox->setbounds(px(130), top + px(48), px(120), px(20));
        longBox->setbounds(px(130), top + px(72), px(120), px(20));
        top += px(96);
    }
    scalingBox->setVisible(family == 61);
    if (family == 61) {
        place(*scalingBox, px(130), top, px(80), px(20));
        top += px(24);
    }
    pnBox->setVisible(family == 62);
    psBox->setVisible(family == 62);
    if (family == 62) {
        pnBox->setbounds(px(130), top, px(120), px(18));
        psBox->setbounds(px(130), top + px(24), px(120), px(18));
        top += px(48);
    }
    // Families without a datum list cannot be exported either, but importBut stays, so a file can
    // still replace the projection.
    const bool withDatum = family != 0 && family != 66 && family != 67 && family != 542;
    datumBox->setVisible(withDatum);
    exportBut->setVisible(withDatum);
    if (withDatum) {
        top += px(16);
        place(*datumBox, px(4), top, sw - px(28), px(20));
        // Leaves the list's own row and then 16 for each description line drawn by
        // TprojArea::Paint, so that the buttons come below the text.
        top += px(24) + px(16) * static_cast<int>(state.desc.size());
        const int bw = px(120);
        place(*importBut, px(4), top, bw, px(20));
        place(*exportBut, px(4) + bw + px(6), top, bw, px(20));
    } else {
        place(*importBut, px(4), top, px(120), px(20));
    }
    // Has to come last, when the positions and visibility of the children are final.
    sb->UpdateSize();
}

void TprojPanel::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setFontName(os->fontname());
    // The size never falls below 8: a font size of 9 at magnify 0.5 rounds to 5 and is raised to
    // 8.
    canvas.setFontSize(std::max(8, static_cast<int>(std::lround(os->fontsize() * magnify))));
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    if (state.assumed) {
        canvas.setFontColour(kRed);
        canvas.textOut(4, 4, os->wd("projection", "Source projection assumed to be") + "...");
    }
    // Without a record doLayout has placed nothing, so there is no row for the label to line up
    // with.
    if (!state.pp) return;
    canvas.setFontColour(kBlack);
    const plat::Rect e = epsgCodeBox->boundsRect();
    canvas.textOut(px(8), e.top + 2, os->wd("projection", "EPSG code"));
}
