#pragma once
// The owned control base and the state the control library's controls share.
//
// The globals get their start values when the program starts (static initialisation; dlgColour
// is computed from its constants, so it needs no os). finalizeEdit, called at the program's
// end, frees the shared bitmap and the progress manager when they exist and empties dlgs;
// page dialogs are owned by their pages and are not freed there.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/control.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

class TwaitMan;

// A custom control that its owner parents when the owner is a windowed control.
class TownedControl : public plat::Control {
public:
    struct Unparented {};
    explicit TownedControl(TObject* aowner);
    // The same without the parenting step.
    TownedControl(TObject* aowner, Unparented);

    bool wait() const { return fwait; }
    // True shows the hourglass, false the default cursor; either way handpoint turns false.
    void setWait(bool value);
    bool handpoint() const { return fhand; }
    // True shows the hand cursor, false the default cursor; either way wait turns false.
    void setHandpoint(bool value);

    std::string key;  // free text of the owner's

protected:
    bool fwait = false;
    bool fhand = false;
};

// One page dialog of dlgs; the second member is always 0.
struct TdlgEntry {
    TObject* dlg = nullptr;
    int tag = 0;
};

extern TwaitMan* fwaitman;
extern plat::Bitmap* sharedBM;
extern plat::Canvas* lastCanvas;
extern TColor varColour;
extern bool UseWindowsFilePicker;
extern bool showDocumentsFolder;
extern int briefMessageTime;
extern TColor dlgColour;
extern std::vector<TdlgEntry> dlgs;
extern double defaultMagnify;
extern bool menuOpen;
extern bool livelayerpresent;

// Appends the dialog to dlgs, and removes its last entry.
void addDlg(TObject* dlg);
void removeDlg(TObject* dlg);

void finalizeEdit();

// Gives the control the services object's interface font at the size in points.
void useInterfaceFont(plat::Control& control, int points);
// Gives the canvas the services object's interface font at its size.
void useInterfaceFont(plat::Canvas& canvas);
// y of a text line whose cell is centred between top and bottom.
int centredTop(const plat::Canvas& canvas, int top, int bottom);
