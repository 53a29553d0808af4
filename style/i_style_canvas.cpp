// The style manager's canvas helpers: the plain drawing state and the captions of size edits.
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "style/i_style.h"

void TstyleMan::DefaultCanvas(plat::Canvas& canvas) {
    canvas.setPen(plat::solidPen(0));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(0xFFFFFF);
    canvas.setFont(plat::Font{"Arial"});
    canvas.setFontSize(9);
}

void TstyleMan::SizeCaption(plat::Canvas& canvas, const plat::Control& edit, const std::string& caption,
                            bool sizeOnGround) {
    fontman->CaptionL(canvas, &edit, os->wd("styles", caption));
    fontman->CaptionR(canvas, &edit, UnitStr(sizeOnGround));
}
