/*
 * Runs the modal editors for a marker and for the selected vertices of a layer, and a small picker
 * for a second marker. The shared base holds the edited position in dx and dy, lays out the
 * ordinate edits and the action list, and calls back into the derived editor to load the position,
 * list the actions and perform one. Typed values are applied when the dialog is accepted, but
 * actions change the layer at once, and leaving the dialog by cancel does not undo them.
 */
#include "settings_ui/p_markerEdit.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_colourbutton.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "settings_ui/p_gotoCoordDlg.h"
#include "settings_ui/p_gotoCoordState.h"
#include "settings_ui/p_vertexActions.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kColourColumn = 1;  // a marker's "colour" value
// The result for the dialog's "no" button, which both editors caption as their delete button.
constexpr int mrNo = 7;

void fillPage(plat::Control& page, plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(page.clientRect());
    useInterfaceFont(canvas);
    canvas.setFontColour(0);
}

void label(plat::Canvas& canvas, const plat::Control& control, const std::string& left, const std::string& right) {
    const plat::Rect r = control.boundsRect();
    canvas.textOut(os->gp(8), r.top + 2, os->wd("general", left));
    if (!right.empty()) canvas.textOut(r.right + os->gp(4), r.top + 2, os->wd("general", right));
}

}  // namespace

// ------ TpointEditor ------

TpointEditor::TpointEditor(plat::Control* aowner, TgobArray& layer) : TqvControl(aowner), live(layer) {
    setColour(dlgColour);
    const auto click = [this](TObject* s) { doClick(s); };
    xEdit = new Tedit(this);
    yEdit = new Tedit(this);
    xEdit->onChange = click;
    yEdit->onChange = click;
    actBox = new TlistBox(this);
    actBox->onClick = click;
}

TpointEditor::~TpointEditor() = default;

int TpointEditor::showAt(int x, int y, const char* caption, const char* noCaption) {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("edit", caption));
    host.cancelBut->setVisible(false);
    host.noBut->setCaption(os->wd("edit", noCaption));
    const int result = host.showModal(plat::Rect{x, y + 50, x, y + 50}, this);
    // The host lives on this stack frame, so dlg is valid just while the dialog runs and must be
    // cleared before returning.
    dlg = nullptr;
    return result;
}

void TpointEditor::showPosition() {
    xEdit->settext(os->DoubleToStr(dx, 2));
    yEdit->settext(os->DoubleToStr(dy, 2));
}

void TpointEditor::layoutRows(int firstRow, int actionRow) {
    loadPosition();
    showPosition();
    const int left = os->gp(70), row = os->gp(24);
    xEdit->setBounds(left, os->gp(8) + firstRow * row, os->gp(80), os->gp(20));
    yEdit->setBounds(left, os->gp(8) + (firstRow + 1) * row, os->gp(80), os->gp(20));
    // The actions are gathered once, on the first layout that finds any, and later layouts reuse
    // them so that rows keep matching actions_.
    if (actions_.empty()) {
        actions_ = actions();
        std::vector<std::string> captions;
        for (const int a : actions_) captions.push_back(os->wd("actions", actionCaption(a)));
        actBox->setItems(captions);
    }
    const int top = os->gp(8) + actionRow * row;
    // Makes the list tall enough for all rows: three actions at an item height of 16 give 3 * 16 +
    // 4 = 52.
    const int h = std::max(actBox->itemHeight(), 12) * static_cast<int>(actions_.size()) + 4;
    actBox->setBounds(left, top, std::max(width() - left - os->gp(8), 40), h);
    const int pageHeight = top + h + os->gp(8);
    // Sets the height just when it differs, because a resize can lead back into this method.
    if (height() != pageHeight) setBounds(0, 0, width(), pageHeight);
}

void TpointEditor::redraw() {
    if (onRedraw) onRedraw(this);
}

void TpointEditor::doClick(TObject* sender) {
    if (sender == xEdit || sender == yEdit) {
        double value = 0;
        // Text that does not parse, such as an empty edit, leaves the last good ordinate in place.
        if (os->StrToDouble(static_cast<Tedit*>(sender)->gettext(), value)) (sender == xEdit ? dx : dy) = value;
        return;
    }
    const int row = actBox->itemIndex();
    if (sender != actBox || row < 0 || row >= static_cast<int>(actions_.size())) return;
    // Clearing the selection lets the same action be clicked again. The row was read beforehand,
    // so it is still known.
    actBox->setItemIndex(-1);
    act(actions_[static_cast<std::size_t>(row)]);
}

