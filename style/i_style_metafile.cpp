// The fitting of an enhanced metafile into a box, scaled equally in both directions and
// centred. Metafiles are not drawn yet: only the rectangle they would fill is found.
#include <cmath>
#include <cstring>

#include "platform/rect.h"
#include "style/i_style.h"

namespace {

constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kBoundsAt = 8, kSignatureAt = 40;

std::int32_t int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[at + i];
    return static_cast<std::int32_t>(value);
}

// The header's bounds in device units (right and bottom inclusive); false when the bytes
// begin with no metafile header.
bool headerBounds(const std::vector<std::uint8_t>& meta, plat::Rect& bounds) {
    if (meta.size() < kSignatureAt + 4) return false;
    if (static_cast<std::uint32_t>(int32At(meta, 0)) != kHeaderRecord ||
        static_cast<std::uint32_t>(int32At(meta, kSignatureAt)) != kSignature)
        return false;
    bounds = {int32At(meta, kBoundsAt), int32At(meta, kBoundsAt + 4), int32At(meta, kBoundsAt + 8),
              int32At(meta, kBoundsAt + 12)};
    return true;
}

}  // namespace

plat::Rect TstyleMan::emfToBox(plat::Canvas& /*canvas*/, const plat::Rect& box, const std::vector<std::uint8_t>& meta) {
    plat::Rect bounds;
    if (!headerBounds(meta, bounds)) return {};
    const double width = static_cast<double>(bounds.right) - bounds.left;
    const double height = static_cast<double>(bounds.bottom) - bounds.top;
    if (width <= 0 || height <= 0) return {};
    const double f = std::min(box.width() / width, box.height() / height);
    const double centreX = (box.left + box.right) / 2.0, centreY = (box.top + box.bottom) / 2.0;
    const int left = static_cast<int>(std::lround(centreX - (double(bounds.left) + bounds.right) * f / 2));
    const int top = static_cast<int>(std::lround(centreY - (double(bounds.top) + bounds.bottom) * f / 2));
    return {left, top, left + static_cast<int>(std::lround(width * f)),
            top + static_cast<int>(std::lround(height * f))};
}
