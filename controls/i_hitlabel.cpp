/*
 * Draws the caption over a filled background, left-aligned and centred in height, and shows the
 * hand cursor.
 */
#include "controls/i_hitlabel.h"

#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kGrey = 0x808080;

}  // namespace

ThitLabel::ThitLabel(TObject* aowner) : TownedControl(aowner), colour(os->levelcolour(2)) {
    useInterfaceFont(*this, os->fontsize());
    setHandpoint(true);
}

void ThitLabel::setcap(const std::string& value) {
    fcaption = value;
    if (showing()) invalidate();
}

void ThitLabel::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(colour);
    if (withborder) {
        canvas.setPen(pen);
        canvas.rectangle(clientRect());
    } else {
        canvas.fillRect(clientRect());
    }
    canvas.setFont(font());
    canvas.setFontColour(kGrey);
    canvas.setOpaqueText(false);
    const plat::TextMetrics m = canvas.textMetrics();
    // Centres the line by its font's ascent and descent: a height of 20 with 11 and 3 puts the top
    // at 3.
    canvas.textOut(os->gp(6), (height() - m.ascent - m.descent) / 2, fcaption);
}
