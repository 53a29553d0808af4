/*
 * Connects the world map page's controls to TworldMap and shows the result. The constructor loads
 * the outline and hangs the handlers; the first layout fills the projection list and chooses row
 * 0, which makes the first map. After that, doClick2 passes a change of a control to rebuild,
 * which copies the controls' state into world, builds into frame.g and redraws the preview.
 * Colours are not stored in the map: doStyle derives them from an object's type and style number.
 */
#include "vector_tools/p_vecWorld.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_picklatlong.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "vector/i_Dra_gob.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr int kLine = 2, kPolygon = 6, kLatitudeFormat = 200;
// Red is the lowest byte and blue the highest: 255 is pure red and 16711680 (0xFF0000) pure blue.
// The light blue below therefore has blue 255, green 224 and red 192.
constexpr TColor kBlue = 16711680, kRed = 255, kGrey = 9211020;
constexpr TColor kLightBlue = 0xFFE0C0, kLightYellow = 0xC0FFFF;

}  // namespace

TvecWorld::TvecWorld() {
    frame.caption = os->wd("actions", "Create projected outline world map");
    // The result is not tested: without an outline the pointer stays null, build leaves out the
    // land layer, and the page still opens for background and grid.
    world.loadOutline();
    openBut->setCaption(os->wd("actions", "Change source file"));
    refreshBut->setVisible(false);
    frame.saveEnabled = true;
    const auto onClick = [this](TObject* sender) { doClick(sender); };
    projBox = new TlistBox(this);
    projBox->onClick = onClick;
    const auto picker = [&](bool northSouth) {
        auto* p = new TPickLatLong(this);
        p->setNorthSouth(northSouth);
        p->setFormat(kLatitudeFormat);
        // Disabled at first because row 0, latitude and longitude, has no centre; doClick2 enables
        // both pickers for a centred projection.
        p->setEnabled(false);
        p->onResult = onClick;
        return p;
    };
    latEdit = picker(true);
    longEdit = picker(false);
    const auto box = [&](const std::string& caption, bool ticked) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("actions", caption));
        b->setchecked(ticked);
        b->onClick = onClick;
        return b;
    };
    landBox = box("Include land", true);
    seaBox = box("Include background", false);
    gridBox = box("Include grid", false);
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    df.onStyle = [this](TObject* sender) { doStyle(sender); };
}

TvecWorld::~TvecWorld() = default;

void TvecWorld::chooseRow(int row) {
    // The row is set before the click, since rebuild reads the projection from the list.
    projBox->setItemIndex(row);
    doClick(projBox);
}

void TvecWorld::rebuild() {
    const int row = projBox->itemIndex();
    // A row outside 0..8, such as -1, falls back to row 0 and code 101.
    world.code = kWorldProjections[row >= 0 && row < 9 ? row : 0].code;
    world.centreLat = latEdit->angle();
    world.centreLong = longEdit->angle();
    world.land = landBox->checked();
    world.background = seaBox->checked();
    world.grid = gridBox->checked();
    world.build(frame.g);
    // With the three boxes unticked build adds no layer, so there is nothing to save.
    frame.saveEnabled = frame.g.getcount() > 0;
    frame.initPreview();
    preview->redraw();
}

void TvecWorld::doClick2(TObject* sender) {
    if (sender != projBox && sender != latEdit && sender != longEdit && sender != landBox && sender != seaBox &&
        sender != gridBox)
        return;
    rebuild();
    // Follows rebuild because centred() depends on the code set there; the repaint lets Paint grey
    // or blacken the centre labels.
    if (sender == projBox) {
        latEdit->setEnabled(world.centred());
        longEdit->setEnabled(world.centred());
        invalidate();
    }
}

void TvecWorld::doStyle(TObject* sender) {
    auto* gob = dynamic_cast<Tgob*>(sender);
    if (!gob) return;
    if (gob->obType() == kLine) {
        df.pencolour = gob->styleNumber == TworldMap::kCircle    ? kBlue
                       : gob->styleNumber == TworldMap::kEquator ? kRed
                                                                 : kGrey;
    } else if (gob->obType() == kPolygon) {
        df.brushcolour = gob->styleNumber == TworldMap::kBackground ? kLightBlue : kLightYellow;
        df.pencolour = kGrey;
    }
}

void TvecWorld::doResize2() {
    if (!filled_) {
        std::vector<std::string> names;
        for (const TworldProjection& p : kWorldProjections) names.push_back(world.LL.getDisplayName(p.code));
        projBox->setItems(names);
        // Set before chooseRow, so a layout arriving during the first build would not fill the
        // list again.
        filled_ = true;
        chooseRow(0);
    }
    int top = y + os->gp(20);
    const int rows = static_cast<int>(std::size(kWorldProjections));
    projBox->setBounds(x, top, xdivide - 2 * x, rows * os->gp(18) + os->gp(4));
    top += os->gp(8) + rows * os->gp(18) + os->gp(4);
    latEdit->setbounds(os->gp(120), top, xdivide - os->gp(128), os->gp(20));
    top += os->gp(24);
    longEdit->setbounds(os->gp(120), top, xdivide - os->gp(128), os->gp(20));
    top += os->gp(24);
    for (TcheckBox* b : {landBox, seaBox, gridBox}) {
        b->setBounds(x, top, xdivide - 2 * x, os->gp(16));
        top += os->gp(20);
    }
}

void TvecWorld::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    canvas.textOut(x, projBox->boundsRect().top - os->gp(18), os->wd("actions", "Choose projection"));
    canvas.setFontColour(world.centred() ? 0 : 0x808080);
    canvas.textOut(x, latEdit->boundsRect().top + os->gp(3), os->wd("actions", "Centre latitude"));
    canvas.textOut(x, longEdit->boundsRect().top + os->gp(3), os->wd("actions", "Centre longitude"));
}

void registerVecWorldDialog() {
    registerVecDialog("TvecWorld", [](int, const std::string& caption) {
        auto* page = new TvecWorld();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
