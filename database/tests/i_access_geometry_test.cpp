/*
 * Checks readAccessXY on byte strings built by hand, both those it must decode and those it must
 * refuse. Bytes assembles the input, value() gives it a valid beginning, and points() makes the
 * coordinates expected for the same count and start. The outputs are filled with marker values
 * before each call, which shows whether the reader wrote to them.
 */
#include "database/i_access_geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Little-endian bytes made by hand: the signature, then 32-bit integers and 64-bit floats.
class Bytes {
public:
    Bytes& raw(std::initializer_list<std::uint8_t> b) { return bytes.insert(bytes.end(), b), *this; }
    Bytes& i32(std::int32_t v) { return put(&v, 4); }
    Bytes& xy(double x, double y) { return put(&x, 8).put(&y, 8); }
    // Writes the same series as the free function points(): count 3 from 10 gives (10,-10),
    // (11,-11), (12,-12).
    Bytes& points(int count, double start) {
        for (int i = 0; i < count; ++i) xy(start + i, -start - i);
        return *this;
    }
    std::vector<std::uint8_t> bytes;

private:
    // Copies the value as it lies in memory, so the bytes are little-endian on a little-endian
    // machine.
    Bytes& put(const void* v, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(v);
        bytes.insert(bytes.end(), p, p + n);
        return *this;
    }
};

Bytes value(std::int32_t type) { return Bytes().raw({0xED, 0xCF}).i32(type); }

Txyvalues points(int count, double start) {
    Txyvalues part;
    for (int i = 0; i < count; ++i) part.push_back({start + i, -start - i});
    return part;
}

const TpolyXyValues kUntouched = {{{9, 9}}};

}  // namespace

TEST(AccessGeometry, ReadsPointsLinesAndPolygons) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t size;
        int type;
        TpolyXyValues xy;
    };
    // The sizes add up from 6 bytes of signature and type, 4 for a count and 16 for a point: the
    // line is 6+4+3*16 = 58, the polygon 6+4+(4+80)+(4+64) = 162.
    const Case cases[] = {
        {"point", value(1).xy(1.5, -2.5), 22, 1, {{{1.5, -2.5}}}},
        {"line of 3", value(2).i32(3).points(3, 10), 58, 2, {points(3, 10)}},
        {"outline of 5, hole of 4", value(6).i32(2).i32(5).points(5, 0).i32(4).points(4, 100), 162, 6,
         {points(5, 0), points(4, 100)}},
        {"polygon without parts", value(6).i32(0), 10, 6, {}},
        {"another type, nothing after it", value(4), 6, 4, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.bytes.bytes.size(), c.size);
        int type = -1;
        // Starts filled: a polygon without parts must empty it, while a type that is not decoded
        // must leave it alone.
        TpolyXyValues xy = kUntouched;
        std::string err;
        ASSERT_TRUE(readAccessXY(c.bytes.bytes.data(), c.bytes.bytes.size(), type, xy, err)) << err;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(xy, c.xy);
    }
}

TEST(AccessGeometry, RefusesWhatIsNoGeometryAndChangesNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Covers each place where the data can end early. In the hole case a complete outline comes
    // before a hole that claims 5 points and has 4, so the refusal comes after part of the input
    // was readable.
    const Case cases[] = {
        {"2 bytes", Bytes().raw({0xED, 0xCF})},
        {"1 byte", Bytes().raw({0xED})},
        {"wrong signature", Bytes().raw({0xCF, 0xED}).i32(2).i32(1).xy(1, 2)},
        {"type cut short", Bytes().raw({0xED, 0xCF, 2, 0})},
        {"point cut short", value(1).i32(0)},
        {"line count past the data", value(2).i32(4).points(3, 0)},
        {"negative count", value(2).i32(-1)},
        {"part count past the data", value(6).i32(1000000)},
        {"hole count past the data", value(6).i32(2).i32(5).points(5, 0).i32(5).points(4, 0)},
        {"huge count", value(2).i32(0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int type = -1;
        TpolyXyValues xy = kUntouched;
        std::string err;
        EXPECT_FALSE(readAccessXY(c.bytes.bytes.data(), c.bytes.bytes.size(), type, xy, err));
        EXPECT_FALSE(err.empty());
        // Type and coordinates must keep their markers even when the type itself could be read.
        EXPECT_EQ(type, -1);
        EXPECT_EQ(xy, kUntouched);
    }
}
