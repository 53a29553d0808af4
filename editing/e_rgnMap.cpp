/*
 * Turns a painted mask into a region and the region into rings of pixel points, and keeps a bitmap
 * that tells which object covers a pixel. For the bitmap, clearCodes blanks it, paintCode fills
 * outlines and objectAt reads a pixel back. Clearing must come before a new set of fills, because
 * paintCode touches only the pixels its spans cover and old codes would still be found.
 */
#include "editing/e_rgnMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mono_trace.h"

namespace {

constexpr std::uint32_t kCodeBits = 0xFFFFFF, kOpaque = 0xFF000000;

bool tracedInto(plat::Bitmap& mono, const plat::MonoRegion& r, TpolyPoints& xy) {
    std::vector<std::vector<plat::Point>> rings;
    // Leaving before the clear keeps the caller's rings intact on failure.
    if (!plat::traceRegion(mono, r, rings)) return false;
    xy.clear();
    xy.reserve(rings.size());
    for (const auto& ring : rings) {
        Tpoints& out = xy.emplace_back();
        out.reserve(ring.size());
        for (const plat::Point& p : ring) out.push_back({p.x, p.y});
    }
    return true;
}

}  // namespace

std::optional<plat::MonoRegion> TrgnMap::MaskToRgn(const plat::Bitmap& mono) const {
    plat::MonoRegion region = plat::maskRegion(mono);
    if (region.isEmpty()) return std::nullopt;
    return region;
}

bool TrgnMap::RgnToXY(plat::Bitmap& mono, const plat::MonoRegion* r, TpolyPoints& xy) const {
    return r && tracedInto(mono, *r, xy);
}

bool TrgnMap::RgnToXY(plat::Bitmap& mono, const plat::Region* r, TpolyPoints& xy) const {
    return r && tracedInto(mono, plat::monoRegion(*r), xy);
}

void TrgnMap::clearCodes(plat::Bitmap& bm) {
    if (bm.pixelFormat() != plat::PixelFormat::pf32bit) return;
    for (int y = 0; y < bm.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bm.scanLine(y));
        std::fill_n(row, bm.width(), kOpaque);
    }
}

bool TrgnMap::paintCode(plat::Bitmap& bm, const Tpoints& a, const TiList& polys, int index) {
    if (index < 0 || index >= kNoCode || bm.pixelFormat() != plat::PixelFormat::pf32bit) return false;
    // Index 0 is stored as 0xFF000001; index 16777215 would give 0x1000000, whose low 24 bits are
    // zero and read as no object.
    const std::uint32_t pixel = kOpaque | static_cast<std::uint32_t>(index + 1);
    fill_.spans({0, 0, bm.width(), bm.height()}, a, polys, [&](int y, int first, int last) {
        auto* row = reinterpret_cast<std::uint32_t*>(bm.scanLine(y));
        // Spans include their last pixel, so the end pointer is one past it.
        std::fill(row + first, row + last + 1, pixel);
    });
    return true;
}

int TrgnMap::objectAt(const plat::Bitmap& bm, int x, int y) {
    if (bm.pixelFormat() != plat::PixelFormat::pf32bit || x < 0 || y < 0 || x >= bm.width() || y >= bm.height())
        return -1;
    std::uint32_t pixel;
    std::memcpy(&pixel, bm.scanLine(y) + 4 * static_cast<std::size_t>(x), sizeof pixel);
    // Masking drops the opaque byte; a blank pixel gives 0 - 1 = -1.
    return static_cast<int>(pixel & kCodeBits) - 1;
}
