// Raster-to-vector tracing: colours, thinning, node finding, the two tracing passes, the
// clean-up, the map coordinates, polygons, Esc, and the images Open refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "raster/i_BitMan.h"
#include "topology/p_geomBits.h"
#include "topology/tests/topology_fixture.h"

namespace {

// Colours are plain integers with red in the lowest byte, so 0x000001 in the table cases below is
// a very dark red and 0x00FF00 has no red at all.
constexpr int kWhite = 0xFFFFFF, kBlack = 0;

// A white 1-bit bitmap whose table holds black then white (red 0 first), ink drawn as black.
plat::Bitmap mono(int width, int height) {
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    // Black sits at index 0, so a fresh bitmap has paper as set bits. Thin inverts such a table,
    // and only after that do set and inkCount tell the truth about ink.
    bm.setColourTable({kBlack, kWhite});
    bm.fill(kWhite);
    return bm;
}

void ink(plat::Bitmap& bm, int x, int y) { bm.setPixel(x, y, kBlack); }

void inkRect(plat::Bitmap& bm, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) ink(bm, x, y);
}

// The outline of the rectangle, one pixel wide.
void inkFrame(plat::Bitmap& bm, int x1, int y1, int x2, int y2) {
    // Corner pixels are drawn twice, which does no harm as setting black again changes nothing.
    for (int x = x1; x <= x2; ++x) ink(bm, x, y1), ink(bm, x, y2);
    for (int y = y1; y <= y2; ++y) ink(bm, x1, y), ink(bm, x2, y);
}

// Ink after normalisation: set bits.
bool set(const plat::Bitmap& bm, int x, int y) { return bm.scanLine(y)[x >> 3] >> (7 - (x & 7)) & 1; }

// Counts set bits, so it is meaningful only once Thin has run on the bitmap; on a new bitmap from
// mono it would count the white pixels.
int inkCount(const plat::Bitmap& bm) {
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) n += set(bm, x, y);
    return n;
}

// Reads the node bitmap that node finding leaves in buf. Its rows are packed to whole bytes
// without further padding: at width 20 a row takes 3 bytes, so pixel (13, 8) is bit 2 of byte 8 *
// 3 + 1 = 25. A buffer that is too short throws through at.
bool nodeAt(const Tr2v& r2v, const plat::Bitmap& bm, int x, int y) {
    const int rowBytes = (bm.width() + 7) / 8;
    return r2v.buf.at(static_cast<std::size_t>(y * rowBytes + x / 8)) >> (7 - x % 8) & 1;
}

// Low byte first, as BMP headers need on any machine.
void put16(std::string& s, int v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8 & 0xFF); }
void put32(std::string& s, std::int64_t v) {
    put16(s, static_cast<int>(v & 0xFFFF));
    put16(s, static_cast<int>(v >> 16 & 0xFFFF));
}

// An uncompressed BMP of the bit depth (1 or 4), all pixels index 1, with a black-and-white
// (or grey) table.
std::string bmpBytes(int width, int height, int bits) {
    // BMP rows are padded to a multiple of 4 bytes: 10 pixels take (10 + 31) / 32 * 4 = 4 bytes at
    // 1 bit and (40 + 31) / 32 * 4 = 8 at 4 bits.
    const int colours = 1 << bits, stride = (width * bits + 31) / 32 * 4;
    std::string s = "BM";
    // File size: 14 bytes of file header, 40 of info header, 4 for each table entry, then the
    // pixels. A 10 x 6 image of 1 bit comes to 14 + 40 + 8 + 24 = 86.
    put32(s, 14 + 40 + 4 * colours + stride * height);
    put32(s, 0);
    put32(s, 14 + 40 + 4 * colours);
    put32(s, 40);
    put32(s, width);
    put32(s, height);
    put16(s, 1);
    put16(s, bits);
    for (const std::int64_t v : {0, stride * height, 2835, 2835, colours, 0}) put32(s, v);
    for (int c = 0; c < colours; ++c) {
        // Spreads the entries evenly from black to white. With 2 colours they are 0 and 255; with
        // 16 they step by 17, so index 1 is a dark grey there.
        const int level = c * 255 / (colours - 1);
        s += std::string(3, static_cast<char>(level)), s += '\0';
    }
    // Each byte holds index 1 throughout: eight pixels of one bit, or two of four bits.
    const char fill = bits == 1 ? static_cast<char>(0xFF) : static_cast<char>(0x11);
    s += std::string(static_cast<std::size_t>(stride * height), fill);
    return s;
}

