/*
 * Gives the settings pages their common ground: factories that wrap a plain callback into a
 * control's event, and captions painted by the page instead of by the controls. Captions are kept
 * in a list and read at each paint, so visibility and enabling are looked up then. A resize runs
 * the derived page's layout and then repaints, which moves the captions along with their controls.
 */
#include "settings_ui/p_prefPage.h"

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {
constexpr TColor kGrey = 0x808080, kBlack = 0;
}  // namespace

TprefPage::TprefPage(plat::Control* aowner) : TqvControl(aowner) { setColour(dlgColour); }

void TprefPage::caption(plat::Control* c, const std::string& text, Side side) { captions_.push_back({c, text, side}); }

// Matches on control and side together; when no caption fits, the list stays as it is and the page
// is merely repainted.
void TprefPage::setCaptionText(plat::Control* c, const std::string& text, Side side) {
    for (Tcaption& cap : captions_)
        if (cap.control == c && cap.side == side) cap.text = text;
    invalidate();
}

TcheckBox* TprefPage::box(const std::string& caption, std::function<void(bool)> onTick, bool radio) {
    auto* b = new TcheckBox(this);
    b->setAutosize(false);
    b->setColour(dlgColour);
    b->asRadio = radio;
    b->setCaption(caption);
    // The callback gets the tick as it stands when the click arrives. The raw pointer is sound in
    // this handler because the box itself holds the handler.
    b->onClick = [b, onTick = std::move(onTick)](TObject*) { onTick(b->checked()); };
    return b;
}

Tedit* TprefPage::edit(std::function<void(const std::string&)> onText, int delayMs) {
    auto* e = new Tedit(this);
    e->delay = delayMs;
    e->onChange = [e, onText = std::move(onText)](TObject*) { onText(e->gettext()); };
    return e;
}

TcomboBox* TprefPage::combo(const std::vector<std::string>& items, std::function<void(int)> onChoose) {
    auto* c = new TcomboBox(this);
    c->setItems(items);
    c->onClick = [c, onChoose = std::move(onChoose)](TObject*) { onChoose(c->itemIndex()); };
    return c;
}

void TprefPage::Resize() {
    TqvControl::Resize();
    layout();
    invalidate();
}

void TprefPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    for (const Tcaption& cap : captions_) {
        // A page that hides or disables a control must invalidate itself too, as its caption is
        // part of the page's own picture.
        if (!cap.control->visible()) continue;
        canvas.setFontColour(cap.control->enabled() ? kBlack : kGrey);
        switch (cap.side) {
            case Side::left: fontman->CaptionL(canvas, cap.control, cap.text); break;
            case Side::right: fontman->CaptionR(canvas, cap.control, cap.text); break;
            case Side::top: fontman->CaptionT(canvas, cap.control->boundsRect(), cap.text); break;
        }
    }
}
