/*
 * Holds the state the controls share, the owner-parented control base and the interface font
 * helpers. wait and handpoint exclude each other because both decide the one cursor. finalizeEdit
 * frees sharedBM but only forgets lastCanvas, and dlgs holds pointers it does not own.
 */
#include "controls/i_Edit.h"

#include <algorithm>

#include "controls/i_wait.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

plat::Bitmap* sharedBM = nullptr;
plat::Canvas* lastCanvas = nullptr;
TColor varColour = 10537215;
bool UseWindowsFilePicker = false;
bool showDocumentsFolder = false;
int briefMessageTime = 1000;
TColor dlgColour = Tos::FadeColour(15386796, 0xFFFFFF, 70);
std::vector<TdlgEntry> dlgs;
double defaultMagnify = 1.0;
bool menuOpen = false;
bool livelayerpresent = false;

namespace {

// Gives null for a null owner or one that is no control, and the new control then has no parent.
plat::Control* windowedControl(TObject* owner) { return dynamic_cast<plat::Control*>(owner); }

}  // namespace

TownedControl::TownedControl(TObject* aowner) : plat::Control(windowedControl(aowner)) {}

TownedControl::TownedControl(TObject*, Unparented) : plat::Control(nullptr) {}

void TownedControl::setWait(bool value) {
    fwait = value;
    fhand = false;
    setCursor(value ? plat::Cursor::Wait : plat::Cursor::Default);
}

void TownedControl::setHandpoint(bool value) {
    fhand = value;
    fwait = false;
    setCursor(value ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void addDlg(TObject* dlg) { dlgs.push_back({dlg, 0}); }

void removeDlg(TObject* dlg) {
    // Searches from the back: with A, B, A listed, removing A leaves A, B. An unlisted dialog
    // changes nothing. base() of a reverse iterator lies one element further on, hence the next.
    const auto last = std::find_if(dlgs.rbegin(), dlgs.rend(), [dlg](const TdlgEntry& e) { return e.dlg == dlg; });
    if (last != dlgs.rend()) dlgs.erase(std::next(last).base());
}

void finalizeEdit() {
    delete sharedBM;
    sharedBM = nullptr;
    lastCanvas = nullptr;
    finalizeWait();
    dlgs.clear();
}

void useInterfaceFont(plat::Control& control, int points) {
    plat::Font font = control.font();
    font.name = os->fontname();
    control.setFont(font);
    control.setFontSize(points);
}

void useInterfaceFont(plat::Canvas& canvas) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
}

int centredTop(const plat::Canvas& canvas, int top, int bottom) {
    const plat::TextMetrics m = canvas.textMetrics();
    // With top 0, bottom 20, ascent 11 and descent 3 the line starts at 3.
    return top + (bottom - top - m.ascent - m.descent) / 2;
}