class TraceTest : public TopologyTest {
protected:
    Tr2v r2v;
    TgobArray g;
};

// The choice hangs on the red byte of the first table entry: 0 there means the table and the bits
// are both turned over. Inversion must leave the visible picture alone, which the last check
// shows: pixel (0, 0) was index 1, white, and is index 0, white again.
TEST_F(TraceTest, ATableWithBlackFirstIsInvertedToWhiteAndBlackAndOneWithRedFirstIsKept) {
    struct Case {
        std::vector<int> table;
        bool inverted;
    };
    for (const Case& c : {Case{{kBlack, kWhite}, true}, Case{{0x00FF00, kWhite}, true}, Case{{kWhite, kBlack}, false},
                          Case{{0x000001, kBlack}, false}}) {
        plat::Bitmap bm(12, 3);
        bm.setPixelFormat(plat::PixelFormat::pf1bit);
        bm.setColourTable(c.table);
        // The image is 12 pixels wide, so only the high half of the second byte is picture; its
        // set pixels are 10 and 11.
        for (int y = 0; y < 3; ++y) bm.scanLine(y)[0] = 0xF0, bm.scanLine(y)[1] = 0x30;
        r2v.Thin(bm, 0);
        const std::vector<int> expected = c.inverted ? std::vector<int>{kWhite, kBlack} : c.table;
        EXPECT_EQ(bm.colourTable(), expected);
        // Set bits are ink: the pixels of index 0 after inversion, else those of index 1. The top
        // row is all boundary.
        EXPECT_EQ(bm.scanLine(0)[0], c.inverted ? 0x0F : 0xF0);
        EXPECT_EQ(bm.pixel(0, 0), c.inverted ? kWhite : c.table[1]);
    }
}

TEST_F(TraceTest, ATwoPixelStrokeThinsToOnePixel) {
    for (const bool across : {false, true}) {
        plat::Bitmap bm = mono(30, 30);
        across ? inkRect(bm, 3, 10, 25, 11) : inkRect(bm, 10, 3, 11, 25);
        r2v.Thin(bm, 1);
        // The stroke runs from 3 to 25. The cuts stay two pixels clear of both ends, where
        // thinning may shorten the line.
        for (int k = 5; k <= 23; ++k) {
            int inked = 0;
            for (int w = 0; w < 30; ++w) inked += across ? set(bm, k, w) : set(bm, w, k);
            EXPECT_EQ(inked, 1) << "at " << k << (across ? " across" : " down");
        }
    }
}

TEST_F(TraceTest, AnIsolatedPixelIsErasedInNodeFindingAndYieldsNothing) {
    plat::Bitmap bm = mono(9, 9);
    ink(bm, 4, 4);
    // Thin works in place, so the step-by-step check uses a copy and convert still gets the
    // untouched drawing.
    plat::Bitmap copy = bm;
    r2v.Thin(copy, 1);
    EXPECT_EQ(inkCount(copy), 1);
    r2v.Thin(copy, 2);
    EXPECT_EQ(inkCount(copy), 0);
    // With the only pixel erased there is nothing to trace, which convert reports as false with
    // error 3 rather than as an empty success.
    EXPECT_FALSE(r2v.convert(bm, 0, 0, 1, g));
    EXPECT_EQ(r2v.error, 3);
    EXPECT_EQ(g.getcount(), 0);
}

TEST_F(TraceTest, AStaircaseCornerIsErasedAndATJunctionBecomesANode) {
    plat::Bitmap bm = mono(20, 20);
    ink(bm, 3, 2), ink(bm, 3, 3), ink(bm, 4, 3);  // (3, 3): ink north and east only
    inkRect(bm, 8, 8, 18, 8);                      // a T: a bar and a stem from (13, 8) down
    inkRect(bm, 13, 9, 13, 16);
    r2v.Thin(bm, 0);  // normalises the colours; the one-pixel lines stay
    r2v.Thin(bm, 2);
    // Its neighbours (3, 2) and (4, 3) touch diagonally, so the line stays connected without the
    // corner pixel.
    EXPECT_FALSE(set(bm, 3, 3));
    EXPECT_TRUE(set(bm, 3, 2) && set(bm, 4, 3));
    EXPECT_TRUE(set(bm, 13, 8));
    EXPECT_TRUE(nodeAt(r2v, bm, 13, 8));
    EXPECT_FALSE(nodeAt(r2v, bm, 10, 8));
    EXPECT_FALSE(nodeAt(r2v, bm, 13, 12));
}

