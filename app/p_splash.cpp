/*
 * Shows the start-up panel in two stages, both through refresh(): the constructor calls it, and a
 * later call once os exists gives the window its full bounds. refresh() scales the size with
 * os->gp, has splashBounds place it, then shows and invalidates the window. Paint looks at os and
 * at the present width to choose between the bare logo and the whole panel.
 */
#include "app/p_splash.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/desktop.h"

Tsplash* splash = nullptr;

plat::Rect splashBounds(int screenWidth, int screenHeight, bool withOs, int scaledWidth, int scaledHeight) {
    const int top = screenHeight / 5;
    if (withOs) {
        const int left = (screenWidth - scaledWidth) / 2;
        return {left, top, left + scaledWidth, top + scaledHeight};
    }
    // Unscaled, the square lands where the full panel paints its logo, at (8, 8): on 1920 × 1080
    // the panel starts at (820, 216) and this square at (828, 224).
    const int left = (screenWidth - 280) / 2 + 8;
    return {left, top + 8, left + 32, top + 8 + 32};
}

Tsplash::Tsplash(const std::string& name) : appname(name) {
    setColour(0xFFFFFF);
    setBorderless(true);
    refresh();
}

void Tsplash::refresh() {
    const plat::Rect screen = plat::screenRect();
    const int width = os ? os->gp(280) : 280;
    const int height = os ? os->gp(140) : 140;
    const plat::Rect box = splashBounds(screen.width(), screen.height(), os != nullptr, width, height);
    setBounds(box.left, box.top, box.width(), box.height());
    show();
    invalidate();
}

void Tsplash::paintLogo(plat::Canvas& canvas, const plat::Rect& box) const {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(0xC40000);
    canvas.fillRect(box);
    canvas.setBrushColour(0xFFFFFF);
    const int inset = box.width() / 4;
    canvas.ellipse({box.left + inset, box.top + inset, box.right - inset, box.bottom - inset});
}

void Tsplash::Paint(plat::Canvas& canvas) {
    Form::Paint(canvas);
    const plat::Rect client = clientRect();
    // os may already exist while the window is still 32 pixels wide, until refresh() enlarges it;
    // the width test covers that interval.
    if (!os || client.width() <= 100) {
        paintLogo(canvas, {0, 0, 32, 32});
        return;
    }
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setPenColour(0);
    canvas.setPenWidth(1);
    canvas.rectangle(client);
    paintLogo(canvas, {8, 8, 40, 40});
    canvas.setFontName(os->fontname());
    canvas.setTextAlign(plat::taLeft | plat::taBaseline);
    canvas.setFontHeight(16);
    canvas.setFontColour(0xC40000);
    canvas.textOut(64, 8 + 14, "QV");
    canvas.setFontSize(9);
    canvas.setFontColour(0);
    canvas.textOut(64, os->gp(40), appname);
    canvas.textOut(64, client.bottom - 8, webAddress);
    canvas.setFontColour(0xFF0000);
    canvas.textOut(64, client.bottom - 44, os->wd("general", "Loading") + "...");
}
