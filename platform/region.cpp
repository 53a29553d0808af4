/*
 * Keeps a set of pixels in a QRegion and converts at its borders between Rect, whose right and
 * bottom lie just outside, and QRect, which includes them. Each constructor, the moving one too,
 * allocates an Impl, so the other methods use the pointer unchecked. setData fills the region from
 * region data: rectangles that banded finds in order go in whole, others are united one by one.
 * combined builds a new region and leaves its operands as they were.
 */
#include "platform/region.h"

#include <QVector>
#include <bit>
#include <cstring>

#include "platform/qt_private.h"

namespace plat {

namespace {

constexpr std::size_t kHeaderSize = 32, kRectSize = 16;

// Works at any alignment: memcpy avoids a misaligned load, and other hosts join the bytes as
// unsigned values, so that no shift runs into a sign bit.
std::int32_t int32At(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::int32_t value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[3]) << 24);
}

// Whether the rectangles are as QRegion keeps them: non-empty, in bands of equal top and
// bottom sorted downwards, and within a band sorted left to right without touching.
bool banded(const QVector<QRect>& rects) {
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRect& r = rects[i];
        if (r.isEmpty()) return false;
        if (i == 0) continue;
        const QRect& p = rects[i - 1];
        const bool sameBand = r.top() == p.top() && r.bottom() == p.bottom();
        // QRect's right is inclusive, hence the + 1: after columns 0 .. 9, a rectangle of the same
        // band starting at 10 touches and fails, one at 11 passes.
        if (sameBand ? r.left() <= p.right() + 1 : r.top() <= p.bottom()) return false;
    }
    return true;
}

}  // namespace

Region::Region() : impl_(std::make_unique<Impl>()) {}

Region::Region(const Rect& rect) : impl_(std::make_unique<Impl>(Impl{QRegion(toQRect(rect))})) {}

Region Region::ellipse(const Rect& box) {
    Region r;
    r.impl_->region = QRegion(toQRect(box), QRegion::Ellipse);
    return r;
}

Region::~Region() = default;

Region::Region(const Region& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

Region& Region::operator=(const Region& other) {
    *impl_ = *other.impl_;
    return *this;
}

// The source is left with the fresh Impl, so it stays usable as an empty region.
Region::Region(Region&& other) noexcept : impl_(std::make_unique<Impl>()) { std::swap(impl_, other.impl_); }

Region& Region::operator=(Region&& other) noexcept {
    std::swap(impl_, other.impl_);
    return *this;
}

bool Region::setData(const std::uint8_t* data, std::size_t size) {
    impl_->region = QRegion();
    if (!data || size < kHeaderSize || int32At(data) != int(kHeaderSize) || int32At(data + 4) != 1) return false;
    const std::int32_t count = int32At(data + 8);
    // Dividing avoids a product that could overflow: 64 bytes leave room for (64 - 32) / 16 = 2
    // rectangles.
    if (count < 0 || std::size_t(count) > (size - kHeaderSize) / kRectSize) return false;
    QVector<QRect> rects(count);
    QRect* kept = rects.data();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = data + kHeaderSize + kRectSize * std::size_t(i);
        const std::int32_t left = int32At(r), top = int32At(r + 4), right = int32At(r + 8), bottom = int32At(r + 12);
        // Empty rectangles are left out and later ones close the gap, as banded fails on an empty
        // one; the resize below cuts the unused tail.
        if (right > left && bottom > top) *kept++ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    rects.resize(kept - rects.constData());
    // Scan-ordered data goes in whole; any other is joined rectangle by rectangle.
    if (banded(rects)) {
        impl_->region.setRects(rects.constData(), int(rects.size()));
    } else {
        for (const QRect& r : rects) impl_->region |= r;
    }
    return true;
}

Region Region::combined(const Region& a, const Region& b, int mode) {
    Region result;
    const QRegion &qa = a.impl_->region, &qb = b.impl_->region;
    switch (mode) {
        case rgnAnd: result.impl_->region = qa & qb; break;
        case rgnOr: result.impl_->region = qa | qb; break;
        case rgnXor: result.impl_->region = qa ^ qb; break;
        case rgnDiff: result.impl_->region = qa - qb; break;
        case rgnCopy: result.impl_->region = qa; break;
        default: break;
    }
    return result;
}

bool Region::isEmpty() const { return impl_->region.isEmpty(); }

bool Region::contains(int x, int y) const { return impl_->region.contains(QPoint(x, y)); }

Rect Region::boundingBox() const {
    const QRect box = impl_->region.boundingRect();
    if (box.isEmpty()) return {};
    return fromQRect(box);
}

// The same pixels, however the rectangles are banded.
bool Region::operator==(const Region& other) const { return (impl_->region ^ other.impl_->region).isEmpty(); }

Region::Impl& Region::impl() const { return *impl_; }

}  // namespace plat
