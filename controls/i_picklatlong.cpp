/*
 * Edits a latitude or longitude as degrees, minutes and seconds, with a check box for south or
 * west. The control has two looks, told apart by dlg: in its page it is a framed text, and a click
 * makes openEditor() move this same control into a dialog, where its edits show, and back again
 * afterwards. Each edit goes through changed() straight into value, from which the other edits,
 * the check box and the painted text are refreshed. layout() positions the edits and leaves the
 * editor's height in fh.
 */
#include "controls/i_picklatlong.h"

#include <array>
#include <exception>
#include <memory>

#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"

namespace {

using Field = TlatLongAngle::Field;

constexpr TColor kBlack = 0, kSilver = 0xC0C0C0, kNavy = 0x800000;
constexpr int kSeconds = 202;

// The decimals the format shows when decplaces is 0.
int formatDecimals(int format, int decplaces) {
    // A decplaces other than 0 overrides the format's own number.
    if (decplaces != 0) return decplaces;
    return format == 200 ? 6 : format == 201 ? 5 : 3;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

TPickLatLong::TPickLatLong(TObject* aowner)
    : TownedControl(aowner),
      degEdit(new Tedit(this)),
      minedit(new Tedit(this)),
      secEdit(new Tedit(this)),
      minusBox(new TcheckBox(this)),
      magnify(defaultMagnify) {
    setHandpoint(true);
    minusBox->setAutosize(false);
    minusBox->setColour(dlgColour);
    for (Tedit* e : {degEdit, minedit, secEdit}) e->onChange = [this](TObject* sender) { changed(sender); };
    minusBox->onClick = [this](TObject* sender) { changed(sender); };
    layout();
}

TPickLatLong::~TPickLatLong() = default;

// Scales by the interface and then by the control's magnification: where gp(20) is 20, a magnify
// of 1.5 gives 30.
int TPickLatLong::sz(int n) const { return roundEven(os->gp(n) * magnify); }

void TPickLatLong::setAngle(double v) {
    value.setAngle(v);
    minusBox->setchecked(v < 0);
    fillEdits();
    invalidate();
}

void TPickLatLong::setNorthSouth(bool v) {
    value.northSouth = v;
    // The caption of the check box depends on the direction, so the layout has to run again.
    layout();
}

void TPickLatLong::setFormat(int v) {
    fformat = v;
    layout();
}

void TPickLatLong::setbounds(int left, int top, int width, int height) {
    setBounds(left, top, width, height);
    // The plain setBounds() does not record this, so the temporary size used in the dialog does
    // not reach fbounds.
    fbounds = {left, top, left + width, top + height};
}

void TPickLatLong::setEnabled(bool v) {
    fenabled = v;
    TownedControl::setEnabled(v);
    invalidate();
}

std::string TPickLatLong::angleText() const {
    const int decimals = formatDecimals(fformat, decplaces);
    return value.northSouth ? units->NorthSouthStr(value.angle(), fformat, decimals, true)
                            : units->EastWestStr(value.angle(), fformat, decimals, true);
}

void TPickLatLong::Resize() {
    TownedControl::Resize();
    layout();
}

void TPickLatLong::layout() {
    for (Tedit* e : {degEdit, minedit, secEdit}) e->setMag(magnify);
    int y = sz(20);
    // The three edits end at the same right edge, for 4 + 80, 29 + 55 and 54 + 30 are all 84. The
    // shorter ones leave room on the left for the larger units that Paint writes there.
    degEdit->setBounds(sz(4), y, sz(80), sz(20));
    y += sz(24);
    minedit->setBounds(sz(29), y, sz(55), sz(20));
    y += sz(24);
    secEdit->setBounds(sz(54), y, sz(30), sz(20));
    y += sz(24);
    minusBox->setCaption(os->wd("projection", value.northSouth ? "South" : "West"));
    minusBox->setBounds(sz(4), y, width() - sz(8), sz(18));
    // openEditor() takes the height from here, so it must call layout() first.
    fh = y + sz(20);
    fillEdits();
    secEdit->setVisible(fformat == kSeconds);
}

std::array<std::pair<Tedit*, Field>, 3> TPickLatLong::fieldEdits() const {
    return {{{degEdit, Field::Degrees}, {minedit, Field::Minutes}, {secEdit, Field::Seconds}}};
}

void TPickLatLong::fillEdits() {
    const auto fields = fieldEdits();
    for (const auto& [edit, field] : fields) {
        // The texts now come from the value, so an earlier mark for bad input no longer applies.
        edit->setvalid(true);
        edit->settext(value.fieldText(field, decplaces));
    }
}

void TPickLatLong::changed(TObject* sender) {
    const bool ticked = minusBox->checked();
    if (sender == minusBox) {
        // Ticking changes only the side of the angle; the edits stay as they are.
        value.setHemisphere(ticked);
        invalidate();
        return;
    }
    const auto fields = fieldEdits();
    for (const auto& [edit, field] : fields) {
        if (sender != edit) continue;
        // The tick is passed along because the typed text alone need not tell the side.
        const bool taken = value.type(field, edit->gettext(), ticked);
        if (edit == minedit) minedit->setvalid(taken);
        // Rejected text leaves the other edits and the check box alone, so typing can go on.
        if (!taken) return;
        for (const auto& [other, otherField] : fields)
            if (other != edit) other->settext(value.fieldText(otherField, 0));
    }
    minusBox->setchecked(value.angle() < 0);
    invalidate();
}

void TPickLatLong::Paint(plat::Canvas& canvas) {
    try {
        const bool inDialog = dlg != nullptr;
        canvas.setBrushColour(inDialog ? dlgColour : colour());
        canvas.fillRect(clientRect());
        canvas.setFontName(os->fontname());
        canvas.setFontSize(roundEven(os->fontsize() * magnify));
        const TColor ink = fenabled ? kBlack : kSilver;
        canvas.setFontColour(ink);
        canvas.setOpaqueText(false);
        if (!inDialog) {
            canvas.setPenColour(ink);
            canvas.setBrushStyle(plat::BrushStyle::Clear);
            canvas.rectangle(clientRect());
            canvas.textOut(os->gp(4), os->gp(6) - canvas.textMetrics().internalLeading, angleText());
            return;
        }
        plat::Font normal = canvas.font(), bold = normal;
        bold.weight = 700;
        canvas.setFont(bold);
        canvas.setFontColour(fenabled ? kNavy : kSilver);
        // Subtracting the internal leading removes the blank strip above the letters, so the
        // visible text starts at the intended height.
        canvas.textOut(os->gp(6), os->gp(5) - canvas.textMetrics().internalLeading, angleText());
        canvas.setFont(normal);
        canvas.setFontColour(ink);
        const std::pair<Tedit*, const char*> captions[] = {
            {degEdit, "degrees"}, {minedit, "minutes"}, {secEdit, "seconds"}};
        for (const auto& [edit, term] : captions) {
            if (!edit->visible()) continue;
            const plat::Rect b = edit->boundsRect();
            canvas.textOut(b.right + sz(4), centredTop(canvas, b.top, b.bottom), os->wd("units", term));
        }
        const std::string degrees = std::to_string(value.degrees()) + "°";
        const std::pair<Tedit*, std::string> lefts[] = {{minedit, degrees},
                                                        {secEdit, degrees + " " + twoDigits(value.minutes()) + "'"}};
        // Each edit is preceded by the units above it: for 12 degrees 5 minutes, "12°" stands
        // before the minutes and "12° 05'" before the seconds. Subtracting the text width aligns
        // it to the edit's left side.
        for (const auto& [edit, text] : lefts) {
            if (!edit->visible()) continue;
            const plat::Rect b = edit->boundsRect();
            canvas.textOut(b.left - sz(2) - canvas.textWidth(text), centredTop(canvas, b.top, b.bottom), text);
        }
    } catch (const std::exception&) {
        // a failed paint leaves the control as it was
    }
}

void TPickLatLong::Click() {
    TownedControl::Click();
    openEditor();
}

void TPickLatLong::openEditor() {
    // While the dialog is open the control sits inside it, and a further click must not open a
    // second one.
    if (!fenabled || dlg) return;
    plat::Control* formerParent = parent();
    const plat::Rect old = boundsRect();
    // Taken while the control is still in its page, since its position there is lost once the
    // dialog takes it over.
    const plat::Point at =
        formerParent ? formerParent->clientToScreen({old.left, old.top}) : plat::Point{old.left, old.top};
    layout();
    setBounds(old.left, old.top, os->gp(static_cast<double>(roundEven(magnify * 140))), fh);
    const auto host = std::make_unique<TQVdlg>(this);
    // Set before the show, because Paint chooses the editor's look by it.
    dlg = host.get();
    host->magnify = magnify;
    host->setCaption(os->wd("units", value.northSouth ? "Latitude" : "Longitude"));
    host->onPreShow = [formerParent](TObject*) {
        if (formerParent) formerParent->invalidate();
    };
    host->showModal(plat::Rect{at.x, at.y - 1, at.x + old.width(), at.y}, this);
    dlg = nullptr;
    // The control returns to its page before host is destroyed at the end of this method.
    setParent(formerParent);
    setVisible(true);
    setbounds(old.left, old.top, old.width(), os->gp(static_cast<double>(roundEven(magnify * 18))));
    // Runs however the dialog was closed, as the edits have already gone into value.
    if (onResult) onResult(this);
}
