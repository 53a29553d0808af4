// The version-3 style import page over its state.
#include "style_ui/p_stl3import.h"

#include <tuple>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_filepicker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_records.h"
#include "platform/canvas.h"

namespace {

// Runs a modal dialog in which four boxes choose the kinds of style, copies the ticks into the
// state and lets the state convert the source. The constructor builds the boxes once; display()
// may then show them, reading them after OK. With state.target set, the conversion goes into that
// set; without one, a file picker asks for the new file's name first.
constexpr int kStyleSetType = 181;

}  // namespace

Tstl3import::Tstl3import(plat::Control* aowner)
    : TqvControl(aowner),
      state([](const std::string& font) { return fontman->fontfactor(font); }),
      polyBox(new TcheckBox(this)),
      lineBox(new TcheckBox(this)),
      ptBox(new TcheckBox(this)),
      textBox(new TcheckBox(this)) {
    setVisible(false);
    setBounds(0, 0, 300, 120);
    int top = 8;
    // Rows advance by 24 from 8, so the boxes sit at 8, 32, 56 and 80. The ticks repeat the
    // defaults of Tstl3importState.
    for (const auto& [box, caption, checked] :
         {std::tuple{polyBox, "Import polygon styles", true}, {lineBox, "Import line styles", false},
          {ptBox, "Import point styles", false}, {textBox, "Import text styles", false}}) {
        box->setCaption(os->wd("styles", caption));
        box->setchecked(checked);
        box->setBounds(8, top, 200, 16);
        top += 24;
    }
}

Tstl3import::~Tstl3import() = default;

bool Tstl3import::display(const std::string& source) {
    // Emptied first, so a cancelled or failed run, or one into a target, leaves no file name from
    // an earlier run.
    fwritten.clear();
    TQVdlg host(this);
    host.setCaption(os->wd("styles", "Import Quorvale 3 styles"));
    if (!state.target) host.okbut->setCaption(os->wd("general", "Save as"));
    dlg = &host;
    const int result = host.showModal(this);
    // host lives in this call, so the pointer must not outlast it.
    dlg = nullptr;
    if (result != 1) return false;
    state.polygons = polyBox->checked();
    state.lines = lineBox->checked();
    state.points = ptBox->checked();
    state.texts = textBox->checked();
    if (state.target) return state.importInto(source);
    TfilePicker picker(this);
    bSet types;
    types.set(kStyleSetType);
    picker.setF(types);
    picker.setDef(kStyleSetType);
    picker.defaultFilename = Tstl3importState::proposedName(source);
    if (!picker.save("styles")) return false;
    if (!state.importTo(source, picker.filename())) return false;
    fwritten = picker.filename();
    return true;
}

void Tstl3import::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
}
