/*
 * Draws an icon into a box from a small cached copy that is made on the first call; later calls
 * ignore the icon and strip colour passed.
 */
#include "data_ui/p_linkIcon.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr int kSmallIcon = 16;
constexpr TColor kIconBackground = 0xFFFFFF;

}  // namespace

void drawLinkIcon(plat::Canvas& canvas, std::unique_ptr<plat::Bitmap>& cached, const plat::Bitmap& icon, TColor on,
                  const plat::Rect& box, int seeThrough) {
    if (box.width() <= 0 || box.height() <= 0) return;
    if (!cached) {
        cached = std::make_unique<plat::Bitmap>(kSmallIcon, kSmallIcon);
        cached->fill(on);
        plat::Canvas into(*cached);
        into.drawTransparent(0, 0, icon, kIconBackground);
    }
    const plat::Rect whole{0, 0, kSmallIcon, kSmallIcon};
    if (seeThrough < 0) return canvas.stretchDraw(box, *cached, whole, plat::stretchHalftone);
    plat::Bitmap scaled(box.width(), box.height());
    // This mode does not blend pixels, so the see-through colour stays exact and can be left out;
    // halftone would mix it at the edges.
    plat::Canvas(scaled).stretchDraw({0, 0, box.width(), box.height()}, *cached, whole, plat::stretchColorOnColor);
    canvas.drawTransparent(box.left, box.top, scaled, seeThrough);
}