TEST_F(TraceTest, ARingWithoutJunctionComesFromPassTwoWithItsStartRepeated) {
    plat::Bitmap bm = mono(30, 30);
    inkFrame(bm, 5, 5, 20, 15);
    ASSERT_TRUE(r2v.convert(bm, 0, 0, 1, g));
    // Pass one starts at nodes, and a plain ring has none, so its list stays empty and the ring
    // turns up in b.
    EXPECT_EQ(r2v.a.rowcount(), 0);
    ASSERT_EQ(r2v.b.rowcount(), 1);
    const int n = r2v.b.getRlength(0);
    std::uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    r2v.b.getXY(0, 0, x1, y1);
    r2v.b.getXY(0, n - 1, x2, y2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    // The outline has 2 * (16 + 11) - 4 = 50 pixels; the bound leaves slack for pixels dropped at
    // the corners.
    EXPECT_GT(n, 40);
    EXPECT_FALSE(r2v.b.a[0].deleted);
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->obType(), 2);
}

TEST_F(TraceTest, SmallPassOneRingsWithEqualEndsAreDeleted) {
    // A node at (5, 5) with a loop of three pixels round it and a branch to the west: the
    // loop's pixels next to the node come back as rows from the node to itself.
    plat::Bitmap bm = mono(16, 16);
    for (const auto& [x, y] : {std::pair{5, 5}, {5, 4}, {6, 4}, {6, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}}) ink(bm, x, y);
    r2v.Thin(bm, 0);
    // The node bitmap is filled by hand in place of Thin(bm, 2), which fixes the junction at
    // exactly one pixel. Width 16 gives 2 bytes a row, and 0x80 >> 5 marks x = 5.
    r2v.buf.assign(2 * 16, 0);
    r2v.buf[5 * 2] = 0x80 >> 5;
    // Both clean-ups are off, so a deleted flag can come only from the rule for small rings.
    r2v.deleteDangles = false;
    r2v.tidyLines = false;
    r2v.ThinnedToVec(bm, 0, 0, 1, &g);
    int rings = 0, kept = 0;
    for (int r = 0; r < r2v.a.rowcount(); ++r) {
        std::uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const int n = r2v.a.getRlength(r);
        r2v.a.getXY(r, 0, x1, y1);
        r2v.a.getXY(r, n - 1, x2, y2);
        // The rule under test: at most five points and equal first and last points. Every row that
        // fits must be flagged, and no other.
        const bool ring = n <= 5 && x1 == x2 && y1 == y2;
        EXPECT_EQ(r2v.a.a[static_cast<std::size_t>(r)].deleted, ring) << r;
        rings += ring;
        kept += !ring;
    }
    EXPECT_GE(rings, 1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(r2v.b.rowcount(), 0);
    ASSERT_EQ(g.getcount(), 1);  // the branch
    // The branch keeps its node as an end point: x = 5, 4, 3, 2 and 1 make five points.
    EXPECT_EQ(g.getItem(0)->xy[0].size(), 5u);
    // Tracing uses up the ink as it goes, which is also why pass two finds nothing left.
    EXPECT_EQ(inkCount(bm), 0);
}

TEST_F(TraceTest, WithDanglesDeletedOnlyLinesSharingBothEndsRemain) {
    // A ring through a node with a spur: the spur's free end goes, then nothing else dangles.
    plat::Bitmap bm = mono(40, 40);
    inkFrame(bm, 5, 5, 25, 25);
    inkRect(bm, 26, 15, 35, 15);
    ASSERT_TRUE(r2v.convert(bm, 0, 0, 1, g));
    for (int r = 0; r < r2v.a.rowcount(); ++r) {
        const TpolyPts::PointRec& row = r2v.a.a[static_cast<std::size_t>(r)];
        std::uint16_t x = 0, y = 0;
        r2v.a.getXY(r, row.count - 1, x, y);
        // This looks only at rows that end out on the spur. The bounds of the results below catch
        // the spur whichever way it was traced.
        if (x >= 30) {
            EXPECT_TRUE(row.deleted);  // the spur
        }
    }
    for (int i = 0; i < g.getcount(); ++i) {
        double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
        sharedToolbox().bounds(x1, y1, x2, y2, g.getItem(i)->xy);
        EXPECT_LT(x2, 27) << i;
    }
}

TEST_F(TraceTest, APixelLandsHalfAPixelBelowTheTopOfItsRow) {
    plat::Bitmap bm = mono(20, 12);
    inkRect(bm, 3, 7, 12, 7);
    // Tidying could drop points from the straight line, and with both ends free the line would
    // count as a dangle; both must be off to see all ten pixels.
    r2v.tidyLines = false;
    r2v.deleteDangles = false;
    const double leftx = 1000, topy = 2000, mp = 2;
    ASSERT_TRUE(r2v.convert(bm, leftx, topy, mp, g));
    ASSERT_EQ(g.getcount(), 1);
    const Txyvalues& line = g.getItem(0)->xy[0];
    ASSERT_EQ(line.size(), 10u);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Only y takes the half pixel. The first point is at x = 1000 + 3 * 2 = 1006 and the last
        // at 1024, all at y = 2000 - 7.5 * 2 = 1985.
        EXPECT_DOUBLE_EQ(line[i].x, leftx + (3 + static_cast<double>(i)) * mp);
        EXPECT_DOUBLE_EQ(line[i].y, topy - (7 + 0.5) * mp);
    }
}

