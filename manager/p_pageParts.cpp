#include "manager/p_pageParts.h"

#include <utility>

#include "controls/i_checkbox.h"
#include "foundation/i_base_control.h"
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
