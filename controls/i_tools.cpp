/*
 * Fills the column with one state button per tool and keeps the buttons in step with the selected
 * id. A click runs through setTool, then a fresh layout, and only then onTool, so a handler
 * already reads the new id from tool().
 */
#include "controls/i_tools.h"

#include "controls/i_button.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/desktop.h"

namespace {

constexpr TColor kBlack = 0, kDarkGrey = 0x3C3C3C, kLightYellow = 0xDCFFFF;

}  // namespace

TQVtools::TQVtools(plat::Control* aowner) : TqvControl(aowner), itemHeight(os->gp(34)) {
    setBounds(0, 0, os->gp(80), height());
}

TQVtools::~TQVtools() = default;

void TQVtools::add(int tool, const std::string& caption) {
    auto* b = new Tbutton(this);
    b->isStateBut = true;
    b->autoSize = false;
    b->texttop = itemHeight / 4;
    b->selectedColour = kLightYellow;
    b->setCursor(plat::Cursor::HandPoint);
    b->setCaption(caption);
    auto icon = std::make_unique<plat::Bitmap>(32, 32);
    icon->setPixelFormat(plat::PixelFormat::pf32bit);
    // The button gets a bare pointer; the tools entry pushed below owns the bitmap, and moving the
    // unique_ptr there leaves its address valid.
    if (plat::drawCursor(*icon, tool)) b->toolicon = icon.get();
    b->onClick = [this, tool](TObject*) {
        // A state button flips on each press, so a click on the selected one would lift it;
        // setTool puts it down again.
        setTool(tool);
        Resize();
        if (onTool) onTool(this);
    };
    tools.push_back({caption, b, tool, std::move(icon)});
}

void TQVtools::setTool(int value) {
    ftool = value;
    for (const Ttool& t : tools) {
        const bool chosen = t.tool == value;
        t.button->fontcolour = chosen ? kBlack : kDarkGrey;
        t.button->setstate(chosen ? TQVbutton::pressed : TQVbutton::released);
    }
}

int TQVtools::Naturalheight() const { return static_cast<int>(tools.size()) * itemHeight + 1; }

void TQVtools::Resize() {
    TqvControl::Resize();
    // Rows are itemHeight apart and buttons one pixel shorter: at 34 the second starts at 34 and
    // is 33 high.
    for (std::size_t i = 0; i < tools.size(); ++i)
        tools[i].button->setBounds(0, static_cast<int>(i) * itemHeight, width(), itemHeight - 1);
}