TEST_F(TraceTest, EscWhileThinningGivesErrorOneAndFalse) {
    plat::Bitmap bm = mono(60, 60);
    inkRect(bm, 5, 5, 50, 50);
    bool pressed = false;
    // Esc goes down a third of the way through the first pass.
    r2v.onPercent = [&](TObject*) {
        if (!pressed && os->percentCaption.find("Thinning") != std::string::npos && r2v.percent() >= 30) {
            // A flag of 0 means Esc is not down, so a tick count of 0 is raised to 1.
            os->EscapeFlag = std::max<std::uint32_t>(tickCount(), 1);
            pressed = true;
        }
    };
    EXPECT_FALSE(r2v.convert(bm, 0, 0, 1, g));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(r2v.error, 1);
    EXPECT_TRUE(r2v.aborted());
    EXPECT_EQ(g.getcount(), 0);
    // os outlives this test, and a flag left set would abort the next one.
    os->EscapeFlag = 0;
}

// The inner frame lies wholly inside the outer one. With islands the outer polygon carries it as a
// second ring; without, no polygon may have more than one, so the largest ring count tells the
// cases apart.
TEST_F(TraceTest, WithoutIslandsEveryPolygonHasOneRing) {
    for (const bool islands : {true, false}) {
        plat::Bitmap bm = mono(60, 60);
        inkFrame(bm, 5, 5, 50, 50);
        inkFrame(bm, 20, 20, 35, 35);
        Tr2v tracer;
        tracer.asPolys = true;
        tracer.withIslands = islands;
        TgobArray polys;
        ASSERT_TRUE(tracer.convert(bm, 0, 60, 1, polys)) << tracer.error;
        std::size_t most = 0;
        for (int i = 0; i < polys.getcount(); ++i) {
            EXPECT_EQ(polys.getItem(i)->obType(), 6);
            most = std::max(most, polys.getItem(i)->xy.size());
        }
        EXPECT_EQ(most, islands ? 2u : 1u);
    }
}

TEST_F(TraceTest, ASmallPolygonMergesIntoItsLargestNeighbour) {
    // Three cells side by side: 30, 4 and 20 pixels wide; the 4-pixel cell goes into the 30.
    plat::Bitmap bm = mono(80, 40);
    inkFrame(bm, 5, 5, 60, 30);
    inkRect(bm, 35, 5, 35, 30);
    inkRect(bm, 40, 5, 40, 30);
    Tr2v tracer;
    tracer.asPolys = true;
    // Measured between the traced lines, the middle cell is 5 * 25 = 125, under the limit, while
    // its neighbours are 750 and 500. Both share an equally long edge with it, so size alone
    // decides, and the merged cell is 35 * 25 = 875.
    tracer.smallestPoly = 200;
    TgobArray polys;
    ASSERT_TRUE(tracer.convert(bm, 0, 40, 1, polys)) << tracer.error;
    ASSERT_EQ(polys.getcount(), 2);
    std::vector<double> areas{polys.getItem(0)->area(), polys.getItem(1)->area()};
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 20 * 25, 60);
    EXPECT_NEAR(areas[1], 35 * 25, 60);
}

