// The TIFF probes on files made byte by byte in both byte orders: size and bit depth, single
// tags with the colour map, the GeoTIFF georeference, and damaged directories refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "raster/i_BitBase.h"
#include "raster_fixture.h"

namespace {

// Each TEST_P below runs twice, once for either byte order; the parameter is true for big-endian.
// Tests should build their files with maker() and pass big() to putNumber, or they would check one
// order twice.
class TiffProbeTest : public RasterTest, public testing::WithParamInterface<bool> {
protected:
    bool big() const { return GetParam(); }
    TiffMaker maker() const { return TiffMaker(big()); }
};

// The lambda names the two runs, so a failure shows its byte order where gtest would print a
// number.
INSTANTIATE_TEST_SUITE_P(ByteOrders, TiffProbeTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

// The depth is the bits of a sample times the number of samples: 8 * 3 = 24, 8 * 4 = 32. One
// sample is assumed without tag 277 and one bit without tag 258.
TEST_P(TiffProbeTest, SizeAndBitDepth) {
    // Three 16-bit values take six bytes and do not fit in an entry's four-byte value field, so
    // the entry holds an offset to them. A SHORT of 65535 must not turn into -1. In the RGBA case
    // the tags come out of order, so the result may not depend on samples being read after bits.
    const struct {
        const char* what;
        TiffMaker tiff;
        std::int32_t w, h, depth;
    } cases[] = {
        {"LONG width 70000", maker().longs(256, {70000}).shorts(257, {300}), 70000, 300, 1},
        {"SHORT sizes", maker().shorts(256, {400}).shorts(257, {65535}), 400, 65535, 1},
        {"RGB, bits at an offset", maker().shorts(256, {4}).shorts(257, {5}).shorts(258, {8, 8, 8}).shorts(277, {3}), 4, 5,
         24},
        {"grey 16 bits", maker().shorts(256, {4}).shorts(257, {5}).shorts(258, {16}), 4, 5, 16},
        {"RGBA, samples first", maker().shorts(277, {4}).shorts(258, {8, 8, 8, 8}).longs(256, {9}).longs(257, {7}), 9, 7,
         32},
        {"bilevel, no tag 258", maker().shorts(256, {4}).shorts(257, {5}).shorts(259, {4}), 4, 5, 1},
    };
    for (const auto& c : cases) {
        std::int32_t w = 0, h = 0, depth = 0;
        std::string error;
        EXPECT_TRUE(GetTifSize(save("s.tif", c.tiff.bytes()), w, h, depth, &error)) << c.what;
        EXPECT_EQ(error, "") << c.what;
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
        EXPECT_EQ(depth, c.depth) << c.what;
    }
}

// A missing size tag is reported as -1 and makes the result false, but what was found is still
// given: width 3 stays beside height -1. This differs from damage, which sets an error text.
TEST_P(TiffProbeTest, WithoutSizeTagsGivesMinusOne) {
    std::int32_t w = 0, h = 0, depth = 0;
    EXPECT_FALSE(GetTifSize(save("n.tif", maker().shorts(259, {1}).bytes()), w, h, depth));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(depth, 1);
    std::int32_t w2 = 0, h2 = 0;
    EXPECT_FALSE(GetTifSize(save("w.tif", maker().shorts(256, {3}).bytes()), w2, h2));
    EXPECT_EQ(w2, 3);
    EXPECT_EQ(h2, -1);
    // A first directory of no entries is read whole: no size, but no damage either.
    std::int32_t w3 = 0, h3 = 0, depth3 = 0;
    std::string error;
    EXPECT_FALSE(GetTifSize(save("e.tif", maker().bytes()), w3, h3, depth3, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(w3, -1);
    EXPECT_EQ(h3, -1);
}

// Tags whose values or directory lie outside the file, and sizes beyond 32 bits signed.
TEST_P(TiffProbeTest, DamagedDirectoriesAreRefused) {
    // The file is a header of 8 bytes, an entry count of 2 and then entries of 12 bytes, each made
    // of tag (2), type (2), count (4) and value or offset (4). The positions patched and cut below
    // are worked out from this.
    const Tbytes whole = maker().shorts(256, {4}).shorts(257, {5}).shorts(258, {8, 8, 8}).bytes();
    Tbytes firstPastEnd = whole;
    // The offset 100000 in the file's own byte order, far behind the end of this small file.
    const Tbytes far = [&] {
        Tbytes b;
        putNumber(b, 100000, 4, big());
        return b;
    }();
    // Bytes 4 to 7 of the header hold the offset of the first directory.
    firstPastEnd.replace(4, 4, far);
    Tbytes bitsPastEnd = whole;
    // The third entry starts at 8 + 2 + 24 = 34 and its last field at 42.
    bitsPastEnd.replace(8 + 2 + 2 * 12 + 8, 4, far);  // the value offset of tag 258
    // "entries cut" keeps the first entry whole and five bytes of the second. The width 0x80000000
    // is one more than a signed 32-bit number can hold.
    const struct {
        const char* what;
        Tbytes bytes;
    } cases[] = {
        {"header cut", whole.substr(0, 6)},
        {"first directory past the end", firstPastEnd},
        {"entries cut", whole.substr(0, 8 + 2 + 12 + 5)},
        {"bits per sample past the end", bitsPastEnd},
        {"width over 2^31", maker().longs(256, {0x80000000u}).shorts(257, {5}).bytes()},
    };
    for (const auto& c : cases) {
        std::int32_t w = 0, h = 0, depth = 0;
        std::string error;
        EXPECT_FALSE(GetTifSize(save("d.tif", c.bytes), w, h, depth, &error)) << c.what;
        EXPECT_NE(error, "") << c.what;
        // Nothing half read gets out: the width is -1 even where its entry was intact and it was
        // the bits per sample that lay past the end.
        EXPECT_EQ(w, -1) << c.what;
        EXPECT_EQ(h, -1) << c.what;
        EXPECT_EQ(depth, 1) << c.what;
    }
    std::string error;
    std::int32_t w = 0, h = 0, depth = 0;
    // No file is the one failure whose exact text is checked, so a change of the wording has to be
    // made here too.
    EXPECT_FALSE(GetTifSize(path("missing.tif"), w, h, depth, &error));
    EXPECT_EQ(error, "the file cannot be opened");
}

// GetTiffTag returns the value itself when it fits in the entry's four bytes and otherwise the
// offset of the values. A tag that is not there, such as 273, gives 0.
TEST_P(TiffProbeTest, OneTagValueOrOffset) {
    const Tbytes bytes = maker()
                             .shorts(256, {400})
                             .longs(257, {70000})
                             .shorts(258, {8, 8, 8})
                             .shorts(259, {5})
                             .ascii(270, "abc")
                             .bytes();
    // 258's three values lie behind the one directory of five entries.
    const std::uint32_t valuesAt = 8 + 2 + 5 * 12 + 4;
    // "abc" with its closing zero is exactly four bytes and stays in the entry. Read as one number
    // in the file's byte order, 61 62 63 00 becomes 0x61626300 in big-endian and 0x00636261 in
    // little-endian.
    const struct {
        std::uint16_t tag;
        std::uint32_t value;
    } cases[] = {{256, 400}, {257, 70000}, {258, valuesAt}, {259, 5}, {270, std::uint32_t(big() ? 0x61626300 : 0x00636261)},
                 {273, 0}};
    const std::string file = save("t.tif", bytes);
    for (const auto& c : cases) EXPECT_EQ(GetTiffTag(file, c.tag), c.value) << c.tag;
}

// The file keeps the reds of the whole map first, then the greens, then the blues, with 16 bits
// each. The palette has red, green and blue side by side in bytes, each taken from the high half
// of its value.
TEST_P(TiffProbeTest, ColourMapPalette) {
    // Four bits a sample give 16 entries for each of the three colours.
    std::vector<std::uint32_t> map(3 * 16);
    for (std::uint32_t n = 0; n < 16; ++n) {
        map[n] = n * 0x1111;                // red: n in both bytes
        map[16 + n] = 0xFF00 - n * 0x100;   // green: 255 - n
        map[32 + n] = 0x00FF;               // blue: low byte only
    }
    const std::string mapped = save("p.tif", maker().shorts(256, {4}).shorts(258, {4}).shorts(320, map).bytes());
    TbList palette;
    // The map is the one value outside the directory of three entries, so it starts at 8 + 2 + 36
    // + 4 = 50, and that offset is the result.
    EXPECT_EQ(doGetTiffTag(mapped, 320, palette), 8 + 2 + 3 * 12 + 4u);
    ASSERT_EQ(palette.size(), 48u);
    for (int n = 0; n < 16; ++n) {
        // For n = 3 the red 0x3333 gives 0x33, which is 3 * 0x11, and the green 0xFF00 - 0x300 =
        // 0xFC00 gives 252. The blue 0x00FF gives 0, which a probe taking the low byte would turn
        // into 255.
        EXPECT_EQ(palette[n * 3], n * 0x11);
        EXPECT_EQ(palette[n * 3 + 1], 255 - n);
        EXPECT_EQ(palette[n * 3 + 2], 0);
    }
    // Without a map the result is 0 and a grey ramp fills the palette for 8 and 4 bits. Entry n
    // has the value n, not spread up to 255, so 4 bits end at 15. For 2 bits the palette stays
    // empty.
    const struct {
        std::uint32_t bits;
        std::size_t entries;
    } greys[] = {{8, 256}, {4, 16}, {2, 0}};
    for (const auto& g : greys) {
        TbList grey;
        EXPECT_EQ(doGetTiffTag(save("g.tif", maker().shorts(258, {g.bits}).bytes()), 320, grey), 0u);
        ASSERT_EQ(grey.size(), g.entries * 3) << g.bits;
        for (std::size_t n = 0; n < g.entries; ++n) EXPECT_EQ(grey[n * 3 + 1], n);
    }
    // No tag 258 means one bit, and the palette is then black followed by white.
    TbList bilevel;
    doGetTiffTag(save("b.tif", maker().shorts(256, {4}).bytes()), 320, bilevel);
    EXPECT_EQ(bilevel, (TbList{0, 0, 0, 255, 255, 255}));
}

TEST_P(TiffProbeTest, ColourMapPastTheEndIsRefused) {
    Tbytes bytes = maker().shorts(258, {8}).shorts(320, std::vector<std::uint32_t>(3 * 256, 7)).bytes();
    // Drops the last 16-bit value of the map, the blue of entry 255.
    bytes.resize(bytes.size() - 2);
    TbList palette{1, 2, 3};
    std::string error;
    EXPECT_EQ(doGetTiffTag(save("c.tif", bytes), 320, palette, &error), 0u);
    // A damaged map is not replaced by the grey ramp: the caller's old three bytes are cleared as
    // well, and the error text tells this from a file that has no map.
    EXPECT_TRUE(palette.empty());
    EXPECT_NE(error, "");
}

// Tag 33550 holds the map units per pixel and 33922 a raster point with its map point, here pixel
// (0, 0) at (500000, 200000). That is the top left corner, x1 and y2. The right edge is 500000 +
// 1000 = 501000 and the bottom 200000 - 750 = 199250.
TEST_P(TiffProbeTest, GeoTiffScaleAndTiePoint) {
    const std::string file = save("g.tif", maker()
                                               .shorts(256, {400})
                                               .shorts(257, {300})
                                               .ascii(270, "Ordnance sheet")
                                               .doubles(33550, {2.5, 2.5, 0})
                                               .doubles(33922, {0, 0, 0, 500000, 200000, 0})
                                               .bytes());
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    std::string description;
    EXPECT_TRUE(GetGeoTiff(file, x1, y1, x2, y2, mp, description));
    EXPECT_EQ(x1, 500000);
    EXPECT_EQ(y2, 200000);
    EXPECT_EQ(x2, 500000 + 400 * 2.5);
    EXPECT_EQ(y1, 200000 - 300 * 2.5);
    EXPECT_EQ(mp, 2.5);
    EXPECT_EQ(description, "Ordnance sheet");
}

TEST_P(TiffProbeTest, GeoTiffTiePointAwayFromTheCorner) {
    // Raster point (10, 20) at (1000, 5000): the corner lies 10 pixels left and 20 up.
    // The tie point comes first, as some writers put it.
    const std::string file = save("t.tif", maker()
                                               .longs(256, {100})
                                               .longs(257, {50})
                                               .doubles(33922, {10, 20, 0, 1000, 5000, 0})
                                               .doubles(33550, {2, 2, 0})
                                               .bytes());
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    EXPECT_TRUE(GetGeoTiff(file, x1, y1, x2, y2, mp));
    // Left is 1000 - 10 * 2 = 980 and top 5000 + 20 * 2 = 5040, as rows count downwards and map y
    // upwards. From that corner 100 pixels reach 1180 and 50 rows go down to 4940.
    EXPECT_EQ(x1, 980);
    EXPECT_EQ(y2, 5040);
    EXPECT_EQ(x2, 1180);
    EXPECT_EQ(y1, 4940);
}

// A tie point alone, or a scale that is not positive, counts as no georeference and not as damage:
// the result is false with no error, and the box is the image in pixels with one unit a pixel. The
// presets -1 and "old" show that every output is written.
TEST_P(TiffProbeTest, GeoTiffWithoutScaleGivesThePixelBox) {
    const struct {
        const char* what;
        TiffMaker tiff;
    } cases[] = {
        {"no 33550", maker().shorts(256, {400}).shorts(257, {300}).doubles(33922, {0, 0, 0, 500000, 200000, 0})},
        {"zero scale", maker().shorts(256, {400}).shorts(257, {300}).doubles(33550, {0, 0, 0})},
        {"negative scale", maker().shorts(256, {400}).shorts(257, {300}).doubles(33550, {-1, 1, 0})},
    };
    for (const auto& c : cases) {
        double x1 = -1, y1 = -1, x2 = -1, y2 = -1, mp = -1;
        std::string description = "old", error;
        EXPECT_FALSE(GetGeoTiff(save("n.tif", c.tiff.bytes()), x1, y1, x2, y2, mp, description, &error)) << c.what;
        EXPECT_EQ(error, "") << c.what;
        EXPECT_EQ(x1, 0);
        EXPECT_EQ(y1, 0);
        EXPECT_EQ(x2, 400);
        EXPECT_EQ(y2, 300);
        EXPECT_EQ(mp, 1);
        EXPECT_EQ(description, "");
    }
}

TEST_P(TiffProbeTest, GeoTiffDamagedTagsAreRefused) {
    const Tbytes huge = [&] {
        Tbytes b = maker().shorts(256, {4}).shorts(257, {4}).ascii(270, "a long enough description").bytes();
        Tbytes count;
        putNumber(count, 0xFFFFFFF0u, 4, big());
        // The third entry starts at 34 and its count four bytes on, at 38. The text itself starts
        // at 50, and 50 + 0xFFFFFFF0 in 32 bits would wrap to 34, inside the file, so a bounds
        // check done in 32 bits would let it pass.
        b.replace(8 + 2 + 2 * 12 + 4, 4, count);  // the description's count: past any file
        return b;
    }();
    const double inf = std::numeric_limits<double>::infinity();
    // A tie point needs six values, and the scale must be stored as doubles. In the last case each
    // number is finite, but 0x7FFFFFFF * 1e300 is about 2e309 and beyond the range of a double, so
    // the computed box has to be checked too.
    const struct {
        const char* what;
        Tbytes bytes;
    } cases[] = {
        {"description past the end", huge},
        {"scale cut off", [&] {
             Tbytes b = maker().shorts(256, {4}).doubles(33550, {2.5, 2.5, 0}).bytes();
             // The scale's three doubles take 24 bytes at the end of the file; 4 of them are left.
             return b.substr(0, b.size() - 20);
         }()},
        {"tie point of three values", maker().doubles(33550, {1, 1, 0}).doubles(33922, {0, 0, 0}).bytes()},
        {"scale as SHORT", maker().shorts(33550, {1, 1, 0}).bytes()},
        {"infinite tie point", maker().doubles(33550, {1, 1, 0}).doubles(33922, {0, 0, 0, inf, 0, 0}).bytes()},
        {"NaN scale", maker().doubles(33550, {std::nan(""), 1, 0}).bytes()},
        {"box out of range", maker().longs(256, {0x7FFFFFFF}).doubles(33550, {1e300, 1, 0}).bytes()},
    };
    for (const auto& c : cases) {
        double x1 = -1, y1 = -1, x2 = -1, y2 = -1, mp = -1;
        std::string description = "old", error;
        EXPECT_FALSE(GetGeoTiff(save("d.tif", c.bytes), x1, y1, x2, y2, mp, description, &error)) << c.what;
        EXPECT_NE(error, "") << c.what;
        // Damage gives an empty box, unlike a missing scale, which gives the box in pixels. Width
        // and height that were read well are not used for it.
        EXPECT_EQ(x1, 0) << c.what;
        EXPECT_EQ(y1, 0) << c.what;
        EXPECT_EQ(x2, 0) << c.what;
        EXPECT_EQ(y2, 0) << c.what;
        EXPECT_EQ(mp, 1) << c.what;
        EXPECT_EQ(description, "") << c.what;
    }
}

// Values behind a long description lie across or past the probe's first buffer.
TEST_P(TiffProbeTest, ValuesBeyondTheFirstBuffer) {
    constexpr std::size_t kBuffer = TprobeFile::kBufferSize;
    // The values of 258, 33550 and 33922 were added after the description and lie behind it, so
    // its length moves them. The shorter text ends close to the end of the buffer; the longer one
    // crosses that end itself.
    for (const std::size_t description : {kBuffer - 100, kBuffer + 100}) {
        SCOPED_TRACE(description);
        const std::string file = save("far.tif", maker()
                                                     .shorts(256, {400})
                                                     .shorts(257, {300})
                                                     .ascii(270, std::string(description, 'd'))
                                                     .shorts(258, {8, 8, 8})
                                                     .shorts(277, {3})
                                                     .doubles(33550, {2.5, 2.5, 0})
                                                     .doubles(33922, {0, 0, 0, 500000, 200000, 0})
                                                     .filler(3 * TprobeFile::kBufferSize)
                                                     .bytes());
        std::int32_t w = 0, h = 0, depth = 0;
        EXPECT_TRUE(GetTifSize(file, w, h, depth));
        EXPECT_EQ(depth, 24);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        std::string text;
        EXPECT_TRUE(GetGeoTiff(file, x1, y1, x2, y2, mp, text));
        EXPECT_EQ(x1, 500000);
        EXPECT_EQ(y1, 200000 - 300 * 2.5);
        EXPECT_EQ(mp, 2.5);
        // A text cut off at the buffer's end would come out shorter than it was written.
        EXPECT_EQ(text.size(), description);
    }
}

// "abc" and its closing zero fit in the entry, while "abcd" needs five bytes and an offset. The
// byte E9 is read as Latin-1 and comes out as the UTF-8 pair C3 A9. These files have neither size
// nor scale, so the return value is not looked at: the description is given without a georeference
// too.
TEST_P(TiffProbeTest, DescriptionsShortAndLong) {
    const struct {
        std::string text;
        std::string want;
    } cases[] = {{"", ""}, {"abc", "abc"}, {"abcd", "abcd"}, {"caf\xE9", "caf\xC3\xA9"}, {std::string(5000, 'x'), std::string(5000, 'x')}};
    for (const auto& c : cases) {
        double x1, y1, x2, y2, mp;
        std::string description;
        GetGeoTiff(save("a.tif", maker().ascii(270, c.text).bytes()), x1, y1, x2, y2, mp, description);
        EXPECT_EQ(description, c.want) << c.text.size();
    }
}

}  // namespace
