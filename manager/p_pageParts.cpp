/*
 * Gives the manager's pages a shared look: a background fill, a radio-style box and a list row.
 * Both painting helpers leave the interface font set and text backgrounds transparent on the
 * canvas.
 */
#include "manager/p_pageParts.h"

#include <utility>

#include "controls/i_checkbox.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

void fillManagerPage(plat::Canvas& canvas, const plat::Rect& r) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(r);
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
}

TcheckBox* managerRadio(plat::Control* owner, const std::string& caption, std::function<void(TObject*)> onClick) {
    auto* b = new TcheckBox(owner);
    b->asRadio = true;
    b->setColour(dlgColour);
    b->setCaption(caption);
    b->onClick = std::move(onClick);
    return b;
}

// Disabled wins over selected for both face and text colour. The metrics are read after the font
// is set, since they centre the text: a row from 0 to 20 with ascent 11 and descent 3 starts it at
// (20 - 14) / 2 = 3.
void drawPageItem(plat::Canvas& canvas, const plat::Rect& rect, const std::string& text, TColor colour, int indent,
                  bool enabled, bool selected) {
    constexpr TColor kDisabledFace = 0xDCDCDC, kWhite = 0xFFFFFF;
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(!enabled ? kDisabledFace : selected ? os->selColour : kWhite);
    canvas.fillRect(rect);
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(selected && enabled ? kWhite : colour);
    const plat::TextMetrics m = canvas.textMetrics();
    canvas.textOut(rect.left + indent, (rect.top + rect.bottom - m.ascent - m.descent) / 2, text);
}