TEST_F(TraceTest, TemporaryLinesAreBurntInAndTheBorderBecomesALine) {
    plat::Bitmap bm = mono(40, 30);
    TgobArray temp;
    const double leftx = 100, topy = 300, mp = 1;
    // The ends lie on pixel centres: 10.5 below the top is the middle of row 10. The bitmap has no
    // ink of its own, so whatever comes out was burnt in from this line.
    temp.add(2, Txyvalues{{leftx + 5.5, topy - 10.5}, {leftx + 30.5, topy - 10.5}});
    r2v.tempLines = &temp;
    r2v.tidyLines = false;
    r2v.deleteDangles = false;
    ASSERT_TRUE(r2v.convert(bm, leftx, topy, mp, g));
    ASSERT_EQ(g.getcount(), 1);
    for (const xyrec& q : g.getItem(0)->xy[0]) EXPECT_NEAR(q.y, topy - 10.5, 1.0);
    EXPECT_NEAR(sharedToolbox().linelength(g.getItem(0)->xy[0]), 25, 1.5);

    Tr2v framed;
    framed.withBounds = true;
    framed.asPolys = true;
    plat::Bitmap blank = mono(40, 30);
    TgobArray polys;
    ASSERT_TRUE(framed.convert(blank, leftx, topy, mp, polys)) << framed.error;
    ASSERT_EQ(polys.getcount(), 1);
    // Lines run through pixel positions, so 40 x 30 pixels span 39 x 29 units.
    EXPECT_NEAR(polys.getItem(0)->area(), 39 * 29, 40);
}

// Traced points are held as 16-bit numbers, so 65535 is the largest column they can express. A
// width of 65536 just fits, and the ink reaches the last column to prove that nothing wraps.
TEST_F(TraceTest, AnImageOfMoreThan65536PixelsOnASideIsRefused) {
    plat::Bitmap bm = mono(65537, 2);
    EXPECT_FALSE(r2v.convert(bm, 0, 0, 1, g));
    EXPECT_EQ(r2v.error, 6);
    EXPECT_NE(r2v.err().find("65,536"), std::string::npos);
    plat::Bitmap fits = mono(65536, 2);
    inkRect(fits, 65500, 0, 65535, 0);
    r2v.tidyLines = false;
    r2v.deleteDangles = false;
    ASSERT_TRUE(r2v.convert(fits, 0, 0, 1, g));
    EXPECT_DOUBLE_EQ(g.getItem(0)->xy[0].back().x, 65535);
}

TEST_F(TraceTest, OpenGivesTheCornerAndPixelSizeOrRefusesTheImage) {
    const std::filesystem::path plain = root / "plain.bmp", placed = root / "placed.bmp", grey = root / "grey.bmp";
    writeFileBytes(plain, bmpBytes(10, 6, 1));
    writeFileBytes(placed, bmpBytes(10, 6, 1));
    writeFileBytes(grey, bmpBytes(10, 6, 4));
    ASSERT_TRUE(sharedBitman().MakeWorldFile(placed.string(), 10, 6, 500, 300, 2.5));
    // The grey image gets a world file too, so its bit depth is the only ground left for refusing
    // it.
    ASSERT_TRUE(sharedBitman().MakeWorldFile(grey.string(), 10, 6, 500, 300, 2.5));
    double leftx = 0, topy = 0, mp = 0;
    EXPECT_EQ(r2v.Open(plain.string(), leftx, topy, mp), nullptr);
    EXPECT_EQ(r2v.error, 5);
    EXPECT_EQ(r2v.bitmap(), nullptr);
    EXPECT_EQ(r2v.Open(grey.string(), leftx, topy, mp), nullptr);
    EXPECT_EQ(r2v.error, 2);
    plat::Bitmap* bm = r2v.Open(placed.string(), leftx, topy, mp);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(r2v.error, 0);
    EXPECT_EQ(bm, r2v.bitmap());
    EXPECT_EQ(bm->width(), 10);
    EXPECT_EQ(bm->pixelFormat(), plat::PixelFormat::pf1bit);
    EXPECT_DOUBLE_EQ(leftx, 500);
    // The world file was made from the lower left corner (500, 300), while Open gives the top: 300
    // + 6 * 2.5 = 315.
    EXPECT_DOUBLE_EQ(topy, 300 + 6 * 2.5);
    EXPECT_DOUBLE_EQ(mp, 2.5);
}

}  // namespace
