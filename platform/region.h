#pragma once
// A region: a set of pixels made of rectangles, as clip regions and region data hold them.
//
// Region data is a 32-byte header (little-endian int32: header size 32, type 1 for
// rectangles, rectangle count, bytes of the rectangles, then the bounds) followed by one
// 16-byte rectangle per entry (left, top, right, bottom; right and bottom just outside).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rect.h"

namespace plat {

// Modes of combining two regions, numbered as GDI numbers them.
constexpr int rgnAnd = 1, rgnOr = 2, rgnXor = 3, rgnDiff = 4, rgnCopy = 5;

class Region {
public:
    Region();  // empty
    explicit Region(const Rect& rect);
    // The ellipse inscribed in the rectangle.
    static Region ellipse(const Rect& box);
    ~Region();
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;

    // Becomes the union of the data's rectangles; false, and empty, when the data is
    // shorter than its header says or its header is not one of rectangles.
    bool setData(const std::uint8_t* data, std::size_t size);

    // a combined with b by the mode: and, or, exclusive or, a without b, or a copy of a.
    // An unknown mode gives an empty region.
    static Region combined(const Region& a, const Region& b, int mode);

    bool isEmpty() const;
    bool contains(int x, int y) const;
    // The smallest rectangle holding the region; an empty one when the region is empty.
    Rect boundingBox() const;
    // Whether both hold the same pixels.
    bool operator==(const Region& other) const;

    struct Impl;
    Impl& impl() const;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
