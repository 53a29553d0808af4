/*
 * Puts the method list and the length edit on the utility frame and turns their input into
 * resampling rules for each object's pending shape. The constructor hooks the frame's callbacks:
 * doResize2 places the controls, doClick2 takes their input into the rules, and doObject applies
 * the rules to the object being passed.
 */
#include "vector_tools/p_vecResampleDlg.h"

#include <cmath>

#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "vector/i_Dra_gob.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr TColor kLightBlue = 16744576;  // red 128, green 128, blue 255

}  // namespace

TvecResample::TvecResample(int code) : option(code) {
    xdivide = static_cast<int>(std::lround(xdivide * 1.5));
    optList = new TlistBox(this);
    valueEdit = new Tedit(this);
    // Set before the handler is attached, so the starting 0 does not count as input.
    valueEdit->settext("0");
    valueEdit->onChange = [this](TObject* sender) { doClick(sender); };
    df.onStyle = [](TObject*) {};
    df.highlightVertices = true;
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onObject = [this](TObject* sender) { doObject(sender); };
    // The first draw after loading asks for one more paint. Clearing the flag before that keeps
    // the repaint from repeating itself.
    frame.onDraw2 = [this](plat::Canvas&) {
        if (!frame.loading) return;
        frame.loading = false;
        invalidate();
    };
}

void TvecResample::doResize2() {
    x += 8;
    y += os->gp(24);
    // A resize can come again; the list is filled only once, so the user's pick survives. The
    // click handler is attached after the first item is chosen, so that choice does not reach
    // doClick.
    if (!filled) {
        std::vector<std::string> items;
        for (int i = 0; i < kResampleMethods; ++i)
            items.push_back(os->wd("actions", kResampleTerms[i]) + (i < kMakeRightAngles ? "..." : ""));
        optList->setItems(items);
        optList->setItemIndex(0);
        optList->onClick = [this](TObject* sender) { doClick(sender); };
        filled = true;
    }
    const int h = optList->NaturalHeight();
    optList->setBounds(x, y, xdivide - x - os->gp(8), h);
    y += h + os->gp(8);
    valueEdit->setBounds(xdivide - os->gp(70), y, os->gp(50), os->gp(20));
    y += os->gp(24);
}

void TvecResample::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.textOut(optList->boundsRect().left, optList->boundsRect().top - os->gp(18),
                   os->wd("general", "Resampling options for lines and polygons"));
    const plat::Rect e = valueEdit->boundsRect();
    canvas.textOut(optList->boundsRect().left, e.top + 2, os->wd("general", "Segment length"));
    canvas.textOut(e.right + 4, e.top + 2, units->LinearUnitStr());
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TvecResample::doClick2(TObject* sender) {
    if (sender == valueEdit) {
        rules.typeLength(valueEdit->gettext());
    } else if (sender == optList) {
        // A negative index, with nothing picked, falls back to method 0.
        rules.method = std::max(0, optList->itemIndex());
        valueEdit->setEnabled(rules.lengthEnabled());
    } else {
        return;
    }
    frame.refreshEnabled = frame.g.getcount() > 0;
    // Right angles need no length, so picking them refreshes at once; the other methods only
    // enable the refresh, leaving time to type a length.
    if (sender == optList && !rules.lengthEnabled() && frame.g.getcount() > 0) frame.refresh();
}

void TvecResample::doObject(TObject* sender) {
    df.highlightVertices = true;
    df.pencolour = kLightBlue;
    auto* gob = dynamic_cast<Tgob*>(sender);
    // Changes frame.pendingXY and not the object's own shape; a sender that is no Tgob is passed
    // over.
    if (gob) rules.apply(gob->obType(), frame.pendingXY);
}

void registerVecResampleDialog() {
    registerVecDialog("TvecResample", [](int code, const std::string& caption) {
        auto* page = new TvecResample(code);
        page->frame.caption = caption;
        page->display();
    });
}