// True means the action was dealt with, even if the user cancelled its question; false tells the
// caller to try its own actions.
bool TpointEditor::drawAction(int action, double x, double y) {
    if (action == editActs::line) {
        TdistanceAndDirection ask(nullptr);
        if (!ask.execute()) return true;
        double ex = 0, ey = 0;
        endPoint(x, y, ask.distance, ask.direction, ex, ey);
        addLine(live, {{x, y}, {ex, ey}});
    } else if (action == editActs::circle) {
        TdistanceDlg ask(nullptr);
        if (!ask.execute(os->wd("action", "Circle"), os->wd("actions", "Radius"), 100)) return true;
        addLine(live, circlePoints(x, y, ask.distance));
    } else {
        return false;
    }
    redraw();
    return true;
}

// Leaves distance untouched when the user cancels, so callers must test the result first.
bool TpointEditor::askSnap(int action, double& distance) {
    TdistanceDlg ask(nullptr);
    if (!ask.execute(os->wd("action", actionCaption(action)), os->wd("actions", "Maximum"), snap)) return false;
    distance = ask.distance;
    return true;
}

void TpointEditor::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    label(canvas, *xEdit, "X ordinate", "metres");
    label(canvas, *yEdit, "Y ordinate", "metres");
    canvas.textOut(os->gp(8), actBox->boundsRect().top, os->wd("general", "Actions"));
    paintLabels(canvas);
}

// ------ TMarkerEdit ------

TMarkerEdit::TMarkerEdit(plat::Control* aowner, TgobArray& layer, TgobArray& markerArray)
    : TpointEditor(aowner, layer), markers(markerArray) {
    nameEdit = new Tedit(this);
    colBut = new TcolourButton(this);
    colBut->setCaption(os->wd("style", "Choose colour"));
    setBounds(0, 0, os->gp(350), os->gp(170));
}

TMarkerEdit::~TMarkerEdit() = default;

bool TMarkerEdit::execute(int x, int y, int aindex) {
    if (aindex < 0 || aindex >= markers.getcount()) return false;
    index = aindex;
    Tgob& marker = *markers.getItem(index);
    nameEdit->settext(marker.caption());
    colBut->setstr(marker.getcol(kColourColumn));
    // Lays the page out again so that dx and dy come from the marker just chosen, not from an
    // earlier one.
    Resize();
    const int result = showAt(x, y, "Edit marker", "Delete marker");
    if (result == 1) {
        Tgob& m = *markers.getItem(index);
        m.setCaption(nameEdit->gettext());
        m.setcol(kColourColumn, colBut->colourstr());
        if (!m.xy.empty() && !m.xy[0].empty()) m.xy[0][0] = {dx, dy};
        // The bounds depend on the point just moved, so they are renewed last.
        m.updateBounds();
        return true;
    }
    if (result == mrNo) {
        markers.Delete(index);
        return true;
    }
    return false;
}

void TMarkerEdit::loadPosition() {
    if (index < 0 || index >= markers.getcount()) return;
    const Tgob& m = *markers.getItem(index);
    if (!m.xy.empty() && !m.xy[0].empty()) dx = m.xy[0][0].x, dy = m.xy[0][0].y;
}

void TMarkerEdit::Resize() {
    TqvControl::Resize();
    // A resize can arrive during construction. colBut is made after the other controls, so testing
    // it covers them too.
    if (!colBut) return;
    const int left = os->gp(70);
    nameEdit->setBounds(left, os->gp(8), std::max(width() - left - os->gp(8), 40), os->gp(20));
    colBut->setBounds(left, os->gp(8) + 3 * os->gp(24), colBut->width(), os->gp(20));
    // Row 0 holds the caption and row 3 the colour button, so the ordinates take rows 1 and 2 and
    // the actions start at row 4, which is 8 + 4 * 24 = 104 before scaling.
    layoutRows(1, 4);
}

std::vector<int> TMarkerEdit::actions() const { return markerActions(live, markers.getcount()); }

