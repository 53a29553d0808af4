/*
 * Runs the coordinate page and two small number prompts as modal dialogs around controls the pages
 * create themselves. On the coordinate page the controls report to doChange, which passes a
 * changed form to TgotoCoordState and rewrites the other forms from the result. The fields x and y
 * carry the starting point in and the last readable point out. LL must be set before execute, and
 * doPreShow must have built the state before an edit of the point has an effect. The two prompts
 * hold no such state: they read their edits once, after OK.
 */
#include "settings_ui/p_gotoCoordDlg.h"

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_picklatlong.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "geometry/i_LL.h"
#include "platform/canvas.h"
#include "settings_ui/p_gotoCoordState.h"

namespace {

constexpr TColor kSilver = 0xC0C0C0;

// Also sets the interface font and black text that the labels drawn afterwards rely on, so a Paint
// calls this first.
void fillPage(plat::Control& page, plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(page.clientRect());
    useInterfaceFont(canvas);
    canvas.setFontColour(0);
}

// A label left of the control, and a text right of it.
void labels(plat::Canvas& canvas, const plat::Control& control, const std::string& left, const std::string& right) {
    // The left text starts at the page margin and not against the control, so the labels of all
    // rows line up.
    canvas.textOut(os->gp(8), control.boundsRect().top + 2, left);
    if (!right.empty()) canvas.textOut(control.boundsRect().right + os->gp(4), control.boundsRect().top + 2, right);
}

// The position is in unscaled units; gp is applied here, so callers must not scale it first.
Tedit* numberEdit(plat::Control* page, int left, int top) {
    auto* e = new Tedit(page);
    e->setBounds(os->gp(left), os->gp(top), os->gp(60), os->gp(20));
    return e;
}

}  // namespace

TgotoCoord::TgotoCoord(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    // One handler serves all the inputs; doChange tells them apart by the sender pointer.
    const auto change = [this](TObject* s) { doChange(s); };
    xedit = new Tedit(this);
    yedit = new Tedit(this);
    ngedit = new Tedit(this);
    markEdit = new Tedit(this);
    for (Tedit* e : {xedit, yedit, ngedit, markEdit}) e->onChange = change;
    longedit = new TPickLatLong(this);
    latedit = new TPickLatLong(this);
    longedit->setNorthSouth(false);
    latedit->setNorthSouth(true);
    longedit->onResult = change;
    latedit->onResult = change;
    markBox = new TcheckBox(this);
    markBox->setCaption(os->wd("navigate", "Place marker on go to"));
    markBox->onClick = change;
    // Matches fmark, which starts false; doChange enables the edit when the box is ticked.
    markEdit->setenabled(false);
    setBounds(0, 0, 500, 225);
}

TgotoCoord::~TgotoCoord() = default;

bool TgotoCoord::execute(int ax, int ay) {
    if (!LL) return false;
    TQVdlg host(this);
    // The host lives on this stack frame, so dlg is set back to null as soon as the modal loop
    // ends.
    dlg = &host;
    host.setCaption(os->wd("navigate", "Go to coordinate"));
    host.onPreShow = [this](TObject* s) { doPreShow(s); };
    // Only the result 1 counts as OK. The page's x and y follow the edits while it is open, so
    // after false they may differ from the values passed in.
    const bool ok = host.showModal(plat::Rect{ax, ay, ax, ay}, this) == 1;
    dlg = nullptr;
    return ok;
}

void TgotoCoord::Resize() {
    TqvControl::Resize();
    const int left = os->gp(170);
    xedit->setBounds(left, os->gp(8), os->gp(80), os->gp(20));
    yedit->setBounds(left, os->gp(32), os->gp(80), os->gp(20));
    longedit->setbounds(left, os->gp(60), os->gp(120), os->gp(20));
    latedit->setbounds(left, os->gp(84), os->gp(120), os->gp(20));
    ngedit->setBounds(left, os->gp(112), os->gp(120), os->gp(20));
    markBox->setBounds(os->gp(8), os->gp(140), width() - os->gp(8), os->gp(18));
    // The width takes what is left of the page less a margin: where gp returns its argument, a
    // page 500 wide gives 500 - 170 - 16 = 314.
    markEdit->setBounds(left, os->gp(160), width() - left - os->gp(16), os->gp(20));
}

void TgotoCoord::doPreShow(TObject*) {
    // A new state for each showing, so a change of LL or units since the last one is picked up. It
    // keeps references to both, so they must stay alive as long as the state does.
    state = std::make_unique<TgotoCoordState>(*LL, *units);
    // Must come before the show calls, which read the converted longitude and latitude.
    state->start(x, y);
    showGrid();
    showLatLong();
    ngedit->setVisible(state->showsGridRef());
    showGridRef();
    markEdit->settext(markerCaption);
    Resize();
}

