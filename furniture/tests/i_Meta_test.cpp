// The metafile canvas: pages in millimetres drawn in fractions of a millimetre, the mapping
// written as records, saves of the same bytes and new pictures after a save.
#include "furniture/i_Meta.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile_records.h"

namespace {

class MetaTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // The picture played into a white bitmap of its frame's size at 96 dpi.
    static plat::Bitmap played(const plat::Metafile& meta) {
        const int w = (meta.widthHundredthsMm() * 96 + 1270) / 2540, h = (meta.heightHundredthsMm() * 96 + 1270) / 2540;
        plat::Bitmap bm(w, h);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(0xFFFFFF);
        plat::Canvas canvas(bm);
        meta.play(canvas, {0, 0, w, h});
        return bm;
    }
    // Whether any pixel of the square of side 6 at the corner (x, y) holds ink.
    static bool inkNear(const plat::Bitmap& bm, int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < bm.width() && py < bm.height() && bm.pixel(px, py) != 0xFFFFFF)
                    return true;
            }
        return false;
    }
    // The records of the types in the metafile, in order: type and the first two values.
    static std::vector<std::vector<std::int32_t>> records(const plat::Metafile& meta, std::uint32_t first,
                                                          std::uint32_t last) {
        std::vector<std::vector<std::int32_t>> out;
        const std::vector<std::uint8_t>& b = meta.bytes();
        for (std::size_t at = plat::emf::u32(b.data() + 4); at + 8 <= b.size();) {
            const std::uint32_t type = plat::emf::u32(b.data() + at), n = plat::emf::u32(b.data() + at + 4);
            if (n < 8) break;
            if (type >= first && type <= last) {
                std::vector<std::int32_t> r{std::int32_t(type)};
                for (std::uint32_t i = 8; i + 4 <= n && i < 16; i += 4) r.push_back(plat::emf::i32(b.data() + at + i));
                out.push_back(r);
            }
            at += n;
        }
        return out;
    }
    static void line(plat::Canvas& canvas, int x1, int y1, int x2, int y2) {
        canvas.setPenWidth(1);
        canvas.polyline({{x1, y1}, {x2, y2}});
    }
    // The page of the cases below: 50 x 20 mm at 10 units a millimetre.
    static void pageOf50By20(Tmeta& meta) {
        meta.ppmm = 10;
        meta.width = 50;
        meta.height = 20;
    }
};

TEST_F(MetaTest, ModeZeroAtTenUnitsAMillimetreRunsUpFromTheBottomLeft) {
    Tmeta meta;
    pageOf50By20(meta);
    line(meta.canvas(), 0, 0, 500, 200);
    meta.releasecanvas();
    EXPECT_EQ(meta.meta.widthHundredthsMm(), 5000);
    EXPECT_EQ(meta.meta.heightHundredthsMm(), 2000);
    const plat::Bitmap bm = played(meta.meta);
    const int right = bm.width() - 1, bottom = bm.height() - 1;
    EXPECT_TRUE(inkNear(bm, 0, bottom));
    EXPECT_TRUE(inkNear(bm, right, 0));
    EXPECT_TRUE(inkNear(bm, right / 2, bottom / 2));
    EXPECT_FALSE(inkNear(bm, 0, 0));
    EXPECT_FALSE(inkNear(bm, right, bottom));
}

TEST_F(MetaTest, TheMappingIsWrittenBeforeTheDrawing) {
    Tmeta meta;
    pageOf50By20(meta);
    line(meta.canvas(), 0, 0, 500, 200);
    meta.releasecanvas();
    const TmetaMapping m = metaMapping(10, 20, 0, Tmeta::screenDevice());
    using namespace plat::emf;
    const std::vector<std::vector<std::int32_t>> expected{
        {setWindowExtEx, m.windowExt.x, m.windowExt.y},     {setWindowOrgEx, 0, 200},
        {setViewportExtEx, 1000, 1000},                     {setViewportOrgEx, 0, 0},
        {setMapMode, mmAnisotropic},
    };
    auto mapping = records(meta.meta, setWindowExtEx, setViewportOrgEx);
    for (auto& r : records(meta.meta, setMapMode, setMapMode)) mapping.push_back(r);
    EXPECT_EQ(mapping, expected);
    EXPECT_LT(m.windowExt.y, 0);
    // The line in drawing units, as drawn.
    const auto lines = records(meta.meta, polyline16, polyline16);
    ASSERT_EQ(lines.size(), 1u);
}

