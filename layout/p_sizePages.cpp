/*
 * Lays out and paints the two size pages and routes their events to the state objects. An edit or
 * box calls doClick with itself as sender, doClick passes the text or tick to st, and on the item
 * page a box click then runs sync to show what the state decided. Lengths go the other way as text
 * made from millimetres. Selecting an item refills the edits, shows or hides the legend controls
 * and lays the page out again.
 */
#include "layout/p_sizePages.h"

#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"

namespace {

// The handler receives the sender, which lets one function serve several edits.
Tedit* lengthEdit(plat::Control* owner, std::function<void(TObject*)> changed) {
    auto* e = new Tedit(owner);
    e->onChange = std::move(changed);
    return e;
}

}  // namespace

void fillPage(plat::Control& page, plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(page.clientRect());
    useInterfaceFont(canvas);
    // Captions drawn after this leave the page colour visible behind their letters.
    canvas.setOpaqueText(false);
}

// The caption left of the edit and the paper unit right of it.
void lengthCaptions(plat::Canvas& canvas, const plat::Control* edit, const std::string& group,
                    const std::string& caption) {
    fontman->CaptionL(canvas, edit, os->wd(group, caption));
    fontman->CaptionR(canvas, edit, units->PaperUnitStr());
}

// --- TpagePage ---

TpagePage::TpagePage(TObject* aowner) : TownedControl(aowner) {
    setBounds(0, 0, os->gp(240), os->gp(60));
    setColour(dlgColour);
    widE = lengthEdit(this, [this](TObject* s) { doClick(s); });
    heiE = lengthEdit(this, [this](TObject* s) { doClick(s); });
}

void TpagePage::setWidthmm(double mm) {
    st.widthmm = mm;
    widE->settext(paperText(mm));
}

void TpagePage::setHeightmm(double mm) {
    st.heightmm = mm;
    heiE->settext(paperText(mm));
}

// Edits are laid out before the dialog opens. Typing changes st while the dialog runs, and a false
// result puts nothing back, so a caller that needs the old sizes must keep them itself.
bool TpagePage::execute(plat::Control& button) {
    Resize();
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("printing", "Custom page size"));
    const int result = host.showModal(button, this);
    // host lives on this stack frame, so the pointer is cleared before it would dangle.
    dlg = nullptr;
    return result == 1;
}

// Field 0 is the width and 1 the height, as TpagePageState::typed expects. A refused text leaves
// the last accepted size in st, while the edit keeps what was typed.
void TpagePage::doClick(TObject* sender) {
    if (sender == widE) st.typed(0, widE->gettext());
    if (sender == heiE) st.typed(1, heiE->gettext());
}

// In design pixels the rows start at 8 and 32 and are 20 high, so the second ends at 52, inside
// the page's 60.
void TpagePage::Resize() {
    TownedControl::Resize();
    widE->setBounds(os->gp(100), os->gp(8), os->gp(50), os->gp(20));
    heiE->setBounds(os->gp(100), os->gp(32), os->gp(50), os->gp(20));
}

void TpagePage::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    lengthCaptions(canvas, widE, "printing", "Paper width");
    lengthCaptions(canvas, heiE, "printing", "Paper height");
}

// --- TsizePage ---

TsizePage::TsizePage(TObject* aowner) : TownedControl(aowner) {
    setColour(dlgColour);
    const auto changed = [this](TObject* s) { doClick(s); };
    leftE = lengthEdit(this, changed);
    topE = lengthEdit(this, changed);
    widthE = lengthEdit(this, changed);
    heightE = lengthEdit(this, changed);
    fixedE = lengthEdit(this, changed);
    const auto box = [this, changed](const std::string& caption) {
        auto* b = new TcheckBox(this);
        b->setAutosize(false);
        b->setCaption(os->wd("layout", caption));
        b->onClick = changed;
        return b;
    };
    Hbox = box("Centre horizontally");
    Vbox = box("Centre vertically");
    autoBox = box("Set height automatically to fit legend");
    maxBox = box("Set maximum height");
    // Hidden until setSelected meets a legend. The list's type is spelled out because the pointers
    // differ in type and could not be deduced from the braces.
    for (plat::Control* c : std::initializer_list<plat::Control*>{autoBox, maxBox, fixedE}) c->setVisible(false);
}