void TMarkerEdit::act(int action) {
    if (index < 0 || index >= markers.getcount()) return;
    Tgob& marker = *markers.getItem(index);
    if (marker.xy.empty() || marker.xy[0].empty()) return;
    const xyrec at = marker.xy[0][0];
    if (drawAction(action, at.x, at.y)) return;
    if (action == editActs::toMarker) {
        TmarkerDlg choose(nullptr, markers);
        if (!choose.execute(index) || choose.target >= markers.getcount()) return;
        const Tgob& other = *markers.getItem(choose.target);
        if (other.xy.empty() || other.xy[0].empty()) return;
        addLine(live, {at, other.xy[0][0]});
        redraw();
        return;
    }
    double distance = 0;
    if (!askSnap(action, distance) || !snapMarker(live, marker, distance, action == editActs::snapLine)) return;
    // Snapping changes the marker itself, so its new position is copied back; otherwise accepting
    // the dialog would write the old dx and dy over it.
    dx = marker.xy[0][0].x;
    dy = marker.xy[0][0].y;
    showPosition();
    redraw();
}

void TMarkerEdit::paintLabels(plat::Canvas& canvas) { label(canvas, *nameEdit, "Caption", ""); }

// ------ TvertexEdit ------

TvertexEdit::TvertexEdit(plat::Control* aowner, TgobArray& layer) : TpointEditor(aowner, layer), hits(layer.hits()) {
    // Sized here and not in the base constructor, where virtual calls could not yet reach this
    // class's overrides.
    setBounds(0, 0, os->gp(350), os->gp(170));
}

TvertexEdit::~TvertexEdit() = default;

bool TvertexEdit::execute(int x, int y) {
    const int result = showAt(x, y, "Edit vertex", "Delete vertex");
    if (result == 1) moveVertices(live, hits, dx, dy);
    else if (result == mrNo) deleteVertices(live, hits);
    else return false;
    redraw();
    return true;
}

// With several vertices selected, the first one supplies the position shown.
void TvertexEdit::loadPosition() {
    if (hits.getcount() == 0) return;
    dx = hits.getitem(0)->x;
    dy = hits.getitem(0)->y;
}

void TvertexEdit::Resize() {
    TqvControl::Resize();
    if (actBox) layoutRows(0, 2);
}

std::vector<int> TvertexEdit::actions() const { return vertexActions(live, hits); }

void TvertexEdit::act(int action) {
    if (drawAction(action, dx, dy)) return;
    if (action == editActs::cut || action == editActs::join) {
        const bool done = action == editActs::cut ? cutLine(live, hits) : joinLines(live, hits);
        if (!done) return;
        redraw();
        // Cancels instead of accepting, since result 1 would make execute go on to move the
        // vertices after the line was cut or joined. The redraw has to happen here because execute
        // then returns without one.
        if (dlg) dlg->cancel();
        return;
    }
    double distance = 0;
    if (!askSnap(action, distance) || !snapVertices(live, hits, dx, dy, distance, action == editActs::snapLine)) return;
    showPosition();
    redraw();
}

// ------ TmarkerDlg ------

TmarkerDlg::TmarkerDlg(plat::Control* aowner, const TgobArray& markerArray)
    : TqvControl(aowner), markers_(markerArray) {
    setColour(dlgColour);
    lb = new TlistBox(this);
    lb->onClick = [this](TObject*) {
        const int row = lb->itemIndex();
        if (row >= 0 && row < static_cast<int>(rows_.size())) target = rows_[static_cast<std::size_t>(row)];
    };
    setBounds(0, 0, os->gp(200), os->gp(124));
    lb->setBounds(os->gp(8), os->gp(20), width() - os->gp(16), os->gp(100));
}

TmarkerDlg::~TmarkerDlg() = default;

bool TmarkerDlg::execute(int aindex) {
    index = aindex;
    rows_.clear();
    std::vector<std::string> captions;
    for (int i = 0; i < markers_.getcount(); ++i) {
        // The edited marker is left out, so list rows and marker indexes drift apart and rows_
        // maps between them. With four markers and index 1, rows_ is 0, 2, 3, and clicking row 1
        // picks marker 2.
        if (i == index) continue;
        rows_.push_back(i);
        captions.push_back(markers_.getItem(i)->caption());
    }
    lb->setItems(captions);
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("edit", "Choose marker"));
    const bool ok = host.showModal(this) == 1;
    dlg = nullptr;
    return ok;
}

void TmarkerDlg::Paint(plat::Canvas& canvas) { fillPage(*this, canvas); }