TEST_F(MetaTest, EachModeRunsTheDiagonalItsWay) {
    struct Case {
        int invert;
        double ppmm;
        bool upward;  // the line from the origin runs from the bottom left up
    };
    const Case cases[] = {{0, 10, true}, {-1, 10, true}, {1, 10, false}, {10, 10, false}, {2, 10, true}, {3, 100, false}};
    for (const Case& c : cases) {
        Tmeta meta;
        meta.ppmm = c.ppmm;
        meta.width = 50;
        meta.height = 20;
        meta.invert = c.invert;
        line(meta.canvas(), 0, 0, static_cast<int>(50 * c.ppmm), static_cast<int>(20 * c.ppmm));
        meta.releasecanvas();
        const plat::Bitmap bm = played(meta.meta);
        const int right = bm.width() - 1, bottom = bm.height() - 1;
        EXPECT_EQ(inkNear(bm, 0, bottom), c.upward) << c.invert;
        EXPECT_EQ(inkNear(bm, right, 0), c.upward) << c.invert;
        EXPECT_EQ(inkNear(bm, 0, 0), !c.upward) << c.invert;
        EXPECT_EQ(inkNear(bm, right, bottom), !c.upward) << c.invert;
    }
}

// The first and last rows holding ink; -1 for none.
std::pair<int, int> inkRows(const plat::Bitmap& bm) {
    int first = -1, last = -1;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x)
            if (bm.pixel(x, y) != 0xFFFFFF) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST_F(MetaTest, WithYUpwardTextHangsFromItsTopAndStandsOnItsBottom) {
    struct Case {
        int align, y;  // logical y: 150 is 5 mm below the top edge, 50 is 5 mm above the bottom
        bool below;    // the text lies below the point on the picture
    };
    const Case cases[] = {{plat::taTop, 150, true}, {plat::taBottom, 50, false}, {plat::taBaseline, 50, false}};
    for (const Case& c : cases) {
        Tmeta meta;
        pageOf50By20(meta);
        plat::Canvas& canvas = meta.canvas();
        plat::Font font = canvas.font();
        font.name = "DejaVu Sans";
        font.height = -40;  // 4 mm
        canvas.setFont(font);
        canvas.setOpaqueText(false);
        canvas.setTextAlign(c.align);
        canvas.textOut(50, c.y, "HHH");
        meta.releasecanvas();
        const plat::Bitmap bm = played(meta.meta);
        const double pointRow = (200 - c.y) * bm.height() / 200.0;
        const auto [first, last] = inkRows(bm);
        ASSERT_GE(first, 0) << c.align;
        if (c.below) {
            EXPECT_GE(first, pointRow - 1) << c.align;
            EXPECT_LT(last, pointRow + 20) << c.align;
        } else {
            EXPECT_LE(last, pointRow + 1) << c.align;
            EXPECT_GT(first, pointRow - 20) << c.align;
        }
    }
}

TEST_F(MetaTest, TwoSavesGiveTheSameBytesAndDrawingAfterASaveStartsEmpty) {
    Tmeta meta;
    pageOf50By20(meta);
    line(meta.canvas(), 0, 0, 500, 200);
    std::vector<std::uint8_t> first, second;
    meta.savetomem(first);
    meta.savetomem(second);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    line(meta.canvas(), 0, 200, 500, 0);  // the other diagonal only
    std::vector<std::uint8_t> third;
    meta.savetomem(third);
    EXPECT_NE(third, first);
    plat::Metafile picture;
    ASSERT_TRUE(picture.load(third));
    const plat::Bitmap bm = played(picture);
    EXPECT_TRUE(inkNear(bm, 0, 0));
    EXPECT_FALSE(inkNear(bm, 0, bm.height() - 1));
    EXPECT_FALSE(inkNear(bm, bm.width() - 1, 0));
}

TEST_F(MetaTest, GetxyRoundsMillimetresToUnits) {
    Tmeta meta;
    int x = 0, y = 0;
    meta.getxy(x, y, 12.125, 0.125);
    EXPECT_EQ(x, 1212);  // 1212.5 to the even neighbour
    EXPECT_EQ(y, 12);    // 12.5 likewise
    meta.ppmm = 10;
    meta.getxy(x, y, 12.36, -3.25);
    EXPECT_EQ(x, 124);
    EXPECT_EQ(y, -32);
}

}  // namespace
