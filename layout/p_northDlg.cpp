/*
 * Lets the user set an orientation with a slider or by clicking a compass dial, both ending in
 * fnorth. Each change stores fnorth and calls redraw(), which renders the dial into the bitmap bm
 * and requests a repaint; Paint() only copies that bitmap below the slider. redraw() also
 * refreshes the geometry that the mouse handlers test against, so clicks match the picture.
 */
#include "layout/p_northDlg.h"

#include <cmath>
#include <numbers>

#include "controls/i_Edit.h"
#include "controls/i_dlg.h"
#include "controls/i_slider.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trans.h"
#include "furniture/i_North.h"
#include "furniture/i_North_draw.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kNavy = 0x800000;                         // RGB (0, 0, 128)
constexpr TColor kLightBlue = 172 + 200 * 256 + 234 * 65536;  // RGB (172, 200, 234)
constexpr TColor kYellow = 0x00FFFF;
constexpr int kRoseDesign = 10;

}  // namespace

TnorthDlg::TnorthDlg(plat::Control* aowner)
    : TqvControl(aowner), north(std::make_unique<Tnorth>()), bm(std::make_unique<plat::Bitmap>()) {
    setColour(dlgColour);
    setBounds(0, 0, os->gp(200), os->gp(224));
    bm->setPixelFormat(plat::PixelFormat::pf24bit);
    aEdit = new Tslider(this);
    aEdit->units = os->wd("units", "degrees");
    aEdit->min = -180;
    aEdit->max = 180;
    aEdit->onChange = [this](TObject* s) { doClick(s); };
    // Places the slider, sizes the bitmap and draws the first dial.
    Resize();
}

// Defined here, where Tnorth and plat::Bitmap are complete types, as the unique_ptr members need.
TnorthDlg::~TnorthDlg() = default;

void TnorthDlg::setNorth(double value) {
    fnorth = value;
    // Only the slider gets the reduced angle: for 725.5 it is given 5.5 while fnorth stays 725.5.
    aEdit->setpos(sliderDegrees(value));
    redraw();
}

bool TnorthDlg::execute(int x, int y) {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("layout", "Orientation"));
    // The host lives on the stack, so dlg is cleared before returning and must not be used after
    // that.
    const int result = host.showModal(plat::Rect{x, y, x, y}, this);
    dlg = nullptr;
    return result == 1;
}

void TnorthDlg::doClick(TObject* sender) {
    if (sender != aEdit) return;
    fnorth = fromSlider(aEdit->getpos());
    redraw();
}

void TnorthDlg::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    setCursor(dial.clicked(x, y) ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TnorthDlg::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (button != plat::MouseButton::Left) return;
    const auto degrees = dial.clicked(x, y);
    if (!degrees) return;
    // Kept unrounded and possibly negative, unlike a slider change, which stores a whole degree
    // from 0 to 359.
    fnorth = *degrees;
    aEdit->setpos(std::round(fnorth));  // shown without a change event
    redraw();
}

void TnorthDlg::Resize() {
    TqvControl::Resize();
    aEdit->setBounds(os->gp(38), os->gp(4), width() - os->gp(39), os->gp(16));
    aEdit->setpos(sliderDegrees(fnorth));
    // The bitmap is a square of the control's width, at least one pixel, and must have its size
    // before redraw() reads it.
    bm->setSize(std::max(width(), 1), std::max(width(), 1));
    redraw();
}

void TnorthDlg::redraw() {
    const int side = bm->width();
    dial = dialGeometry(side, os->gp(24));
    {
        plat::Canvas c(*bm);
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(dlgColour);
        c.fillRect({0, 0, side, side});
        c.setBrushColour(0xFFFFFF);
        c.setPenColour(0);
        c.ellipse({1, 1, side - 1, side - 1});
        const int cx = side / 2, cy = cx, w = dial.radius;
        // Eight spokes, 45 degrees apart, run from the centre to the circle.
        for (int n = 0; n < 8; ++n) {
            const double a = n * std::numbers::pi / 4;
            c.polyline({{cx, cy},
                        {static_cast<int>(std::lround(cx + w * std::sin(a))),
                         static_cast<int>(std::lround(cy + w * std::cos(a)))}});
        }
        // The white fill covers the inner part of the spokes, leaving 12-pixel tick marks between
        // the two circles.
        c.ellipse({13, 13, side - 13, side - 13});
        Ttrans trans;
        // Moves the origin to the dial's centre and turns it by fnorth in radians, which is why
        // the rose is drawn in a square around (0, 0).
        trans.move(c, cx, cy, fnorth * std::numbers::pi / 180);
        const int r = side / 2 - 25;
        north->northType = kRoseDesign;
        north->colour = Tos::FadeColour(kNavy, kLightBlue, 50);
        north->colour1 = kLightBlue;
        north->colour2 = Tos::FadeColour(kLightBlue, 0xFFFFFF, 35);
        // A dial less than 52 pixels wide leaves no room for the rose.
        if (r > 0) TnorthDraw().Draw(*north, c, {-r, -r, r, r}, os->getppmm());
        // The hub below uses bitmap coordinates again, so the transform must be cleared first.
        trans.clear();
        c.setBrushColour(kYellow);
        c.setPenColour(0);
        c.ellipse({cx - 4, cy - 4, cx + 4, cy + 4});
    }
    invalidate();
}

void TnorthDlg::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.copyRect({0, dial.top, bm->width(), dial.top + bm->height()}, *bm, {0, 0, bm->width(), bm->height()},
                    plat::Canvas::srcCopy);
}
