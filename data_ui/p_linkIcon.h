#pragma once
// The linked table's program icon as the data panels show it: drawn once into a small-icon
// bitmap on the colour of the strip it stands on (the icon's white background left out), then
// scaled into its box, where a see-through colour, when given, leaves the strip showing. The
// caller keeps the cached bitmap and drops it when the link changes.
#include <memory>

#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
class Canvas;
struct Rect;
}  // namespace plat

void drawLinkIcon(plat::Canvas& canvas, std::unique_ptr<plat::Bitmap>& cached, const plat::Bitmap& icon, TColor on,
                  const plat::Rect& box, int seeThrough = -1);
