/*
 * Turns a legend's millimetres into whole pixels, or into a reason for refusal; 100 mm gives 1181
 * pixels.
 */
#include "style_ui/p_legendImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/i_base_os.h"
#include "platform/image_limits.h"

TlegendImageSize legendImageSize(double widthMm, double heightMm) {
    TlegendImageSize size;
    const double ppmm = legendImageDpi / 25.4;
    const double w = std::round(widthMm * ppmm), h = std::round(heightMm * ppmm);
    // Tested after rounding, so a side under half a pixel is refused too.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) {
        size.refusal = os->wd("styles", "The legend has no size to save");
        return size;
    }
    // The 1e9 test comes first, so the casts to 64 bits stay in range.
    if (w > 1e9 || h > 1e9 || !plat::fitsImageLimit(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h))) {
        const auto width = static_cast<std::uint64_t>(std::min(w, 1e18));
        const auto height = static_cast<std::uint64_t>(std::min(h, 1e18));
        size.refusal = plat::sizeRefusal(width, height);
        // Makes sure a refused size carries a reason, since callers test that text.
        if (size.refusal.empty())
            size.refusal = "image too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return size;
    }
    size.width = static_cast<int>(w);
    size.height = static_cast<int>(h);
    return size;
}
