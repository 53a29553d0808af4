// The text object page's controls over its state.
#include "style_ui/p_textEdit.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"

namespace {

// Shows one text object's justification, height and rotation in four controls and passes edits to
// the state. setG loads the controls from the state with loading set, which keeps their handlers
// quiet. Otherwise a handler forwards the new value, and changed tells the host only when the
// state reports that it was applied.
constexpr int kDegrees = 200;  // the angle unit of degrees

std::vector<std::string> keywordsOf(const std::vector<TcodeItem>& items) {
    std::vector<std::string> out;
    for (const TcodeItem& i : items) out.push_back(i.keyword);
    return out;
}

}  // namespace

TtextEdit::TtextEdit(plat::Control* aowner)
    : TqvControl(aowner),
      Hbox(new TcomboBox(this)),
      Vbox(new TcomboBox(this)),
      htEdit(new Tedit(this)),
      rtEdit(new Tedit(this)),
      fnatural(os->gp(100)) {
    setColour(dlgColour);
    Hbox->onClick = [this](TObject*) {
        if (loading) return;
        // The rotation box is updated after each choice, because whether rotation can be edited
        // may depend on the horizontal justification.
        changed(state.chooseH(Hbox->itemIndex()));
        rtEdit->setenabled(state.rotationEnabled());
    };
    Vbox->onClick = [this](TObject*) {
        if (!loading) changed(state.chooseV(Vbox->itemIndex()));
    };
    htEdit->onChange = [this](TObject*) {
        if (!loading) changed(state.setHeight(htEdit->gettext()));
    };
    rtEdit->onChange = [this](TObject*) {
        if (!loading) changed(state.setRotation(rtEdit->gettext()));
    };
}

// done is the state's answer to the edit; a false one, such as for a value it didn't take, causes
// no host event.
void TtextEdit::changed(bool done) {
    if (done && onChange) onChange(this);
}

void TtextEdit::setG(Tgob* value) {
    const TscopedValue<bool> quiet(loading, true);
    state.setG(value);
    // The keyword lists are filled once, at the first load, and reused for later objects. They
    // must be in place before the indexes below are set.
    if (!filled) {
        Hbox->setItems(keywordsOf(state.hItems()));
        Vbox->setItems(keywordsOf(state.vItems()));
        filled = true;
    }
    Hbox->setItemIndex(state.hIndex());
    Vbox->setItemIndex(state.vIndex());
    htEdit->settext(state.heightShown());
    rtEdit->settext(state.rotationShown());
    rtEdit->setenabled(state.rotationEnabled());
    invalidate();
}

void TtextEdit::Resize() {
    // Keeps right beyond left, so widths stay positive on a narrow page: at one pixel per unit and
    // a width of 150, left is 180 and right becomes 181 rather than 146, giving boxes 1 wide.
    const int left = os->gp(180), right = std::max(left + 1, width() - 4), row = os->gp(24);
    int y = 4;
    for (plat::Control* c : std::initializer_list<plat::Control*>{Hbox, Vbox}) {
        c->setBounds(left, y, right - left, os->gp(20));
        y += row;
    }
    for (Tedit* e : {htEdit, rtEdit}) {
        // The edit boxes are at most gp(60) wide, which leaves room for the unit captions that
        // Paint draws to their right.
        e->setBounds(left, y, std::min(os->gp(60), right - left), os->gp(20));
        y += row;
    }
}

void TtextEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    fontman->CaptionL(canvas, Hbox, os->wd("styles", "Horizontal justification"));
    fontman->CaptionL(canvas, Vbox, os->wd("styles", "Vertical justification"));
    fontman->CaptionL(canvas, htEdit, os->wd("styles", "Text height"));
    fontman->CaptionL(canvas, rtEdit, os->wd("styles", "Clockwise rotation"));
    fontman->CaptionR(canvas, htEdit, units->LinearUnitStr());
    fontman->CaptionR(canvas, rtEdit, units->LongUnitsName(kDegrees));
}
