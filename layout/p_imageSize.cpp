/*
 * Derives heights from the source's proportions for both the thumbnail and the typed width, and
 * changes wid and hei together or not at all.
 */
#include "layout/p_imageSize.h"

#include <cmath>
#include <cstdio>

#include "foundation/i_base_os.h"
#include "platform/image_limits.h"

namespace {

// round(a × b ÷ c), halves to even, in 64 bits.
std::int64_t scaled(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c <= 0) return 0;
    // 333 × 500 ÷ 1000 is 166.5 and rounds to 166, the even neighbour.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(a) * static_cast<double>(b) / c));
}

}  // namespace

TimageSizeRules::TimageSizeRules(int sourceWidth_, int sourceHeight_)
    : sourceWidth(sourceWidth_), sourceHeight(sourceHeight_), wid(sourceWidth_), hei(sourceHeight_) {}

bool TimageSizeRules::typed(const std::string& text) {
    int value = 0;
    if (!os->StrToInt(text, value) || value <= 50) return false;
    const std::int64_t height = scaled(sourceHeight, value, sourceWidth);
    // The height is checked in 64 bits, before the cast to int; a very flat source whose height
    // would round to 0 is refused too.
    if (height < 1 || !plat::fitsImageLimit(value, height)) return false;
    wid = value;
    hei = static_cast<int>(height);
    return true;
}

int TimageSizeRules::thumbHeight() const { return static_cast<int>(scaled(sourceHeight, kThumbWidth, sourceWidth)); }

std::string TimageSizeRules::megabytes() const {
    // wid is widened first so that the product is not worked in int: 800 × 600 × 3 = 1440000 bytes
    // gives "1.37".
    const double mb = static_cast<double>(std::int64_t{wid} * hei * 3) / 1048576;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", mb);
    return text;
}