// Called when an angle or the reference was edited, never for a typed easting or northing, so the
// text being typed is not replaced under the user.
void TgotoCoord::showGrid() {
    xedit->settext(state->eastingText());
    yedit->settext(state->northingText());
}

void TgotoCoord::showLatLong() {
    longedit->setAngle(state->longitude());
    latedit->setAngle(state->latitude());
    longedit->invalidate();
    latedit->invalidate();
}

void TgotoCoord::showGridRef() {
    if (state->showsGridRef()) ngedit->settext(state->gridRefText());
}

// The marker controls come first because they need no state. For the point, the sender's form goes
// into the state, the other forms are shown again, and x and y are copied out last.
void TgotoCoord::doChange(TObject* sender) {
    if (sender == markBox) {
        fmark = markBox->checked();
        markEdit->setenabled(fmark);
        // Paint draws the marker label in silver or black by fmark, so the page has to be
        // repainted.
        invalidate();
        return;
    }
    if (sender == markEdit) {
        markerCaption = markEdit->gettext();
        return;
    }
    // There is no state until the first doPreShow; changes reported earlier are ignored.
    if (!state) return;
    if (sender == xedit || sender == yedit) {
        const bool read = sender == xedit ? state->typeEasting(xedit->gettext()) : state->typeNorthing(yedit->gettext());
        // Leaves before x and y are copied, so a half-typed number changes neither them nor the
        // other forms.
        if (!read) return;
        showLatLong();
        showGridRef();
    } else if (sender == longedit || sender == latedit) {
        if (sender == longedit) state->pickLongitude(longedit->angle());
        else state->pickLatitude(latedit->angle());
        showGrid();
        showGridRef();
    } else if (sender == ngedit) {
        if (!state->typeGridRef(ngedit->gettext())) return;
        showGrid();
        showLatLong();
    }
    // If a picked angle could not be converted, the state still holds its previous grid point, and
    // that is what is copied here.
    x = state->x();
    y = state->y();
}

void TgotoCoord::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    const std::string unit = units->LinearUnitStr();
    labels(canvas, *xedit, os->wd("navigate", "Easting (X ordinate)"), unit);
    labels(canvas, *yedit, os->wd("navigate", "Northing (Y ordinate)"), unit);
    canvas.textOut(os->gp(8), longedit->bounds().top + 2, os->wd("units", "Longitude"));
    canvas.textOut(os->gp(8), latedit->bounds().top + 2, os->wd("units", "Latitude"));
    if (ngedit->visible()) labels(canvas, *ngedit, os->wd("units", "UK National Grid reference"), "");
    // Stays the last colour change, since the font colour set here would carry over to labels
    // drawn after it.
    canvas.setFontColour(fmark ? 0 : kSilver);
    labels(canvas, *markEdit, os->wd("units", "Marker caption"), "");
}

// ------ TdistanceDlg ------

TdistanceDlg::TdistanceDlg(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    edit1 = numberEdit(this, 80, 8);
    setBounds(0, 0, os->gp(200), os->gp(40));
}

TdistanceDlg::~TdistanceDlg() = default;

bool TdistanceDlg::execute(const std::string& title, const std::string& caption, double deflt) {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(title);
    // Kept in a member because Paint draws it while the dialog is open.
    caption_ = caption;
    // The text has at most 3 decimals, so confirming an unedited default returns the rounded value
    // rather than the exact one.
    edit1->settext(distanceText(deflt));
    const bool ok = host.showModal(this) == 1;
    dlg = nullptr;
    // Written on OK only; after a cancel the distance keeps its earlier value.
    if (ok) distance = typedNumber(edit1->gettext());
    return ok;
}

void TdistanceDlg::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    labels(canvas, *edit1, caption_, os->wd("actions", "metres"));
}

// ------ TdistanceAndDirection ------

TdistanceAndDirection::TdistanceAndDirection(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    edit1 = numberEdit(this, 80, 8);
    edit2 = numberEdit(this, 80, 32);
    setBounds(0, 0, os->gp(200), os->gp(60));
}

TdistanceAndDirection::~TdistanceAndDirection() = default;

bool TdistanceAndDirection::execute() {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("edit", "Distance and direction"));
    edit1->settext("100");
    edit2->settext("0");
    const bool ok = host.showModal(this) == 1;
    dlg = nullptr;
    if (!ok) return false;
    distance = typedNumber(edit1->gettext());
    // Text that is no number gives 0 for either field. The direction is not brought into 0 to 360:
    // 450 stays 450.
    direction = typedNumber(edit2->gettext());
    return true;
}

void TdistanceAndDirection::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    labels(canvas, *edit1, os->wd("action", "Distance"), os->wd("actions", "metres"));
    labels(canvas, *edit2, os->wd("action", "Direction"), os->wd("actions", "degrees"));
}
