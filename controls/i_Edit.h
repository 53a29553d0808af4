#pragma once
// The owned control base and the state the control library's controls share.
//
// The globals get their start values when the program starts (static initialisation; dlgColour
// is computed from its constants, so it needs no os). finalizeEdit, called at the program's
// end, frees the shared bitmap and the progress manager when they exist and empties dlgs;
// page dialogs are owned by their pages and are not freed there.
//
// The folder, unit by unit; * marks the widget-free units of `controls`, the rest are controls_gui's:
// - Bases and hosts: this unit (TownedControl, dlgs, dlgColour, defaultMagnify), i_glyphs* (the glyphs every
//   control draws its boxes, arrows and marks with: Unicode symbols in DejaVu Sans), i_dlg (TQVdlg,
//   TQVdlgLite) with i_dlglayout*, i_forms (TqvDialogue, TqvTabPage), i_wait (the wait windows,
//   TProgress, TquitForm) with i_waitstate* (waitMan), i_pophint (TPopHint).
// - Controls: i_button (TQVbutton, Tbutton), i_textedit (Tedit, Tmemo), i_editplus (TeditPlus) with
//   i_charpick (TcharPickLt), i_wordwrap (TwordWrapLite), i_combobox (TcomboBox), i_listbox (TlistBox),
//   i_checkbox (TcheckBox), i_optionbox (ToptionBox), i_hitlabel (ThitLabel), i_slider (Tslider),
//   i_sliderlite (TsliderLite), i_tabs (Ttabs, Ttab, TtabPage, TtabHost) with i_tabframe* (the frames of
//   the strip's channel), i_vscroll (TVscrollControl), i_tools (TQVtools).
// - Menus and lists: i_menubar (TQVmenuBar, TQVmenuButton), i_menu (TQVmenu, TPopUpMenu), i_poplist
//   (TPopList).
// - Scale and preview: i_scalecontrol (TScaleControl) with i_scalestep*, i_preview (TpreviewBox) with
//   i_previewstate* (TPreviewState) and i_shadowbox (TshadowBox).
// - Files and folders: i_dirtree* (TdirTree) shown by i_dirview (TdirView), i_dirlisting* (TdirListing)
//   shown by i_dirlist (TDirList), i_netman* (netman), i_filepicker (TfilePicker, TfilePick) with
//   i_filepickstate*, i_filebutton (TopenFileButton, TsaveFileButton) with i_filebuttonstate*,
//   i_winfilepicker (TwinFilePicker, the desktop's dialogs).
// - Choosers and messages: i_picklatlong (TPickLatLong) with i_latlongangle*, i_pickdate (TpickDate,
//   TdateBox) with i_calendargrid*, i_messages (done, infoMsg, AreYouSure), i_input (Tinput, Input) with
//   i_inputcheck*, i_colourbutton (TcolourButton), i_colourpick (TcolourPick) with i_colourchoice*,
//   i_fontpick (TfontPick), i_fontpreview (TfontPreview), i_fontpickex (TFontPickEx).
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/control.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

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
// Sets the interface font at its size on the canvas.
void useInterfaceFont(plat::Canvas& canvas);
// The top of a line of the canvas's font centred between top and bottom.
int centredTop(const plat::Canvas& canvas, int top, int bottom);