// The array must keep the order of TsizePageState::Field: fixedMax is 4 and picks fixedE.
// fieldCount is no valid argument, as it would read past the end.
Tedit* TsizePage::editOf(TsizePageState::Field f) const {
    Tedit* const edits[] = {leftE, topE, widthE, heightE, fixedE};
    return edits[f];
}

// The state must take the item first, since the texts, the legend test and the enabled states are
// read from it. With a null item the edits become empty and the legend controls are hidden.
void TsizePage::setSelected(TpageItem* item) {
    st.select(item);
    for (int f = 0; f < TsizePageState::fieldCount; ++f) {
        const auto field = static_cast<TsizePageState::Field>(f);
        editOf(field)->settext(st.text(field));
    }
    const bool legend = st.isLegend();
    for (plat::Control* c : std::initializer_list<plat::Control*>{autoBox, maxBox, fixedE}) c->setVisible(legend);
    sync();
    // The legend rows get their bounds only while a legend is selected, so a new selection needs a
    // new layout.
    Resize();
}

void TsizePage::sync() {
    Hbox->setchecked(st.centredH);
    Vbox->setchecked(st.centredV);
    autoBox->setchecked(st.autoHeight);
    maxBox->setchecked(st.maxTicked);
    maxBox->setEnabled(st.maxEnabled());
    for (int f = 0; f < TsizePageState::fieldCount; ++f) {
        const auto field = static_cast<TsizePageState::Field>(f);
        editOf(field)->setenabled(st.enabled(field));
    }
}

// A typed length returns early, because it changes no tick and no enabled state. A box click goes
// on to sync, since one tick can affect other controls: unticking autoBox also clears and disables
// maxBox.
void TsizePage::doClick(TObject* sender) {
    for (int f = 0; f < TsizePageState::fieldCount; ++f) {
        const auto field = static_cast<TsizePageState::Field>(f);
        if (sender == editOf(field)) {
            st.typed(field, editOf(field)->gettext());
            return;
        }
    }
    if (sender == Hbox) st.tickCentredH(Hbox->checked());
    if (sender == Vbox) st.tickCentredV(Vbox->checked());
    if (sender == autoBox) st.tickAuto(autoBox->checked());
    if (sender == maxBox) st.tickMax(maxBox->checked());
    sync();
    invalidate();  // the captions of the edits enabled or disabled change colour
}

// In design pixels the edits start at 8, 32, 56 and 80, the centring boxes at 120 and 144, and a
// legend's rows at 168, 186 and 204.
void TsizePage::Resize() {
    TownedControl::Resize();
    const int x = os->gp(180);
    int y = os->gp(8);
    for (Tedit* e : {leftE, topE, widthE, heightE}) {
        e->setBounds(x, y, os->gp(40), os->gp(20));
        y += os->gp(24);
    }
    y = heightE->boundsRect().top + os->gp(40);
    Hbox->setBounds(x, y, width() - x, os->gp(16));
    y += os->gp(24);
    Vbox->setBounds(x, y, width() - x, os->gp(16));
    if (!st.isLegend()) return;
    y += os->gp(24);
    autoBox->setBounds(x, y, width() - x, os->gp(14));
    y += os->gp(18);
    maxBox->setBounds(x, y, width() - x, os->gp(14));
    y += os->gp(18);
    fixedE->setBounds(x, y, leftE->width(), os->gp(20));
}

void TsizePage::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    lengthCaptions(canvas, leftE, "layout", "Left edge");
    lengthCaptions(canvas, topE, "layout", "Top edge");
    lengthCaptions(canvas, widthE, "layout", "Width");
    lengthCaptions(canvas, heightE, "layout", "Height");
    // Tied to the edit's visibility, so no caption stands beside a hidden edit.
    if (fixedE->visible()) lengthCaptions(canvas, fixedE, "layout", "Fixed maximum height");
}
